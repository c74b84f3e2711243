// Tribes (group chats): their members and roles, joining, invitations and the notices
// that carry them.
#include "server/areas/messaging/MessagingService.h"

#include "server/Database.h"
#include "server/areas/messaging/MessagingCommon.h"
#include "server/areas/messaging/MessagingStore.h"

namespace server {

// Answers requests about group chats, keeping tribes, members, expulsions and invitations in four
// tables. A handler that works on one tribe first resolves it with im::liveTribe, then checks the
// caller's role where one is needed, writes, and last tells the members. Type 1 tribes take people
// in directly, while type 0 tribes are joined by number or through an invitation that
// inviteToTribe stores and noticesProcess later turns into a membership. Where somebody leaves,
// the member list is read before the delete, so the one who goes is told as well.
MessagingService::Answer MessagingService::tribesList(Session &s, const QJsonObject &) {
    QJsonArray out;
    const auto rows =
        db(s).select(QStringLiteral("SELECT t.id FROM im_tribes t JOIN im_tribe_members m ON m.tribe_id = t.id"
                                    " WHERE m.person = ? AND t.dissolved = 0 ORDER BY t.id"),
                     {s.person});
    for (const auto &row : rows)
        out.append(im::tribeJson(db(s), row.value(QStringLiteral("id")).toLongLong()));
    return Answer::ok({{QStringLiteral("tribes"), out}});
}

MessagingService::Answer MessagingService::tribeGet(Session &s, const QJsonObject &args) {
    // Membership is not asked for here: a stranger gets the same answer as a member, unlike in
    // tribeMembers.
    const auto tribe = im::liveTribe(db(s), args);
    if (!tribe)
        return Answer::refused(kNotFound, QStringLiteral("群不存在"));
    return Answer::ok({{QStringLiteral("tribe"), im::tribeJson(db(s), *tribe)}});
}

MessagingService::Answer MessagingService::tribeMembers(Session &s, const QJsonObject &args) {
    const auto tribe = im::liveTribe(db(s), args);
    if (!tribe)
        return Answer::refused(kNotFound, QStringLiteral("群不存在"));
    if (!im::roleIn(db(s), *tribe, s.person))
        return Answer::refused(kForbidden, QStringLiteral("你不是该群成员"));
    QJsonArray out;
    // Sorted by the stored role number, then by joining time; the person id settles ties, so the
    // order stays the same between calls.
    const auto rows =
        db(s).select(QStringLiteral("SELECT person, role, nickname FROM im_tribe_members WHERE tribe_id = ?"
                                    " ORDER BY role, joined, person"),
                     {*tribe});
    for (const auto &row : rows) {
        // Starts from the person's general record and adds what holds in this tribe only: the role
        // and the nickname.
        QJsonObject p = im::personJson(db(s), row.value(QStringLiteral("person")).toString());
        p.insert(QStringLiteral("role"), row.value(QStringLiteral("role")).toInt());
        p.insert(QStringLiteral("nickname"), row.value(QStringLiteral("nickname")).toString());
        out.append(p);
    }
    return Answer::ok({{QStringLiteral("members"), out}});
}

MessagingService::Answer MessagingService::tribeCreate(Session &s, const QJsonObject &args) {
    // The default of -1 makes a missing or non-numeric type fail the check below; toInt's usual 0
    // would pass as a valid type.
    const int type = args.value(QStringLiteral("type")).toInt(-1);
    if (type != 0 && type != 1)
        return Answer::refused(kBadRequest, QStringLiteral("参数错误"));
    // Overlong texts are cut, not refused: a name of 70 characters is stored as its first 64.
    const qint64 tribe =
        db(s).insert(QStringLiteral("INSERT INTO im_tribes (name, notice, type, created) VALUES (?, ?, ?, ?)"),
                     {im::str(args, "name").left(64), im::str(args, "notice").left(500), type, im::nowMs()});
    // The creator's owner row must be in before anyone else is brought in. The short circuit keeps
    // addMember from running with the id of a failed insert.
    if (tribe <= 0 || !im::addMember(db(s), tribe, s.person, im::kOwner))
        return Answer::refused(kBadRequest, QStringLiteral("创建失败"));
    for (const QString &person : im::textList(args.value(QStringLiteral("members")))) {
        // Unsuitable persons are passed over silently and the tribe is still created: with the
        // creator, an unknown id and one valid person in the list, only the last is brought in.
        // tribeInvite differs, refusing the whole request when somebody blocks the inviter.
        if (person == s.person || !im::personExists(db(s), person) || im::blocks(db(s), person, s.person))
            continue;
        if (type == 1) {
            // Only the person added gets this event, and only once addMember has succeeded; those
            // added earlier in the loop are not told.
            if (im::addMember(db(s), tribe, person, im::kMember))
                notify(person, im::event(QStringLiteral("tribe.joined"),
                                         {{QStringLiteral("tribeId"), QString::number(tribe)},
                                          {QStringLiteral("person"), person},
                                          {QStringLiteral("tribe"), im::tribeJson(db(s), tribe)}}));
        } else {
            // In a type 0 tribe nobody is added without consent: the person gets an invitation and
            // becomes a member on accepting it.
            inviteToTribe(s, tribe, person);
        }
    }
    return Answer::ok({{QStringLiteral("tribe"), im::tribeJson(db(s), tribe)}});
}

MessagingService::Answer MessagingService::tribeJoin(Session &s, const QJsonObject &args) {
    const auto tribe = im::liveTribe(db(s), args);
    if (!tribe)
        return Answer::refused(kNotFound, QStringLiteral("群不存在"));
    // Joining again is answered as a success, with no second row and no event to the others.
    if (im::roleIn(db(s), *tribe, s.person))
        return Answer::ok({{QStringLiteral("tribe"), im::tribeJson(db(s), *tribe)}});
    // A multi-chat tribe is private: its members bring others in; nobody joins by number.
    if (im::tribeJson(db(s), *tribe).value(QStringLiteral("type")).toInt() == 1)
        return Answer::refused(kForbidden, QStringLiteral("该群只能通过邀请加入"));
    // tribeExpel fills this table. Only joining by number looks at it; tribeInvite and
    // noticesProcess do not, which leaves an invitation as the way back.
    if (db(s).selectOne(QStringLiteral("SELECT 1 AS x FROM im_tribe_expelled WHERE tribe_id = ? AND person = ?"),
                        {*tribe, s.person}))
        return Answer::refused(kForbidden, QStringLiteral("你已被移出该群，只能通过邀请加入"));
    im::addMember(db(s), *tribe, s.person, im::kMember);
    // The list is read after the insert, so the newcomer is among those told.
    notifyAll(im::membersOf(db(s), *tribe),
              im::event(QStringLiteral("tribe.joined"), {{QStringLiteral("tribeId"), QString::number(*tribe)},
                                                         {QStringLiteral("person"), s.person},
                                                         {QStringLiteral("tribe"), im::tribeJson(db(s), *tribe)}}));
    return Answer::ok({{QStringLiteral("tribe"), im::tribeJson(db(s), *tribe)}});
}

MessagingService::Answer MessagingService::tribeQuit(Session &s, const QJsonObject &args) {
    const auto tribe = im::liveTribe(db(s), args);
    // A missing tribe gives an empty role, so the one check below covers both cases and *tribe may
    // be read after it.
    const auto role = tribe ? im::roleIn(db(s), *tribe, s.person) : std::nullopt;
    if (!role)
        return Answer::refused(kForbidden, QStringLiteral("你不是该群成员"));
    const int type = im::tribeJson(db(s), *tribe).value(QStringLiteral("type")).toInt();
    // Ownership is handed on only in type 1 tribes, so a type 0 owner who left would leave the
    // tribe without one.
    if (*role == im::kOwner && type == 0)
        return Answer::refused(kForbidden, QStringLiteral("群主不能退出群，请解散该群"));
    const QStringList before = im::membersOf(db(s), *tribe);
    // Filled inside the transaction only when ownership passes on; still empty afterwards means
    // that no role event is due.
    QString heir;
    // Leaving, dissolving an emptied tribe and naming a new owner belong in one transaction, as a
    // tribe must not be left without its owner halfway. A step that fails returns false, which
    // ends in notStored.
    const bool left = db(s).transaction([&] {
        if (db(s).exec(QStringLiteral("DELETE FROM im_tribe_members WHERE tribe_id = ? AND person = ?"),
                       {*tribe, s.person}) < 0)
            return false;
        // Runs after the delete, so the person leaving cannot be picked. If A leaves and B and C
        // both joined at 300, the smaller person id decides and B is next.
        const auto next = db(s).selectOne(QStringLiteral("SELECT person FROM im_tribe_members WHERE tribe_id = ?"
                                                         " ORDER BY joined, person LIMIT 1"),
                                          {*tribe});
        // Nobody is left: the tribe's row stays but is flagged, which takes it out of tribesList.
        if (!next)
            return db(s).exec(QStringLiteral("UPDATE im_tribes SET dissolved = 1 WHERE id = ?"), {*tribe}) >= 0;
        if (*role != im::kOwner)
            return true;
        // A multi-chat tribe goes on under the member who joined first.
        heir = next->value(QStringLiteral("person")).toString();
        // Exactly one row has to change; with none the tribe would have no owner, so that counts
        // as a failure.
        return db(s).exec(QStringLiteral("UPDATE im_tribe_members SET role = ? WHERE tribe_id = ? AND person = ?"),
                          {im::kOwner, *tribe, heir}) == 1;
    });
    if (!left)
        return Answer::notStored();
    notifyAll(before, im::event(QStringLiteral("tribe.left"), {{QStringLiteral("tribeId"), QString::number(*tribe)},
                                                               {QStringLiteral("person"), s.person}}));
    const QStringList rest = im::membersOf(db(s), *tribe);
    // Sent after tribe.left and to the remaining members only, the new owner included.
    if (!heir.isEmpty()) {
        notifyAll(rest, im::event(QStringLiteral("tribe.role"), {{QStringLiteral("tribeId"), QString::number(*tribe)},
                                                                 {QStringLiteral("person"), heir},
                                                                 {QStringLiteral("role"), im::kOwner}}));
    }
    return Answer::ok();
}

MessagingService::Answer MessagingService::tribeDissolve(Session &s, const QJsonObject &args) {
    const auto tribe = im::liveTribe(db(s), args);
    // roleIn gives an optional, and an empty one never equals kOwner, so people outside the tribe
    // are refused here too.
    if (!tribe || im::roleIn(db(s), *tribe, s.person) != im::kOwner)
        return Answer::refused(kForbidden, QStringLiteral("只有群主可以解散群"));
    // Must be read before the member rows are deleted; afterwards there would be nobody to tell.
    const QStringList members = im::membersOf(db(s), *tribe);
    db(s).transaction([&] {
        return db(s).exec(QStringLiteral("UPDATE im_tribes SET dissolved = 1 WHERE id = ?"), {*tribe}) == 1 &&
               db(s).exec(QStringLiteral("DELETE FROM im_tribe_members WHERE tribe_id = ?"), {*tribe}) >= 0;
    });
    notifyAll(members,
              im::event(QStringLiteral("tribe.dissolved"), {{QStringLiteral("tribeId"), QString::number(*tribe)}}));
    return Answer::ok();
}

MessagingService::Answer MessagingService::tribeModify(Session &s, const QJsonObject &args) {
    const auto tribe = im::liveTribe(db(s), args);
    const auto role = tribe ? im::roleIn(db(s), *tribe, s.person) : std::nullopt;
    // An empty role differs from both values, so this also stops a missing tribe before *tribe is
    // read below.
    if (role != im::kOwner && role != im::kManager)
        return Answer::refused(kForbidden, QStringLiteral("只有群主和管理员可以修改群信息"));
    // Collects just the fields that were sent, cut to the stored length, so members receive what
    // the table now holds.
    QJsonObject changed{{QStringLiteral("tribeId"), QString::number(*tribe)}};
    const bool stored = db(s).transaction([&] {
        // Being a string is the test, not being non-empty: a field left out stays as it was, while
        // an empty text overwrites the old one. The same goes for the notice.
        if (args.value(QStringLiteral("name")).isString()) {
            if (db(s).exec(QStringLiteral("UPDATE im_tribes SET name = ? WHERE id = ?"),
                           {im::str(args, "name").left(64), *tribe}) < 0)
                return false;
            changed.insert(QStringLiteral("name"), im::str(args, "name").left(64));
        }
        if (args.value(QStringLiteral("notice")).isString()) {
            if (db(s).exec(QStringLiteral("UPDATE im_tribes SET notice = ? WHERE id = ?"),
                           {im::str(args, "notice").left(500), *tribe}) < 0)
                return false;
            changed.insert(QStringLiteral("notice"), im::str(args, "notice").left(500));
        }
        return true;
    });
    if (!stored)
        return Answer::notStored();
    notifyAll(im::membersOf(db(s), *tribe), im::event(QStringLiteral("tribe.updated"), changed));
    return Answer::ok({{QStringLiteral("tribe"), im::tribeJson(db(s), *tribe)}});
}

MessagingService::Answer MessagingService::tribeNickname(Session &s, const QJsonObject &args) {
    const auto tribe = im::liveTribe(db(s), args);
    const auto role = tribe ? im::roleIn(db(s), *tribe, s.person) : std::nullopt;
    if (!role)
        return Answer::refused(kForbidden, QStringLiteral("你不是该群成员"));
    // The cut text is what gets stored and answered. Other members get no event and see it when
    // they next ask for tribeMembers.
    const QString nickname = im::str(args, "nickname").left(32);
    if (db(s).exec(QStringLiteral("UPDATE im_tribe_members SET nickname = ? WHERE tribe_id = ? AND person = ?"),
                   {nickname, *tribe, s.person}) < 0)
        return Answer::notStored();
    // Builds the same shape as one entry of tribeMembers, so a client can replace that entry with
    // it.
    QJsonObject member = im::personJson(db(s), s.person);
    member.insert(QStringLiteral("role"), *role);
    member.insert(QStringLiteral("nickname"), nickname);
    return Answer::ok({{QStringLiteral("member"), member}});
}

MessagingService::Answer MessagingService::tribeExpel(Session &s, const QJsonObject &args) {
    const auto tribe = im::liveTribe(db(s), args);
    if (!tribe || im::roleIn(db(s), *tribe, s.person) != im::kOwner)
        return Answer::refused(kForbidden, QStringLiteral("只有群主可以移除成员"));
    const QString person = im::str(args, "person");
    // The owner cannot be expelled, not even by their own request, which would leave the tribe
    // without an owner.
    if (person == s.person || !im::roleIn(db(s), *tribe, person))
        return Answer::refused(kNotFound, QStringLiteral("该用户不是群成员"));
    const QStringList before = im::membersOf(db(s), *tribe);
    // The removal and the bar on joining by number go together; a removal alone would let the
    // person walk straight back in. OR IGNORE lets someone who was expelled before, and later
    // invited back, be expelled again.
    if (!db(s).transaction([&] {
            return db(s).exec(QStringLiteral("DELETE FROM im_tribe_members WHERE tribe_id = ? AND person = ?"),
                              {*tribe, person}) >= 0 &&
                   db(s).exec(
                       QStringLiteral("INSERT OR IGNORE INTO im_tribe_expelled (tribe_id, person) VALUES (?, ?)"),
                       {*tribe, person}) >= 0;
        }))
        return Answer::notStored();
    notifyAll(before, im::event(QStringLiteral("tribe.expelled"), {{QStringLiteral("tribeId"), QString::number(*tribe)},
                                                                   {QStringLiteral("person"), person}}));
    return Answer::ok({{QStringLiteral("person"), person}});
}

MessagingService::Answer MessagingService::tribeRole(Session &s, const QJsonObject &args) {
    const auto tribe = im::liveTribe(db(s), args);
    if (!tribe || im::roleIn(db(s), *tribe, s.person) != im::kOwner)
        return Answer::refused(kForbidden, QStringLiteral("只有群主可以设置管理员"));
    if (im::tribeJson(db(s), *tribe).value(QStringLiteral("type")).toInt() == 1)
        return Answer::refused(kForbidden, QStringLiteral("讨论组没有管理员"));
    const QString person = im::str(args, "person");
    const int role = args.value(QStringLiteral("role")).toInt();
    // kOwner is not accepted, so no second owner can be made here; ownership moves only in
    // tribeQuit.
    if (role != im::kManager && role != im::kMember)
        return Answer::refused(kBadRequest, QStringLiteral("参数错误"));
    // The owner's own role cannot be changed either, as that would leave nobody in charge.
    if (person == s.person || !im::roleIn(db(s), *tribe, person))
        return Answer::refused(kNotFound, QStringLiteral("该用户不是群成员"));
    if (db(s).exec(QStringLiteral("UPDATE im_tribe_members SET role = ? WHERE tribe_id = ? AND person = ?"),
                   {role, *tribe, person}) < 0)
        return Answer::notStored();
    notifyAll(im::membersOf(db(s), *tribe),
              im::event(QStringLiteral("tribe.role"), {{QStringLiteral("tribeId"), QString::number(*tribe)},
                                                       {QStringLiteral("person"), person},
                                                       {QStringLiteral("role"), role}}));
    return Answer::ok({{QStringLiteral("person"), person}, {QStringLiteral("role"), role}});
}

MessagingService::Answer MessagingService::tribeInvite(Session &s, const QJsonObject &args) {
    const auto tribe = im::liveTribe(db(s), args);
    const auto role = tribe ? im::roleIn(db(s), *tribe, s.person) : std::nullopt;
    if (!role)
        return Answer::refused(kForbidden, QStringLiteral("你不是该群成员"));
    const int type = im::tribeJson(db(s), *tribe).value(QStringLiteral("type")).toInt();
    // In a type 1 tribe each member may bring others in; in a type 0 tribe that takes the owner or
    // a manager.
    if (type != 1 && *role != im::kOwner && *role != im::kManager)
        return Answer::refused(kForbidden, QStringLiteral("只有群主和管理员可以邀请"));
    QStringList persons;
    QStringList refusing;
    // First pass, which only checks and writes nothing. Unknown persons, present members and
    // repeats drop out: from B, B and C, with C already a member, just B remains.
    for (const QString &person : im::textList(args.value(QStringLiteral("persons")))) {
        if (!im::personExists(db(s), person) || im::roleIn(db(s), *tribe, person) || persons.contains(person))
            continue;
        persons << person;
        // The refusal names people by nick and falls back to the person id when the record has
        // none.
        if (im::blocks(db(s), person, s.person))
            refusing << im::personJson(db(s), person).value(QStringLiteral("nick")).toString(person);
    }
    // An inviter on someone's black list never reaches them: the whole invitation is
    // refused, naming who refuses, before anyone is invited.
    if (!refusing.isEmpty())
        return Answer::refused(kRejected,
                               QStringLiteral("%1拒绝了你的群邀请").arg(refusing.join(QStringLiteral("、"))));
    QJsonArray invited;
    for (const QString &person : persons) {
        if (type == 1) {
            im::addMember(db(s), *tribe, person, im::kMember);
            // The list is read again for each person, so those added earlier in this loop hear of
            // the later ones: with B and C invited, B is also told that C joined.
            notifyAll(
                im::membersOf(db(s), *tribe),
                im::event(QStringLiteral("tribe.joined"), {{QStringLiteral("tribeId"), QString::number(*tribe)},
                                                           {QStringLiteral("person"), person},
                                                           {QStringLiteral("tribe"), im::tribeJson(db(s), *tribe)}}));
        } else {
            inviteToTribe(s, *tribe, person);
        }
        // For a type 0 tribe this lists who was invited, not who has joined.
        invited.append(im::personJson(db(s), person));
    }
    return Answer::ok({{QStringLiteral("persons"), invited}});
}

MessagingService::Answer MessagingService::noticesList(Session &s, const QJsonObject &) {
    QJsonArray out;
    // Answered invitations are listed along with open ones until noticesClear removes them, oldest
    // first.
    const auto rows =
        db(s).select(QStringLiteral("SELECT id FROM im_tribe_notices WHERE person = ? ORDER BY id"), {s.person});
    for (const auto &row : rows)
        out.append(im::noticeJson(db(s), row.value(QStringLiteral("id")).toLongLong()));
    return Answer::ok({{QStringLiteral("notices"), out}});
}

MessagingService::Answer MessagingService::noticesProcess(Session &s, const QJsonObject &args) {
    // Text that is no number becomes 0, and inviteToTribe counts only ids above 0 as stored, so it
    // ends as not found.
    const qint64 id = im::str(args, "notice").toLongLong();
    const int status = args.value(QStringLiteral("status")).toInt();
    if (status != im::kAccepted && status != im::kIgnored)
        return Answer::refused(kBadRequest, QStringLiteral("参数错误"));
    // The person is part of the condition, so nobody can answer an invitation meant for someone
    // else.
    const auto row = db(s).selectOne(
        QStringLiteral("SELECT tribe_id, status FROM im_tribe_notices WHERE id = ? AND person = ?"), {id, s.person});
    // An invitation is answered once: after it is accepted or ignored its status is no longer
    // kInvitation, and a second answer is refused.
    if (!row || row->value(QStringLiteral("status")).toInt() != im::kInvitation)
        return Answer::refused(kNotFound, QStringLiteral("邀请不存在"));
    if (status == im::kAccepted) {
        // The tribe may have been dissolved since the invitation was sent. Accepting is then
        // refused and the notice keeps its status, though it can still be ignored.
        const auto tribe =
            im::liveTribe(db(s), {{QStringLiteral("tribe"), row->value(QStringLiteral("tribe_id")).toString()}});
        if (!tribe)
            return Answer::refused(kNotFound, QStringLiteral("群不存在"));
        if (im::addMember(db(s), *tribe, s.person, im::kMember))
            notifyAll(
                im::membersOf(db(s), *tribe),
                im::event(QStringLiteral("tribe.joined"), {{QStringLiteral("tribeId"), QString::number(*tribe)},
                                                           {QStringLiteral("person"), s.person},
                                                           {QStringLiteral("tribe"), im::tribeJson(db(s), *tribe)}}));
    }
    if (db(s).exec(QStringLiteral("UPDATE im_tribe_notices SET status = ? WHERE id = ?"), {status, id}) < 0)
        return Answer::notStored();
    // Read back after the update, so the event and the answer both carry the new status. The event
    // goes to the person who answered, not to the inviter.
    const QJsonObject notice = im::noticeJson(db(s), id);
    notify(s.person, im::event(QStringLiteral("notice"), {{QStringLiteral("notice"), notice}}));
    return Answer::ok({{QStringLiteral("notice"), notice}});
}

MessagingService::Answer MessagingService::noticesClear(Session &s, const QJsonObject &) {
    // Open invitations are deleted too, and can no longer be accepted afterwards.
    if (db(s).exec(QStringLiteral("DELETE FROM im_tribe_notices WHERE person = ?"), {s.person}) < 0)
        return Answer::notStored();
    return Answer::ok();
}

// Checks neither rights nor black lists: tribeCreate and tribeInvite do that before they call it.
void MessagingService::inviteToTribe(Session &s, qint64 tribe, const QString &person) {
    const QJsonObject t = im::tribeJson(db(s), tribe);
    // Both values go into one arg call, so a "%2" inside the person id or a "%1" in the tribe's
    // name is not taken for a placeholder. The text is fixed now and does not follow a later
    // renaming.
    const QString description =
        QStringLiteral("%1邀请你加入群“%2”").arg(s.person, t.value(QStringLiteral("name")).toString());
    const qint64 id = db(s).insert(
        QStringLiteral("INSERT INTO im_tribe_notices (person, tribe_id, sender, status, description, created)"
                       " VALUES (?, ?, ?, ?, ?, ?)"),
        {person, tribe, s.person, im::kInvitation, description, im::nowMs()});
    // The event needs the stored row, as noticeJson builds it from the id.
    if (id > 0)
        notify(person, im::event(QStringLiteral("notice"), {{QStringLiteral("notice"), im::noticeJson(db(s), id)}}));
}

} // namespace server
