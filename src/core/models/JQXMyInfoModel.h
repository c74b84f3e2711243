#pragma once

#include "core/net/BaseModel.h"

// Answer of "user/update": the envelope alone.
YD_ENVELOPE_MODEL(JQXMyInfoModel);
