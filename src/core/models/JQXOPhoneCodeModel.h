#pragma once

#include "core/net/BaseModel.h"

// Answer of the second step of the SMS-code exchange ("public/getcode").
struct JQXOPhoneCodeModel : BaseModel {
    qint64 code = 0;
    QString message;
    QString resultCode;

    static JQXOPhoneCodeModel fromJson(const QJsonValue &answer) {
        JQXOPhoneCodeModel m;
        m.mapped = answer.isObject();
        m.code = json::int64(answer, u"code");
        m.message = json::text(answer, u"message");
        m.resultCode = json::text(answer, u"resultCode");
        return m;
    }
};
