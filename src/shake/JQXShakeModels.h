#pragma once

#include "core/net/BaseModel.h"

#include <QMetaType>

// The answers of the shake game's calls on the main API host.

// "packet/getbox": what a shake found.
struct JQXShakeBoxInfoModel : SuccessBaseModel {
    bool status = false;
    qint32 isOk = 0;
    qint32 flag = 0;
    QString url;
    QString packetId; // "resultCode.result.packetId"

    static JQXShakeBoxInfoModel fromJson(const QJsonValue &answer) {
        JQXShakeBoxInfoModel m;
        m.mapEnvelope(answer);
        if (!m.mapped)
            return m;
        m.status = json::boolean(answer, u"resultCode.status");
        m.isOk = qint32(json::int64(answer, u"resultCode.isOk"));
        m.flag = qint32(json::int64(answer, u"resultCode.flag"));
        m.url = json::text(answer, u"resultCode.url");
        m.packetId = json::text(answer, u"resultCode.result.packetId");
        return m;
    }
};

// "packet/packetcount": the merchants' boxes of the region.
struct JQXShakeBoxNumberModel : SuccessBaseModel {
    QString packetnum;

    static JQXShakeBoxNumberModel fromJson(const QJsonValue &answer) {
        JQXShakeBoxNumberModel m;
        m.mapEnvelope(answer);
        m.packetnum = json::text(answer, u"resultCode.packetnum");
        return m;
    }
};

// "packet/getpeach": the peaches a miss was credited with.
struct JQXShakeBoxModel : SuccessBaseModel {
    QString money;

    static JQXShakeBoxModel fromJson(const QJsonValue &answer) {
        JQXShakeBoxModel m;
        m.mapEnvelope(answer);
        m.money = json::text(answer, u"resultCode.money");
        return m;
    }
};

// "user/location": the region the service placed the phone in. Not an answer model:
// it declares the envelope fields it reads itself.
struct JQXProvinceModel : BaseModel {
    qint64 code = 0;
    QString message;
    QString parent_id;
    QString region_id;
    QString region_name;

    static JQXProvinceModel fromJson(const QJsonValue &answer) {
        JQXProvinceModel m;
        if (!answer.isObject())
            return m;
        m.mapped = true;
        m.code = json::int64(answer, u"code");
        m.message = json::text(answer, u"message");
        m.parent_id = json::text(answer, u"resultCode.parent_id");
        m.region_id = json::text(answer, u"resultCode.region_id");
        m.region_name = json::text(answer, u"resultCode.region_name");
        return m;
    }
};

// One place of yesterday's ranking.
struct JQXRankModel : BaseModel {
    QString count;
    QString nickname;
    QString pic;
    qint64 rank = 0;

    static JQXRankModel fromJson(const QJsonValue &value) {
        static const json::FieldMap<JQXRankModel> fields{
            {{"count", &JQXRankModel::count}, {"nickname", &JQXRankModel::nickname}, {"pic", &JQXRankModel::pic}},
            {{"rank", &JQXRankModel::rank}}};
        JQXRankModel m;
        if (!value.isObject())
            return m;
        m.mapped = true;
        fields.fill(m, value.toObject());
        return m;
    }
};

// "packet/packetsort": the caller's own place and the whole ranking. Either part is
// absent (`hasRankModel` false, `hasAllsort` false) unless the answer carries it in
// the right shape.
struct JQXShakeRankModel : SuccessBaseModel {
    JQXRankModel rankModel;
    bool hasRankModel = false;
    QList<JQXRankModel> allsort;
    bool hasAllsort = false;

    static JQXShakeRankModel fromJson(const QJsonValue &answer) {
        JQXShakeRankModel m;
        m.mapEnvelope(answer);
        const QJsonValue mine = json::at(answer, u"resultCode.mysort");
        if (mine.isObject()) {
            m.rankModel = JQXRankModel::fromJson(mine);
            m.hasRankModel = true;
        }
        const QJsonValue all = json::at(answer, u"resultCode.allsort");
        if (all.isArray()) {
            m.allsort = json::mapArray<JQXRankModel>(all);
            m.hasAllsort = true;
        }
        return m;
    }
};
