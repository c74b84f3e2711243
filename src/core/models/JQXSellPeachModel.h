#pragma once

#include "core/net/BaseModel.h"

// Answer of "trade/peach/sellcheck": the envelope alone.
YD_ENVELOPE_MODEL(JQXSellPeachModel);
