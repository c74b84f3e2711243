#pragma once

#include "core/net/BaseModel.h"

// A saved offer, an element of the "collection/list" list.
struct JQXCollectModel : SuccessBaseModel {
    QString addTime;
    QString content;
    QString advertisingId;
    QString latitude;
    QString longitude;
    QString mobile;
    QString musicUrl;
    QString packetId;
    QString pic;
    QString title;
    QString uid;
    QString url;
    QString address;
    QString collectId;

    static JQXCollectModel fromJson(const QJsonValue &answer) {
        JQXCollectModel m;
        m.mapEnvelope(answer);
        m.addTime = json::text(answer, u"addTime");
        m.content = json::text(answer, u"content");
        m.advertisingId = json::text(answer, u"advertisingId");
        m.latitude = json::text(answer, u"latitude");
        m.longitude = json::text(answer, u"longitude");
        m.mobile = json::text(answer, u"mobile");
        m.musicUrl = json::text(answer, u"musicUrl");
        m.packetId = json::text(answer, u"packetId");
        m.pic = json::text(answer, u"pic");
        m.title = json::text(answer, u"title");
        m.uid = json::text(answer, u"uid");
        m.url = json::text(answer, u"url");
        m.address = json::text(answer, u"address");
        m.collectId = json::text(answer, u"id");
        return m;
    }
};
