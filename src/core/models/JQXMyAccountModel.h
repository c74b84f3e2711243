#pragma once

#include "core/net/BaseModel.h"

// Answer of "user/getuserinfo".
struct JQXMyAccountModel : SuccessBaseModel {
    QString accountId;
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
    QString score;
    QString sex;
    QString credit;
    QString lifted;
    QString unlocking;
    QString wealth;
    QString todayScore;
    QString sayState;
    QString accountStatus;

    static JQXMyAccountModel fromJson(const QJsonValue &answer) {
        JQXMyAccountModel m;
        m.mapEnvelope(answer);
        m.accountId = json::text(answer, u"resultCode.accountId");
        m.city = json::text(answer, u"resultCode.city");
        m.cityId = json::text(answer, u"resultCode.cityId");
        m.country = json::text(answer, u"resultCode.country");
        m.countryId = json::text(answer, u"resultCode.countryId");
        m.grade = json::text(answer, u"resultCode.grade");
        m.imgUrl = json::text(answer, u"resultCode.imgUrl");
        m.mobile = json::text(answer, u"resultCode.mobile");
        m.nickName = json::text(answer, u"resultCode.nickName");
        m.province = json::text(answer, u"resultCode.province");
        m.provinceId = json::text(answer, u"resultCode.provinceId");
        m.score = json::text(answer, u"resultCode.score");
        m.sex = json::text(answer, u"resultCode.sex");
        m.credit = json::text(answer, u"resultCode.credit");
        m.lifted = json::text(answer, u"resultCode.lifted");
        m.unlocking = json::text(answer, u"resultCode.unlocking");
        m.wealth = json::text(answer, u"resultCode.wealth");
        m.todayScore = json::text(answer, u"resultCode.todayScore");
        m.sayState = json::text(answer, u"resultCode.sayState");
        m.accountStatus = json::text(answer, u"resultCode.accountStatus");
        return m;
    }
};
