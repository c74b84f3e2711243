#pragma once

#include "core/net/BaseModel.h"

// Answer of "collection/del": the envelope alone.
YD_ENVELOPE_MODEL(JQXDeleteCollectModel);
