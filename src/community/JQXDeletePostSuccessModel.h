#pragma once

#include "core/net/BaseModel.h"

// Only the envelope: the answer of deleting a post ("topic/deltopic").
YD_ENVELOPE_MODEL(JQXDeletePostSuccessModel);
