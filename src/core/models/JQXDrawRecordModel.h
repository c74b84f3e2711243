#pragma once

#include "core/net/BaseModel.h"

// One withdrawal record, an element of the "advance/record" list.
struct JQXDrawRecordModel : SuccessBaseModel {
    QString addTime;
    qint64 status = 0;
    QString money;

    static JQXDrawRecordModel fromJson(const QJsonValue &answer) {
        JQXDrawRecordModel m;
        m.mapEnvelope(answer);
        m.addTime = json::text(answer, u"addTime");
        m.status = json::int64(answer, u"status");
        m.money = json::text(answer, u"money");
        return m;
    }
};
