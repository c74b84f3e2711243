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
    // The whole address, written as the service writes it for an order (province, city,
    // area, street, nothing between): the list, a chosen address and the default one
    // read alike wherever they show.
    QString wholeAddress() const {
        return province.trimmed() + city.trimmed() + regionName.trimmed() + address.trimmed();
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
