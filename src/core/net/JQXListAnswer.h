#pragma once

#include "core/net/ClientMapping.h"
#include "core/net/Failure.h"
#include "core/net/JsonMap.h"

#include <QList>

// A list answer of the community host. Only code 10000 with a "resultCode" list is a
// page (possibly empty); another code is a refusal whose code and message the page
// shows while it keeps what it had. An answer that is no object, or code 10000 with a
// payload of the wrong type, cannot be read: the page shows the network tip, never the
// service's "成功" as an error.
struct JQXAnswerStatus {
    bool accepted = false;
    bool unreadable = false;
    qint64 code = 0;
    QString message;

    // What a page that did not get its list hears on its errorSignal.
    rx::Error failure() const { return unreadable ? mapping::unreadable() : Failure::refusal(message); }

protected:
    // Reads code and message; accepted when the code is 10000 and "resultCode" has
    // the type a page needs. Answers the "resultCode".
    QJsonValue readStatus(const QJsonValue &answer, QJsonValue::Type resultType) {
        const QJsonObject o = answer.toObject();
        code = json::int64(o, QLatin1String("code"));
        message = json::text(o, QLatin1String("message"));
        const QJsonValue result = o.value(QLatin1String("resultCode"));
        accepted = answer.isObject() && code == 10000 && result.type() == resultType;
        unreadable = !accepted && (!answer.isObject() || code == 10000);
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
