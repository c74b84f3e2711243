#pragma once

#include "core/net/JsonMap.h"

#include <QJsonValue>
#include <QString>

// One user the nickname search found.
struct JQXSearchModel {
    QString aid;
    QString nickname;
    QString pic; // a path on the image host, or a whole address
    QString accountId;

    static JQXSearchModel getSearchmodelWithdictionary(const QJsonValue &entry) {
        JQXSearchModel m;
        m.aid = json::text(entry, u"id");
        m.nickname = json::text(entry, u"nickname");
        m.pic = json::text(entry, u"pic");
        m.accountId = json::text(entry, u"accountId");
        return m;
    }
};
