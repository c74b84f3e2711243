#pragma once

#include "shop/data/TextEnvelopeModel.h"

#include <QMetaType>

// One delivery address, an element of the "address/addresslist" list.
struct JQXOrderMyAddressModel : BaseModel {
    QString add_time;
    QString address;
    QString city;
    QString cityId;
    QString province;
    QString provinceId;
    QString regionName;
    QString regionId;
    // 0 any time, 1 Monday to Friday, anything else weekends and holidays.
    qint64 receiptgoodsTime = 0;
    QString aid;
    QString isdefault;
    QString mobile;
    QString name;
    // 0 personal, anything else company.
    qint64 type = 0;
    QString uid;

    bool isPersonal() const { return type == 0; }
    // The whole address as the address list shows it: the area before the city, then
    // the street. A chosen address shows this on the order pages too, as the default
    // one shows its whole address there.
    QString wholeAddress() const {
        return QStringLiteral("%1 %2 %3 %4").arg(province, regionName, city, address).simplified();
    }

    static JQXOrderMyAddressModel fromJson(const QJsonValue &answer) {
        using M = JQXOrderMyAddressModel;
        static const json::FieldMap<M> fields{{{"add_time", &M::add_time},
                                               {"address", &M::address},
                                               {"city", &M::city},
                                               {"cityId", &M::cityId},
                                               {"province", &M::province},
                                               {"provinceId", &M::provinceId},
                                               {"regionName", &M::regionName},
                                               {"regionId", &M::regionId},
                                               {"id", &M::aid},
                                               {"isdefault", &M::isdefault},
                                               {"mobile", &M::mobile},
                                               {"name", &M::name},
                                               {"uid", &M::uid}},
                                              {{"receiptgoodsTime", &M::receiptgoodsTime}, {"type", &M::type}}};
        return mapFields(fields, answer);
    }
};

Q_DECLARE_METATYPE(JQXOrderMyAddressModel)
