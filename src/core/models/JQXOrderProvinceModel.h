#pragma once

#include "core/net/BaseModel.h"

// One region (province, city or area) of "address/province" and "address/region".
struct JQXOrderProvinceModel : BaseModel {
    QString regionId;
    QString regionName;
    qint64 type = 0;

    static JQXOrderProvinceModel fromJson(const QJsonValue &answer) {
        JQXOrderProvinceModel m;
        m.mapped = answer.isObject();
        m.regionId = json::text(answer, u"regionId");
        m.regionName = json::text(answer, u"regionName");
        m.type = json::int64(answer, u"type");
        return m;
    }
};
