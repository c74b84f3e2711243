#pragma once

// The messaging service's store, read and written without a connection: persons,
// tribes, messages, notices and requests as the frames carry them. Private to the
// messaging area.
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace server {

class Database;

namespace im {

// "id", "nick", "avatar" of an account or a service desk ("desk" its kind).
QJsonObject personJson(const Database &db, const QString &person);
bool personExists(const Database &db, const QString &person);
// Whether `person` has `blocked` on its black list.
bool blocks(const Database &db, const QString &person, const QString &blocked);
std::optional<int> roleIn(const Database &db, qint64 tribe, const QString &person);
// Owner first, then managers, then members.
QStringList membersOf(const Database &db, qint64 tribe);
QJsonObject tribeJson(const Database &db, qint64 tribe);
// The undissolved tribe "tribe" of the arguments names.
std::optional<qint64> liveTribe(const Database &db, const QJsonObject &args);
// The message as `forPerson` sees it: a person-to-person conversation is with the other.
QJsonObject messageJson(const Database &db, qint64 messageId, const QString &forPerson);
QJsonObject noticeJson(const Database &db, qint64 noticeId);
QJsonObject requestJson(const Database &db, qint64 requestId);
// The person's conversations, oldest first, each with its unread count and latest message.
QJsonArray conversationsOf(const Database &db, const QString &me);

// Whoever brings the person in lifts an earlier removal; false when already a member.
bool addMember(Database &db, qint64 tribe, const QString &person, int role);
// The message and its deliveries in one transaction; its id, or not positive.
qint64 storeMessage(Database &d, const QString &kind, const QString &sender, const QString &target,
                    const QJsonObject &body, const QStringList &recipients);

} // namespace im
} // namespace server
