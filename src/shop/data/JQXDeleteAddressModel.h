#pragma once

#include "core/net/BaseModel.h"

// Answer of "address/del": only its code and message are read.
YD_ENVELOPE_MODEL(JQXDeleteAddressModel);
