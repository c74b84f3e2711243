#pragma once

#include "core/net/BaseModel.h"

// Only the envelope: the answer of reporting a post ("report/add").
YD_ENVELOPE_MODEL(JQXReportSuccessModel);
