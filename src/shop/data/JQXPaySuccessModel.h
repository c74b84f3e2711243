#pragma once

#include "core/net/BaseModel.h"

// Answer of "trade/pay": for WeChat Pay "resultCode" is the object handed to it, for
// Alipay the order text; for the balance the code alone means paid.
YD_ENVELOPE_MODEL(JQXPaySuccessModel);
