#pragma once

#include "core/net/JsonMap.h"

#include <QList>

// A list answer of the community host. Only code 10000 with a "resultCode" list is a
// page (possibly empty); anything else is a refusal whose code and message the page
// shows while it keeps what it had.
struct JQXAnswerStatus {
    bool accepted = false;
    qint64 code = 0;
    QString message;

protected:
    // Reads code and message; accepted when the code is 10000 and "resultCode" has
    // the type a page needs. Answers the "resultCode".
    QJsonValue readStatus(const QJsonValue &answer, QJsonValue::Type resultType) {
        const QJsonObject o = answer.toObject();
        code = json::int64(o, QLatin1String("code"));
        message = json::text(o, QLatin1String("message"));
        const QJsonValue result = o.value(QLatin1String("resultCode"));
        accepted = answer.isObject() && code == 10000 && result.type() == resultType;
        return result;
    }
};

template <typename T> struct JQXListAnswer : JQXAnswerStatus {
    QList<T> items;

    static JQXListAnswer fromJson(const QJsonValue &answer) {
        JQXListAnswer a;
        const QJsonValue list = a.readStatus(answer, QJsonValue::Array);
        if (a.accepted)
            a.items = json::mapArray<T>(list);
        return a;
    }
};
