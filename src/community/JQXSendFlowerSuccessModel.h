#pragma once

#include "core/net/BaseModel.h"

// The answer of "flowers/add": the post's peach count after the gift.
struct JQXSendFlowerSuccessModel : SuccessBaseModel {
    QString num; // "resultCode.num"

    static JQXSendFlowerSuccessModel fromJson(const QJsonValue &answer) {
        JQXSendFlowerSuccessModel m;
        m.mapEnvelope(answer);
        m.num = json::text(answer, u"resultCode.num");
        return m;
    }
};
