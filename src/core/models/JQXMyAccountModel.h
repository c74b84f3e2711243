/*
 * Maps a user's account data into text fields, in two passes over the same answer. The envelope
 * pass sets mapped, code, message and the raw payload; the table pass then copies the payload's
 * keys into the members. Acceptance and content are therefore judged apart: isSuccess() looks at
 * the code, readable() at the two ids.
 */
#pragma once

#include "core/net/BaseModel.h"

// Answer of "user/getuserinfo".
struct JQXMyAccountModel : SuccessBaseModel {
    QString accountId;
    QString uid;
    QString city;
    QString cityId;
    QString country;
    QString countryId;
    QString grade;
    QString imgUrl;
    QString mobile;
    QString nickName;
    QString province;
    QString provinceId;
    // Amounts such as score, credit and wealth stay text like the other fields, so a caller that
    // calculates or compares by size has to convert them first.
    QString score;
    QString sex;
    QString credit;
    QString lifted;
    QString unlocking;
    QString wealth;
    QString todayScore;
    QString sayState;
    QString accountStatus;

    // An accepted answer that names no account (its payload missing or of other types)
    // says nothing about the user: what is shown stays.
    bool readable() const { return !accountId.isEmpty() || !uid.isEmpty(); }

    static JQXMyAccountModel fromJson(const QJsonValue &answer) {
        // A new field needs both a member and a row here; a member without a row stays empty and
        // nothing reports it.
        static const json::FieldMap<JQXMyAccountModel> fields{{{"accountId", &JQXMyAccountModel::accountId},
                                                               {"uid", &JQXMyAccountModel::uid},
                                                               {"city", &JQXMyAccountModel::city},
                                                               {"cityId", &JQXMyAccountModel::cityId},
                                                               {"country", &JQXMyAccountModel::country},
                                                               {"countryId", &JQXMyAccountModel::countryId},
                                                               {"grade", &JQXMyAccountModel::grade},
                                                               {"imgUrl", &JQXMyAccountModel::imgUrl},
                                                               {"mobile", &JQXMyAccountModel::mobile},
                                                               {"nickName", &JQXMyAccountModel::nickName},
                                                               {"province", &JQXMyAccountModel::province},
                                                               {"provinceId", &JQXMyAccountModel::provinceId},
                                                               {"score", &JQXMyAccountModel::score},
                                                               {"sex", &JQXMyAccountModel::sex},
                                                               {"credit", &JQXMyAccountModel::credit},
                                                               {"lifted", &JQXMyAccountModel::lifted},
                                                               {"unlocking", &JQXMyAccountModel::unlocking},
                                                               {"wealth", &JQXMyAccountModel::wealth},
                                                               {"todayScore", &JQXMyAccountModel::todayScore},
                                                               {"sayState", &JQXMyAccountModel::sayState},
                                                               {"accountStatus", &JQXMyAccountModel::accountStatus}}};
        JQXMyAccountModel m;
        // Returns early when the answer is not an object, leaving mapped false and code 0, so
        // isSuccess() is false.
        m.mapEnvelope(answer);
        // With {"code": 10000} and no "resultCode", isSuccess() is true but both ids stay empty,
        // so readable() is false.
        fields.fill(m, json::objectAt(answer, u"resultCode"));
        return m;
    }
};
