/*
 * Maps one region object into an id, a name and a whole-number type, reading the keys from the
 * element itself.
 */
#pragma once

#include "core/net/BaseModel.h"

// One region (province, city or area) of "address/province" and "address/region".
struct JQXOrderProvinceModel : BaseModel {
    QString regionId;
    QString regionName;
    qint64 type = 0;

    static JQXOrderProvinceModel fromJson(const QJsonValue &answer) {
        static const json::FieldMap<JQXOrderProvinceModel> fields{
            {{"regionId", &JQXOrderProvinceModel::regionId}, {"regionName", &JQXOrderProvinceModel::regionName}},
            {{"type", &JQXOrderProvinceModel::type}}};
        JQXOrderProvinceModel m;
        // False for an element that is not an object; the type is then 0, so mapped is what tells
        // such an element from a region of type 0.
        m.mapped = answer.isObject();
        fields.fill(m, json::objectAt(answer));
        return m;
    }
};
