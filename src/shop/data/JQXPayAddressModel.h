#pragma once

#include "core/net/JsonMap.h"

#include <QJsonObject>
#include <QString>

// The default delivery address of the order confirmation page ("order/getCommonAddress").
struct JQXPayAddressModel {
    QString aid;
    QString uname;
    QString address;
    QString mobile;
    // "0" personal, anything else company.
    QString type;

    // Numbers and texts alike come out as text; a missing value as "".
    static JQXPayAddressModel getAddressmodelWithdictionary(const QJsonObject &dictionary) {
        JQXPayAddressModel m;
        m.aid = json::text(dictionary.value(QLatin1String("id")));
        m.uname = json::text(dictionary.value(QLatin1String("uname")));
        m.address = json::text(dictionary.value(QLatin1String("address")));
        m.mobile = json::text(dictionary.value(QLatin1String("mobile")));
        m.type = json::text(dictionary.value(QLatin1String("type")));
        return m;
    }
};
