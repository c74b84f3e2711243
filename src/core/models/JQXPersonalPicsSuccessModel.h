/*
 * Maps the picture text and three counts from the object under "resultCode", next to the envelope
 * read from the top level.
 */
#pragma once

#include "core/net/BaseModel.h"

// Answer of "topic/usertopicpics": the user's pictures and counts.
struct JQXPersonalPicsSuccessModel : SuccessBaseModel {
    // A single text, not a list: the value under "pics" is not split here, and the raw payload
    // remains available in resultCode.
    QString pics;
    QString friendCount;
    QString receivedFlowersCount;
    QString topicCount;

    static JQXPersonalPicsSuccessModel fromJson(const QJsonValue &answer) {
        static const json::FieldMap<JQXPersonalPicsSuccessModel> fields{
            {{"pics", &JQXPersonalPicsSuccessModel::pics},
             {"friendCount", &JQXPersonalPicsSuccessModel::friendCount},
             {"receivedFlowersCount", &JQXPersonalPicsSuccessModel::receivedFlowersCount},
             {"topicCount", &JQXPersonalPicsSuccessModel::topicCount}}};
        JQXPersonalPicsSuccessModel m;
        m.mapEnvelope(answer);
        fields.fill(m, json::objectAt(answer, u"resultCode"));
        return m;
    }
};
