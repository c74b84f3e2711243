// Friends: the list, requests and their answers, removal, remarks and the black list;
// also the friend calls over HTTP, which act as the person's own operations would.
#include "server/areas/messaging/MessagingService.h"

#include "server/Database.h"
#include "server/ServerState.h"
#include "server/areas/messaging/MessagingAccounts.h"
#include "server/areas/messaging/MessagingCommon.h"
#include "server/areas/messaging/MessagingStore.h"

namespace server {

// Carries out the friend operations for the session's person: each handler checks the request,
// writes to the store and, where others are affected, sends an event to their connections.
// contactsAdd() either leaves an open request, which contactsAnswer() later settles, or makes the
// friendship at once. Friendships are made and ended for both sides together, while remarks and
// black lists belong to one side. addContact() and removeContact() run the same handlers with a
// Session that has no socket, so the rules hold for callers outside a connection too.
MessagingService::Answer MessagingService::contactsList(Session &s, const QJsonObject &) {
    QJsonArray friends;
    for (const QString &other : friendAccounts(db(s), s.person)) {
        const auto remark = db(s).selectOne(
            QStringLiteral("SELECT remark FROM im_remarks WHERE person = ? AND friend = ?"), {s.person, other});
        QJsonObject p = im::personJson(db(s), other);
        p.insert(QStringLiteral("remark"), remark ? remark->value(QStringLiteral("remark")).toString() : QString());
        p.insert(QStringLiteral("online"), isOnline(other));
        friends.append(p);
    }
    return Answer::ok({{QStringLiteral("friends"), friends}});
}

MessagingService::Answer MessagingService::contactsAdd(Session &s, const QJsonObject &args) {
    // These numbers go to the client as "result" in an answer that is otherwise successful, so
    // even Failed arrives with "ok" true. addContact() also relies on Failed being 2.
    enum { Added = 0, Sent = 1, Failed = 2 };
    const QString person = im::str(args, "person");
    auto result = [](int r) { return Answer::ok({{QStringLiteral("result"), r}}); };
    if (person == s.person || !im::personExists(db(s), person))
        return result(Failed);
    // Already being friends counts as Added and writes nothing, so repeating the call is harmless.
    if (server::areFriends(db(s), s.person, person))
        return result(Added);
    // The sender is told, so the page does not say "sent" for what never arrives.
    if (im::blocks(db(s), person, s.person))
        return Answer::refused(kRejected, QStringLiteral("对方拒绝了你的好友申请"));
    const bool desk =
        bool(db(s).selectOne(QStringLiteral("SELECT 1 AS x FROM im_service_persons WHERE person = ?"), {person}));
    // If B has asked A and A now adds B, the open row from B to A is found here, its status goes
    // from 0 to 2, and the two become friends without a second request.
    const auto theirs = db(s).selectOne(
        QStringLiteral(
            "SELECT id FROM im_requests WHERE from_person = ? AND to_person = ? AND status = ? ORDER BY id DESC"),
        {person, s.person, im::kRequestOpen});
    if (desk || theirs) {
        // The other side asked already (or is a desk, which takes everyone): friends now.
        if (theirs && db(s).exec(QStringLiteral("UPDATE im_requests SET status = ? WHERE id = ?"),
                                 {im::kRequestAccepted, theirs->value(QStringLiteral("id"))}) < 0)
            return result(Failed);
        if (!makeFriendship(db(s), s.person, person, im::nowMs()))
            return result(Failed);
        notifyAll({s.person, person}, im::event(QStringLiteral("contacts.changed")));
        return result(Added);
    }
    QString intro = im::str(args, "intro").left(200);
    // A null QString is bound as SQL NULL, which the intro column's NOT NULL would refuse.
    if (intro.isNull())
        intro = QStringLiteral(""); // a request without one has an empty introduction, never NULL
    // Asking again while a request is open renews that row's introduction and time and keeps its
    // id. A refused request has status 3 and does not match, so asking after a refusal makes a new
    // row.
    const auto mine = db(s).selectOne(
        QStringLiteral("SELECT id FROM im_requests WHERE from_person = ? AND to_person = ? AND status = ?"),
        {s.person, person, im::kRequestOpen});
    qint64 id = 0;
    if (mine) {
        id = mine->value(QStringLiteral("id")).toLongLong();
        if (db(s).exec(QStringLiteral("UPDATE im_requests SET intro = ?, created = ? WHERE id = ?"),
                       {intro, im::nowMs(), id}) < 0)
            return result(Failed);
    } else {
        id = db(s).insert(QStringLiteral("INSERT INTO im_requests (from_person, to_person, intro, status, created)"
                                         " VALUES (?, ?, ?, ?, ?)"),
                          {s.person, person, intro, im::kRequestOpen, im::nowMs()});
    }
    if (id <= 0)
        return result(Failed);
    // When the person has no connection the event is lost, but the stored row still shows up in
    // contactsRequests().
    notify(person,
           im::event(QStringLiteral("contacts.request"), {{QStringLiteral("request"), im::requestJson(db(s), id)}}));
    return result(Sent);
}

MessagingService::Answer MessagingService::contactsRemove(Session &s, const QJsonObject &args) {
    const QString person = im::str(args, "person");
    // Needed because endFriendship() also succeeds when it deletes no row. It removes the remarks
    // of both sides along with the friendship.
    if (!server::areFriends(db(s), s.person, person))
        return Answer::refused(kNotFound, QStringLiteral("对方不是你的好友"));
    if (!endFriendship(db(s), s.person, person))
        return Answer::notStored();
    notifyAll({s.person, person}, im::event(QStringLiteral("contacts.changed")));
    return Answer::ok();
}

// The temporary Session never enters m_sessions, so it gets no events and does not make the person
// online. `refusal` may be null; otherwise it receives the answer's message.
int MessagingService::addContact(ServerState &state, const QString &person, const QString &other, QString *refusal) {
    Session as{nullptr, person, &state};
    const Answer answer = contactsAdd(as, {{QStringLiteral("person"), other}});
    if (refusal)
        *refusal = answer.message;
    // A refusal, such as the black list's, has no "result" and so reads as 2, the same as Failed;
    // the message tells them apart.
    return answer.result.value(QStringLiteral("result")).toInt(2);
}

// False covers both persons who were not friends and a store that did not take the change.
bool MessagingService::removeContact(ServerState &state, const QString &person, const QString &other) {
    Session as{nullptr, person, &state};
    return contactsRemove(as, {{QStringLiteral("person"), other}}).code == 0;
}

// Lists the requests made to the person, newest first, answered ones included; those the person
// sent are not listed.
MessagingService::Answer MessagingService::contactsRequests(Session &s, const QJsonObject &) {
    QJsonArray out;
    const auto rows =
        db(s).select(QStringLiteral("SELECT id FROM im_requests WHERE to_person = ? ORDER BY id DESC"), {s.person});
    for (const auto &row : rows)
        out.append(im::requestJson(db(s), row.value(QStringLiteral("id")).toLongLong()));
    return Answer::ok({{QStringLiteral("requests"), out}});
}

MessagingService::Answer MessagingService::contactsAnswer(Session &s, const QJsonObject &args) {
    const QString person = im::str(args, "person");
    const auto open = db(s).selectOne(
        QStringLiteral(
            "SELECT id FROM im_requests WHERE from_person = ? AND to_person = ? AND status = ? ORDER BY id DESC"),
        {person, s.person, im::kRequestOpen});
    // Only open requests match, so answering the same one twice ends here the second time.
    if (!open)
        return Answer::refused(kNotFound, QStringLiteral("请求不存在"));
    const qint64 id = open->value(QStringLiteral("id")).toLongLong();
    // A missing "accept", or one that is not a JSON boolean, reads as false and refuses the
    // request.
    const bool accept = args.value(QStringLiteral("accept")).toBool();
    const bool answered = db(s).transaction([&] {
        return db(s).exec(QStringLiteral("UPDATE im_requests SET status = ? WHERE id = ?"),
                          {accept ? im::kRequestAccepted : im::kRequestRefused, id}) == 1;
    });
    if (!answered || (accept && !makeFriendship(db(s), s.person, person, im::nowMs())))
        return Answer::notStored();
    // Only an acceptance is announced to the asker. After a refusal nothing is sent to them; the
    // event below goes to the answering person's own connections, which keeps several of them in
    // step.
    if (accept) {
        notifyAll({s.person, person}, im::event(QStringLiteral("contacts.changed")));
    }
    notify(s.person,
           im::event(QStringLiteral("contacts.request"), {{QStringLiteral("request"), im::requestJson(db(s), id)}}));
    return Answer::ok({{QStringLiteral("request"), im::requestJson(db(s), id)}});
}

MessagingService::Answer MessagingService::remarkSet(Session &s, const QJsonObject &args) {
    const QString person = im::str(args, "person");
    if (!server::areFriends(db(s), s.person, person))
        return Answer::refused(kNotFound, QStringLiteral("对方不是你的好友"));
    // The table's key is the pair (person, friend), so a new remark replaces the old one, and the
    // friend's own remark is a separate row. The text is cut to 64 UTF-16 units; leaving it out
    // stores an empty remark, which clears the old one.
    if (db(s).exec(QStringLiteral("INSERT OR REPLACE INTO im_remarks (person, friend, remark) VALUES (?, ?, ?)"),
                   {s.person, person, im::str(args, "remark").left(64)}) < 0)
        return Answer::notStored();
    return Answer::ok();
}

MessagingService::Answer MessagingService::blacklistList(Session &s, const QJsonObject &) {
    QJsonArray out;
    // Entries made in the same millisecond are ordered by id, so the list keeps a stable order.
    const auto rows = db(s).select(
        QStringLiteral("SELECT blocked FROM im_blacklist WHERE person = ? ORDER BY created, blocked"), {s.person});
    for (const auto &row : rows)
        out.append(im::personJson(db(s), row.value(QStringLiteral("blocked")).toString()));
    return Answer::ok({{QStringLiteral("persons"), out}});
}

// Blocking someone twice succeeds and keeps the first entry's time. An existing friendship is left
// as it is; contactsAdd() is where the entry stops new requests.
MessagingService::Answer MessagingService::blacklistAdd(Session &s, const QJsonObject &args) {
    const QString person = im::str(args, "person");
    if (person == s.person || !im::personExists(db(s), person))
        return Answer::refused(kNotFound, QStringLiteral("用户不存在"));
    if (db(s).exec(QStringLiteral("INSERT OR IGNORE INTO im_blacklist (person, blocked, created) VALUES (?, ?, ?)"),
                   {s.person, person, im::nowMs()}) < 0)
        return Answer::notStored();
    return Answer::ok();
}

MessagingService::Answer MessagingService::blacklistRemove(Session &s, const QJsonObject &args) {
    // The pair is the table's key, so the delete removes one row or none.
    if (db(s).exec(QStringLiteral("DELETE FROM im_blacklist WHERE person = ? AND blocked = ?"),
                   {s.person, im::str(args, "person")}) != 1)
        return Answer::refused(kNotFound, QStringLiteral("不在黑名单中"));
    return Answer::ok();
}

} // namespace server
