#pragma once

#include "core/net/BaseModel.h"

// Answer of "trade/withdraw/getbindkey".
struct JQXDrawCodeModel : SuccessBaseModel {
    QString status;
    QString key;

    static JQXDrawCodeModel fromJson(const QJsonValue &answer) {
        JQXDrawCodeModel m;
        m.mapEnvelope(answer);
        m.status = json::text(answer, u"resultCode.status");
        m.key = json::text(answer, u"resultCode.key");
        return m;
    }
};
