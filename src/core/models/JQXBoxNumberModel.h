#pragma once

#include "core/net/BaseModel.h"

// Answer of "packet/newpacket": the number of new treasure boxes.
struct JQXBoxNumberModel : SuccessBaseModel {
    QString count;

    static JQXBoxNumberModel fromJson(const QJsonValue &answer) {
        static const json::FieldMap<JQXBoxNumberModel> fields{{{"count", &JQXBoxNumberModel::count}}};
        JQXBoxNumberModel m;
        m.mapEnvelope(answer);
        fields.fill(m, json::objectAt(answer, u"resultCode"));
        return m;
    }
};
