#pragma once

#include "core/net/BaseModel.h"

// Answer of "user/logout": the envelope alone.
YD_ENVELOPE_MODEL(JQXLogoutModel);
