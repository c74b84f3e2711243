#pragma once

#include "core/net/BaseModel.h"

// Answer of "address/add" and "address/update": the envelope and the saved address's id.
struct JQXAddressSuccessModel : SuccessBaseModel {
    QString aid;

    static JQXAddressSuccessModel fromJson(const QJsonValue &answer) {
        JQXAddressSuccessModel m;
        m.mapEnvelope(answer);
        m.aid = json::text(answer, u"resultCode.id");
        return m;
    }
};
