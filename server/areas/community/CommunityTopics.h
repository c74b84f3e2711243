#pragma once

#include "server/Database.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

namespace server {

class Call;

// The posts as the lists show them: the author's nickname, avatar (a whole address),
// account and credit; a forward's source post, whose text and pictures it shows;
// pictures as paths on the image host. `where` filters "topics t" (live posts only are
// ever listed), `orderBy` orders them; both are written in code.
QString topicSelect(const QString &where, const QString &orderBy);
QJsonArray topicsJson(const Call &call, const QList<Database::Row> &rows);

// A live post's community, author and whether it is a forward; nullopt when the post
// is missing or deleted.
struct TopicFacts {
    qint64 id = 0;
    qint64 communityId = 0;
    qint64 userId = 0;
    bool forward = false;
};
std::optional<TopicFacts> liveTopic(const Call &call, qint64 topicId);

} // namespace server
