#pragma once

#include "core/net/BaseModel.h"

// Answer of "user/money"; amounts stay the server's text.
struct JQXBalanceMoney : SuccessBaseModel {
    QString money;
    QString frozenMoney;

    static JQXBalanceMoney fromJson(const QJsonValue &answer) {
        JQXBalanceMoney m;
        m.mapEnvelope(answer);
        m.money = json::text(answer, u"resultCode.money");
        m.frozenMoney = json::text(answer, u"resultCode.frozenMoney");
        return m;
    }
};
