#pragma once

#include "core/net/BaseModel.h"

// Answer of "packet/newpacket": the number of new treasure boxes.
struct JQXBoxNumberModel : SuccessBaseModel {
    QString count;

    static JQXBoxNumberModel fromJson(const QJsonValue &answer) {
        JQXBoxNumberModel m;
        m.mapEnvelope(answer);
        m.count = json::text(answer, u"resultCode.count");
        return m;
    }
};
