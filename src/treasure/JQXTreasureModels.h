/*
 * Turns the JSON answers of the treasure-box calls into value structs whose fields are text.
 * Static field maps tie JSON keys to members, and each fromJson copies what it finds into a fresh
 * model and returns it by value. AdvertisingPics and JQXBoxInfoModel set their mapped flag
 * themselves, while the types built on SuccessBaseModel start with mapEnvelope. Input that is no
 * object still yields a model, with its fields left empty, so callers have to check the flag or
 * the code before relying on the content.
 */
#pragma once

#include "core/net/BaseModel.h"

#include <QList>

// The answers of the treasure boxes' calls on the main API host.

// One picture of a box with its caption.
struct AdvertisingPics : BaseModel {
    QString pic; // relative to the image host
    QString content;

    static AdvertisingPics fromJson(const QJsonValue &value) {
        AdvertisingPics m;
        // A list element that is no object becomes a picture without address or caption, and its
        // mapped flag is not set.
        if (!value.isObject())
            return m;
        m.mapped = true;
        m.pic = json::text(value, u"pic");
        m.content = json::text(value, u"content");
        return m;
    }
};
using CouponPics = AdvertisingPics;

// "packet/detail": the whole answer, the envelope's code kept as text.
struct JQXBoxInfoModel : BaseModel {
    // Read from the top level of the answer like message; the fields below them come from the
    // nested "resultCode" object.
    QString code;
    QString message;
    QString aid;
    QString mid;
    QString storeId;
    QString storePic;
    QString title;
    QString content;
    QString link;
    QString uid;
    QString tel;
    QString address;
    QString latitude;
    QString longitude;
    QString couponContent;
    QString bgmusic; // a complete address
    QString url;
    QString num;
    QString money; // the box's peaches, the text of a whole number
    QString name;
    QString logo;
    // Both lists hold the same element type, as CouponPics is an alias, but they are filled from
    // separate keys and never merged.
    QList<CouponPics> couponPics;
    QList<AdvertisingPics> advertisingPics;

    // Compares text after trimming, so " 10000 " passes while "10000.0" and an empty code do not.
    // A default-constructed model therefore counts as not successful. The client also delivers
    // refused answers as models, so ask this before using the other fields.
    bool isSuccess() const { return code.trimmed() == QLatin1String("10000"); }

    // An answer {"code":"10000","message":"ok","resultCode":{"title":"Cafe","money":"5"}} gives
    // code "10000", message "ok", title "Cafe" and money "5"; the members without a key stay
    // empty.
    static JQXBoxInfoModel fromJson(const QJsonValue &answer) {
        // These keys are looked up inside "resultCode", so code and message can't be listed here.
        // The two picture lists are left out as well, because their elements need a mapping of
        // their own.
        static const json::FieldMap<JQXBoxInfoModel> fields{{{"aid", &JQXBoxInfoModel::aid},
                                                             {"mid", &JQXBoxInfoModel::mid},
                                                             {"storeId", &JQXBoxInfoModel::storeId},
                                                             {"storePic", &JQXBoxInfoModel::storePic},
                                                             {"title", &JQXBoxInfoModel::title},
                                                             {"content", &JQXBoxInfoModel::content},
                                                             {"link", &JQXBoxInfoModel::link},
                                                             {"uid", &JQXBoxInfoModel::uid},
                                                             {"tel", &JQXBoxInfoModel::tel},
                                                             {"address", &JQXBoxInfoModel::address},
                                                             {"latitude", &JQXBoxInfoModel::latitude},
                                                             {"longitude", &JQXBoxInfoModel::longitude},
                                                             {"couponContent", &JQXBoxInfoModel::couponContent},
                                                             {"bgmusic", &JQXBoxInfoModel::bgmusic},
                                                             {"url", &JQXBoxInfoModel::url},
                                                             {"num", &JQXBoxInfoModel::num},
                                                             {"money", &JQXBoxInfoModel::money},
                                                             {"name", &JQXBoxInfoModel::name},
                                                             {"logo", &JQXBoxInfoModel::logo}}};
        JQXBoxInfoModel m;
        // Leaves the code empty too, so isSuccess() is false for such an answer.
        if (!answer.isObject())
            return m;
        m.mapped = true;
        m.code = json::text(answer, u"code");
        m.message = json::text(answer, u"message");
        // Despite its name this key holds the payload object and not a number. Code and message
        // are read outside it, so a refusal keeps its message even when it brings no payload.
        const QJsonObject result = json::objectAt(answer, u"resultCode");
        fields.fill(m, result);
        m.couponPics = json::mapArray<CouponPics>(result.value(QLatin1String("couponPics")));
        m.advertisingPics = json::mapArray<AdvertisingPics>(result.value(QLatin1String("advertisingPics")));
        return m;
    }
};

