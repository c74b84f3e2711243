#pragma once

#include "core/net/BaseModel.h"

// Answer of "trade/peach/sell": the envelope alone.
YD_ENVELOPE_MODEL(JQXSellMyPeach);
