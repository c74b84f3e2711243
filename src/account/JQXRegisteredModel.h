#pragma once

#include "core/net/BaseModel.h"

// Answer of "user/register" and "user/bindmobile": the envelope alone; the binding
// answer's session fields are read from its "resultCode".
YD_ENVELOPE_MODEL(JQXRegisteredModel);