// "packet/addpeach" and "collection/add".
YD_ENVELOPE_MODEL(JQXTreasureBoxInfoModel);
// "coupon/add".
YD_ENVELOPE_MODEL(JQXTreasureGoldEggModel);

// One row of the nearby offers ("packet/mypacket").
struct JQXTreasureModel : SuccessBaseModel {
    // The list page passes this on when a row is tapped, so a row without it has no box to name.
    QString packetId; // "id"
    QString add_time;
    QString address;
    QString advertisingId;
    QString latitude;
    QString longitude;
    QString mid;
    QString mobile;
    // Kept as text like the coordinates, so anything that calculates or compares by size has to
    // convert it first.
    QString money;
    QString pic;
    QString status;
    QString storeId;
    QString title;
    QString uid;
    QString url;
    QString content;
    QString musicUrl;

    // Used for one element of the list, not for the whole answer. The map renames only "id", to
    // packetId; the other keys match their members, and a new member needs an entry here to be
    // filled.
    static JQXTreasureModel fromJson(const QJsonValue &value) {
        static const json::FieldMap<JQXTreasureModel> fields{{{"id", &JQXTreasureModel::packetId},
                                                              {"add_time", &JQXTreasureModel::add_time},
                                                              {"address", &JQXTreasureModel::address},
                                                              {"advertisingId", &JQXTreasureModel::advertisingId},
                                                              {"latitude", &JQXTreasureModel::latitude},
                                                              {"longitude", &JQXTreasureModel::longitude},
                                                              {"mid", &JQXTreasureModel::mid},
                                                              {"mobile", &JQXTreasureModel::mobile},
                                                              {"money", &JQXTreasureModel::money},
                                                              {"pic", &JQXTreasureModel::pic},
                                                              {"status", &JQXTreasureModel::status},
                                                              {"storeId", &JQXTreasureModel::storeId},
                                                              {"title", &JQXTreasureModel::title},
                                                              {"uid", &JQXTreasureModel::uid},
                                                              {"url", &JQXTreasureModel::url},
                                                              {"content", &JQXTreasureModel::content},
                                                              {"musicUrl", &JQXTreasureModel::musicUrl}}};
        JQXTreasureModel m;
        m.mapEnvelope(value);
        // The envelope is mapped whatever the value is, but the fields need an object. Another
        // kind of value still returns a row, with an empty packetId.
        if (value.isObject())
            fields.fill(m, value.toObject());
        return m;
    }
};

// The parts of a combined box description. No call fills one; the pages keep a slot.
struct JQXADVModel : BaseModel {
    // pics is a single text here, unlike the picture lists of JQXBoxInfoModel. adv_id is read from
    // "id".
    QString adv_id, add_time, content, latitude, longitude, mid, pics, regionName, storeId, subType;
};
// Derives from BaseModel like the other parts, so it has no result code of its own; mapped tells
// whether the part came with the answer.
struct JQXBusinessModel : BaseModel {
    QString business_id, comment, company, contacts, email, mid, praise, tel;
};
struct JQXGoldEggModel : BaseModel {
    QString aid, content, end_time, pics;
};
struct JQXStoreModel : BaseModel {
    QString store_id, add_time, address, codePic, link, mid, pic, postmode, regionId, tel, title;
};
// The one type of this group with an envelope, as the code and message belong to the answer as a
// whole. The parts are held by value, so they exist even when the answer lacks them; check a
// part's mapped flag before using it.
struct JQXTreasureInfoModel : SuccessBaseModel {
    JQXADVModel advModel;
    JQXBusinessModel businessModel;
    JQXGoldEggModel goldEggModel;
    JQXStoreModel storeModel;

    static JQXTreasureInfoModel fromJson(const QJsonValue &answer);
};
