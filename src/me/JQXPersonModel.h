#pragma once

#include "core/net/BaseModel.h"

// One person as the user services describe one ("resultCode.id", "nickname",
// "accountId", "pic", "url"); kept beside the account model, though no call answers it
// yet.
struct JQXPersonModel : BaseModel {
    qint64 code = 0;
    QString message;
    QString userId;
    QString nickname;
    QString accountId;
    QString pic;
    QString url;

    static JQXPersonModel fromJson(const QJsonValue &answer) {
        static const json::FieldMap<JQXPersonModel> fields{{{"id", &JQXPersonModel::userId},
                                                            {"nickname", &JQXPersonModel::nickname},
                                                            {"accountId", &JQXPersonModel::accountId},
                                                            {"pic", &JQXPersonModel::pic},
                                                            {"url", &JQXPersonModel::url}}};
        JQXPersonModel m;
        if (!answer.isObject())
            return m;
        m.mapped = true;
        m.code = json::int64(answer, u"code");
        m.message = json::text(answer, u"message");
        fields.fill(m, json::objectAt(answer, u"resultCode"));
        return m;
    }
};
