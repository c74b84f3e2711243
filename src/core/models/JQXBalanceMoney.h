#pragma once

#include "core/net/BaseModel.h"
#include "core/net/TextNumber.h"

// Answer of "user/money"; amounts stay the server's text.
struct JQXBalanceMoney : SuccessBaseModel {
    QString money;
    QString frozenMoney;
    // False when the amounts could not be read: no "resultCode" object, or an amount
    // that is neither absent nor a number (as a number or a text).
    bool amountsRead = true;

    bool readable() const { return amountsRead; }

    static JQXBalanceMoney fromJson(const QJsonValue &answer) {
        static const json::FieldMap<JQXBalanceMoney> fields{
            {{"money", &JQXBalanceMoney::money}, {"frozenMoney", &JQXBalanceMoney::frozenMoney}}};
        JQXBalanceMoney m;
        m.mapEnvelope(answer);
        const QJsonValue result = json::at(answer, u"resultCode");
        fields.fill(m, result.toObject());
        const QJsonObject amounts = result.toObject();
        const auto amountRead = [&amounts](QLatin1String key) {
            const QJsonValue v = amounts.value(key);
            return v.isUndefined() || json::readsAsNumber(v);
        };
        m.amountsRead =
            result.isObject() && amountRead(QLatin1String("money")) && amountRead(QLatin1String("frozenMoney"));
        return m;
    }
};
