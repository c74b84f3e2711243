#pragma once

#include "core/net/BaseModel.h"

// Only the envelope: the answer of deleting a reply ("reply/delreply").
YD_ENVELOPE_MODEL(JQXDeleteCommentSuccessModel);
