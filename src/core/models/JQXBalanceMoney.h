#pragma once

#include "core/net/BaseModel.h"

// Answer of "user/money"; amounts stay the server's text.
struct JQXBalanceMoney : SuccessBaseModel {
    QString money;
    QString frozenMoney;

    static JQXBalanceMoney fromJson(const QJsonValue &answer) {
        static const json::FieldMap<JQXBalanceMoney> fields{
            {{"money", &JQXBalanceMoney::money}, {"frozenMoney", &JQXBalanceMoney::frozenMoney}}};
        JQXBalanceMoney m;
        m.mapEnvelope(answer);
        fields.fill(m, json::objectAt(answer, u"resultCode"));
        return m;
    }
};
