/*
 * Turns one JSON list element into a plain value made of text fields. The table in fromJson ties
 * each JSON key to a member and is built on the first call, then shared by later ones. Each call
 * fills a fresh model from the element itself rather than from a payload object inside it.
 */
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
    // Filled from "id", the one key in the table that is not its member's own name.
    QString collectId;

    static JQXCollectModel fromJson(const QJsonValue &answer) {
        static const json::FieldMap<JQXCollectModel> fields{{{"addTime", &JQXCollectModel::addTime},
                                                             {"content", &JQXCollectModel::content},
                                                             {"advertisingId", &JQXCollectModel::advertisingId},
                                                             {"latitude", &JQXCollectModel::latitude},
                                                             {"longitude", &JQXCollectModel::longitude},
                                                             {"mobile", &JQXCollectModel::mobile},
                                                             {"musicUrl", &JQXCollectModel::musicUrl},
                                                             {"packetId", &JQXCollectModel::packetId},
                                                             {"pic", &JQXCollectModel::pic},
                                                             {"title", &JQXCollectModel::title},
                                                             {"uid", &JQXCollectModel::uid},
                                                             {"url", &JQXCollectModel::url},
                                                             {"address", &JQXCollectModel::address},
                                                             {"id", &JQXCollectModel::collectId}}};
        JQXCollectModel m;
        // mapEnvelope is not called, so the inherited code stays 0 and isSuccess() is false even
        // for a well-formed element; mapped is the flag to test here.
        m.mapped = answer.isObject();
        // A list element carries no envelope of its own.
        fields.fill(m, json::objectAt(answer));
        return m;
    }
};
