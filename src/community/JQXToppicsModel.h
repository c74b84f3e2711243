#pragma once

#include "core/net/BaseModel.h"

#include <QJsonArray>
#include <QStringList>

// The viewer's standing in a community, sent with each page of its posts.
struct JQXToppicsModel : BaseModel {
    QString memberType; // "1": the viewer manages the community
    QString communityId;
    QString authStr; // rights joined by ",": "1" top, "2" delete, "3" essence
    // The community's counts as the page was read; empty when the service gives none.
    QString attention_num;
    QString blog_num;
    QJsonArray topics;

    static inline const QString kRightTop = QStringLiteral("1");
    static inline const QString kRightDelete = QStringLiteral("2");
    static inline const QString kRightEssence = QStringLiteral("3");

    // The rights in the order the service lists them, each once.
    QStringList rights() const {
        QStringList out;
        for (const QString &part : authStr.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString code = part.trimmed();
            if (!code.isEmpty() && !out.contains(code))
                out << code;
        }
        return out;
    }
    bool hasRight(const QString &code) const { return rights().contains(code); }
    bool managesCommunity(const QString &community) const {
        return memberType == QLatin1String("1") && !communityId.isEmpty() && communityId == community;
    }

    static JQXToppicsModel fromJson(const QJsonValue &resultCode) {
        static const json::FieldMap<JQXToppicsModel> fields{{{"memberType", &JQXToppicsModel::memberType},
                                                             {"communityId", &JQXToppicsModel::communityId},
                                                             {"authStr", &JQXToppicsModel::authStr},
                                                             {"attention_num", &JQXToppicsModel::attention_num},
                                                             {"blog_num", &JQXToppicsModel::blog_num}}};
        JQXToppicsModel m;
        m.mapped = resultCode.isObject();
        const QJsonObject o = json::objectAt(resultCode);
        fields.fill(m, o);
        m.topics = json::array(o.value(QLatin1String("topics")));
        return m;
    }
};
