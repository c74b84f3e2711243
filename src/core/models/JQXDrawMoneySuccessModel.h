#pragma once

#include "core/net/BaseModel.h"

// Answer of "trade/withdraw/apply": the envelope alone.
YD_ENVELOPE_MODEL(JQXDrawMoneySuccessModel);
