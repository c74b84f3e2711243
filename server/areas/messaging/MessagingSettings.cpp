// A person's message settings: pushes per person and per tribe.
#include "server/areas/messaging/MessagingService.h"

#include "server/Database.h"
#include "server/areas/messaging/MessagingCommon.h"
#include "server/areas/messaging/MessagingStore.h"

namespace server {

// Reads and changes the push settings of the session's own person: each query is bound to
// s.person, and the arguments name just the other person or the tribe. A setting is a row, so a
// person or tribe without one is absent from what settingsGet returns. Both setters check their
// target before they write and answer notStored when the store fails.
MessagingService::Answer MessagingService::settingsGet(Session &s, const QJsonObject &) {
    QJsonObject push, tribes;
    for (const auto &row :
         db(s).select(QStringLiteral("SELECT other, push FROM im_person_push WHERE person = ?"), {s.person}))
        push.insert(row.value(QStringLiteral("other")).toString(), row.value(QStringLiteral("push")).toInt() != 0);
    for (const auto &row : db(s).select(
             QStringLiteral("SELECT tribe_id, receive, at_flag FROM im_tribe_settings WHERE person = ?"), {s.person}))
        tribes.insert(row.value(QStringLiteral("tribe_id")).toString(),
                      QJsonObject{{QStringLiteral("receive"), row.value(QStringLiteral("receive")).toInt()},
                                  {QStringLiteral("at"), row.value(QStringLiteral("at_flag")).toInt() != 0}});
    return Answer::ok({{QStringLiteral("personPush"), push}, {QStringLiteral("tribes"), tribes}});
}

MessagingService::Answer MessagingService::settingsPersonPush(Session &s, const QJsonObject &args) {
    const QString person = im::str(args, "person");
    if (!im::personExists(db(s), person))
        return Answer::refused(kNotFound, QStringLiteral("用户不存在"));
    // toBool gives false for a missing "on" and for anything but a JSON boolean, so {"on": 1}
    // stores 0.
    if (db(s).exec(QStringLiteral("INSERT OR REPLACE INTO im_person_push (person, other, push) VALUES (?, ?, ?)"),
                   {s.person, person, args.value(QStringLiteral("on")).toBool() ? 1 : 0}) < 0)
        return Answer::notStored();
    return Answer::ok();
}

MessagingService::Answer MessagingService::settingsTribe(Session &s, const QJsonObject &args) {
    const auto tribe = im::liveTribe(db(s), args);
    // The role is tested for presence, not for its value, so a member with role 0 passes.
    if (!tribe || !im::roleIn(db(s), *tribe, s.person))
        return Answer::refused(kForbidden, QStringLiteral("你不是该群成员"));
    // A missing "receive" becomes 0 just to pass the range check and is not written. Text, or a
    // fraction such as 1.5, becomes -1 and is refused.
    const int receive = args.contains(QStringLiteral("receive")) ? args.value(QStringLiteral("receive")).toInt(-1) : 0;
    if (receive < 0 || receive > 2)
        return Answer::refused(kBadRequest, QStringLiteral("参数错误"));
    const bool stored = db(s).transaction([&] {
        // An UPDATE that matches no row does not count as a failure below, so the row has to exist
        // first. OR IGNORE keeps the values of a row already there.
        if (db(s).exec(QStringLiteral("INSERT OR IGNORE INTO im_tribe_settings (person, tribe_id) VALUES (?, ?)"),
                       {s.person, *tribe}) < 0)
            return false;
        if (args.contains(QStringLiteral("receive")) &&
            db(s).exec(QStringLiteral("UPDATE im_tribe_settings SET receive = ? WHERE person = ? AND tribe_id = ?"),
                       {receive, s.person, *tribe}) < 0)
            return false;
        return !args.contains(QStringLiteral("at")) ||
               db(s).exec(QStringLiteral("UPDATE im_tribe_settings SET at_flag = ? WHERE person = ? AND tribe_id = ?"),
                          {args.value(QStringLiteral("at")).toBool() ? 1 : 0, s.person, *tribe}) >= 0;
    });
    return stored ? Answer::ok() : Answer::notStored();
}

} // namespace server
