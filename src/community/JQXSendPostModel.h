#pragma once

#include "core/net/BaseModel.h"

// Only the envelope: the answer of a new community or friend-circle post.
YD_ENVELOPE_MODEL(JQXSendPostModel);
