#pragma once

#include "core/net/BaseModel.h"

// Answer of "user/mypeach": peaches by grade.
struct JQXMyPeachModel : SuccessBaseModel {
    QString peachNum;
    QString frozenPeach;
    QString hundredPeach;
    QString thousandPeach;
    QString tenthousandPeach;

    static JQXMyPeachModel fromJson(const QJsonValue &answer) {
        JQXMyPeachModel m;
        m.mapEnvelope(answer);
        m.peachNum = json::text(answer, u"resultCode.peachNum");
        m.frozenPeach = json::text(answer, u"resultCode.frozenPeach");
        m.hundredPeach = json::text(answer, u"resultCode.hundredPeach");
        m.thousandPeach = json::text(answer, u"resultCode.thousandPeach");
        m.tenthousandPeach = json::text(answer, u"resultCode.tenthousandPeach");
        return m;
    }
};
