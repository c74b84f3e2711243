#pragma once

#include "core/net/BaseModel.h"

// The answer of "topic/praise", for a post or a reply.
struct JQXPraiseModel : SuccessBaseModel {
    QString num;       // "resultCode.num": the count after this praise
    QString nikenames; // "resultCode.nikenames": who praised it, as one text

    static JQXPraiseModel fromJson(const QJsonValue &answer) {
        JQXPraiseModel m;
        m.mapEnvelope(answer);
        m.num = json::text(answer, u"resultCode.num");
        m.nikenames = json::text(answer, u"resultCode.nikenames");
        return m;
    }
};
