#pragma once

#include "core/net/BaseModel.h"

// Answer of "user/resetpassword", and of the other calls that only accept or refuse.
YD_ENVELOPE_MODEL(JQXForgotPasswordModel);
