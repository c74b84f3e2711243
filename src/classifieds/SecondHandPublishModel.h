#pragma once

#include "core/net/BaseModel.h"

// The answer of "shopUsed/add": its code, message and payload.
YD_ENVELOPE_MODEL(SecondHandPublishModel);
