#pragma once

#include "core/net/BaseModel.h"

// Answer of "topic/usertopicpics": the user's pictures and counts.
struct JQXPersonalPicsSuccessModel : SuccessBaseModel {
    QString pics;
    QString friendCount;
    QString receivedFlowersCount;
    QString topicCount;

    static JQXPersonalPicsSuccessModel fromJson(const QJsonValue &answer) {
        JQXPersonalPicsSuccessModel m;
        m.mapEnvelope(answer);
        m.pics = json::text(answer, u"resultCode.pics");
        m.friendCount = json::text(answer, u"resultCode.friendCount");
        m.receivedFlowersCount = json::text(answer, u"resultCode.receivedFlowersCount");
        m.topicCount = json::text(answer, u"resultCode.topicCount");
        return m;
    }
};
