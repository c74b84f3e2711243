#pragma once

#include "core/net/BaseModel.h"

// Only the envelope: the answer of following or leaving a community ("attention/add").
YD_ENVELOPE_MODEL(JQXAttentionSuccessModel);
