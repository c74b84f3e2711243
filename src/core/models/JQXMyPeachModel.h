/*
 * Maps the peach figures under "resultCode" into text fields, after the envelope has been read
 * from the top level of the same answer.
 */
#pragma once

#include "core/net/BaseModel.h"

// Answer of "user/mypeach": peaches by grade.
struct JQXMyPeachModel : SuccessBaseModel {
    // The figures are text, so adding or comparing them needs a conversion; an empty text means
    // that no value was filled in, which differs from "0".
    QString peachNum;
    QString frozenPeach;
    QString hundredPeach;
    QString thousandPeach;
    QString tenthousandPeach;

    static JQXMyPeachModel fromJson(const QJsonValue &answer) {
        static const json::FieldMap<JQXMyPeachModel> fields{{{"peachNum", &JQXMyPeachModel::peachNum},
                                                             {"frozenPeach", &JQXMyPeachModel::frozenPeach},
                                                             {"hundredPeach", &JQXMyPeachModel::hundredPeach},
                                                             {"thousandPeach", &JQXMyPeachModel::thousandPeach},
                                                             {"tenthousandPeach", &JQXMyPeachModel::tenthousandPeach}}};
        JQXMyPeachModel m;
        m.mapEnvelope(answer);
        fields.fill(m, json::objectAt(answer, u"resultCode"));
        return m;
    }
};
