/*
 * Keeps the signed-in person's friends, remarks, profiles, black list and contact requests, and
 * the lettered friend lists shown from them. Server answers are read into the service's maps,
 * after which the live lists are rebuilt and the state is written to the kit's store; restore()
 * brings it back without asking the server. Names decide the sorting, so remarks and profiles must
 * be in place before a rebuild. Contact requests go another way: they become messages in one
 * system conversation and are not among what save() writes.
 */
#include "kits/im/IMKit.h"

#include "kits/im/IMStore.h"
#include "platform/foundation/Clock.h"

#include <QJsonArray>

#include <algorithm>

namespace kits {

namespace {

const QString kContactSystemId = QStringLiteral("contactsystem");

// Profile stamps and the age check in getProfile() both use this clock, so their difference is a
// true age in milliseconds.
qint64 nowMs() {
    return platform::Clock::current().currentDateTime().toMSecsSinceEpoch();
}

// Missing fields become empty text, and callers take an empty personId as no person. The avatar is
// already turned into its final address here, which is why restore() uses the saved one unchanged.
IMProfileItem itemFrom(const QJsonObject &person) {
    IMProfileItem item;
    item.personId = person.value(QStringLiteral("id")).toString();
    item.displayName = person.value(QStringLiteral("nick")).toString();
    item.avatarUrl = IMKit::pictureUrl(person.value(QStringLiteral("avatar")).toString());
    return item;
}

// Only the first character that is not a space decides: "  bob" gives "B", while "9x", an empty
// key or a name in another script gives "#".
QString firstLetter(const QString &key) {
    for (const QChar c : key) {
        if (c.isSpace())
            continue;
        const QChar upper = c.toUpper();
        if (upper >= QLatin1Char('A') && upper <= QLatin1Char('Z'))
            return QString(upper);
        break;
    }
    return QStringLiteral("#");
}

} // namespace

// IMFriendList

IMPerson IMFriendList::objectAt(int section, int row) const {
    if (section < 0 || section >= m_sections.size() || row < 0 || row >= m_sections[section].size())
        return IMPerson();
    return m_sections[section][row];
}

// The keys "bob", "9x", "amy" and "Al" become the titles A, B, # with the sections Al and amy,
// bob, 9x. Equal keys keep the order of personIds.
void IMFriendList::rebuild(const QStringList &personIds, const std::function<QString(const QString &)> &keyOf) {
    struct Entry {
        QString key;
        QString id;
    };
    QList<Entry> entries;
    for (const QString &id : personIds)
        entries.append(Entry{keyOf(id), id});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        // The letter is compared before the key because grouping below needs equal letters side by
        // side. By raw key " zoe" would come before "amy" for its leading space, though its letter
        // is Z. "#" sorts after the letters.
        const QString la = firstLetter(a.key), lb = firstLetter(b.key);
        if (la != lb)
            return la == QLatin1String("#") ? false : (lb == QLatin1String("#") ? true : la < lb);
        return a.key.compare(b.key, Qt::CaseInsensitive) < 0;
    });
    m_sections.clear();
    m_titles.clear();
    for (const Entry &e : entries) {
        const QString letter = firstLetter(e.key);
        // A new section opens only when the letter changes, so titles and sections stay the same
        // length and share their index.
        if (m_titles.isEmpty() || m_titles.last() != letter) {
            m_titles << letter;
            m_sections.append(QList<IMPerson>());
        }
        m_sections.last().append(IMPerson(e.id));
    }
    // Called after both lists are complete, so a callback may read them through objectAt().
    if (m_callbacks.didResetContent)
        m_callbacks.didResetContent();
    if (m_callbacks.didChangeContent)
        m_callbacks.didChangeContent();
}

// IMContactService

void IMContactService::setFriends(const QStringList &personIds) {
    m_friends = personIds;
    rebuildLists();
    save();
}

// The caller owns the list; the service keeps only a weak reference, so the list is updated for as
// long as the caller holds it.
std::shared_ptr<IMFriendList> IMContactService::friendList() {
    auto list = std::make_shared<IMFriendList>();
    list->rebuild(m_friends, [this](const QString &id) {
        const QString name = displayNameFor(id);
        return m_indexKey ? m_indexKey(name) : name;
    });
    m_lists.append(list);
    return list;
}

// The remark wins over the nick, and the id is the last resort, so the result is empty only for an
// empty id.
QString IMContactService::displayNameFor(const QString &personId) const {
    const QString remark = m_remarks.value(personId);
    if (!remark.isEmpty())
        return remark;
    const QString nick = m_profiles.value(personId).displayName;
    return nick.isEmpty() ? personId : nick;
}

void IMContactService::rebuildLists() {
    m_lists.removeIf([](const std::weak_ptr<IMFriendList> &w) { return w.expired(); });
    const auto keyOf = [this](const QString &id) {
        const QString name = displayNameFor(id);
        return m_indexKey ? m_indexKey(name) : name;
    };
    // Walks a copy, because a rebuild runs the list's callbacks and one of them may call
    // friendList(), which appends to m_lists.
    const auto lists = m_lists;
    for (const auto &weak : lists)
        if (auto list = weak.lock())
            list->rebuild(m_friends, keyOf);
}

void IMContactService::addContact(const QString &personId, const QString &introduction, AddReply completion) {
    // An installed handler takes the request over entirely: nothing is sent, and giving the answer
    // is up to the handler.
    if (m_addHandler) {
        m_addHandler(personId, introduction, std::move(completion));
        return;
    }
    m_kit.request(QStringLiteral("contacts.add"),
                  {{QStringLiteral("person"), personId}, {QStringLiteral("intro"), introduction}},
                  [completion](const QJsonObject &r, const rx::Error &e) {
                      if (!completion)
                          return;
                      if (e.code != 0)
                          completion(kAddContactFailed, e.message);
                      else
                          completion(r.value(QStringLiteral("result")).toInt(kAddContactFailed), QString());
                  });
}

void IMContactService::addContact(const QString &personId, const QString &introduction, AddAnswer completion) {
    // Wrapped as an AddReply to reach the other overload; the service's words are dropped on the
    // way.
    addContact(personId, introduction, AddReply([completion = std::move(completion)](int result, const QString &) {
                   if (completion)
                       completion(result);
               }));
}

void IMContactService::removeContact(const QString &personId, IMCompletion completion) {
    m_kit.requestThen(
        QStringLiteral("contacts.remove"), {{QStringLiteral("person"), personId}},
        [this, personId] {
            // Someone who was not a friend causes no rebuild and no save. The cached profile and
            // the remark stay in memory either way.
            if (m_friends.removeAll(personId) > 0) {
                rebuildLists();
                save();
            }
        },
        std::move(completion));
}

std::optional<IMProfileItem> IMContactService::cachedProfile(const QString &personId) const {
    const auto it = m_profiles.constFind(personId);
    if (it == m_profiles.constEnd())
        return std::nullopt;
    // The remark is laid over a copy, so the stored nick survives and shows again once the remark
    // is gone. Passing this result back to setCachedProfile() would store the remark as the nick.
    IMProfileItem item = *it;
    const QString remark = m_remarks.value(personId);
    if (!remark.isEmpty())
        item.displayName = remark;
    return item;
}

// Stamps the profile with the present time, so use it only for data just received. It neither
// saves nor rebuilds the lists; that is left to the caller.
void IMContactService::setCachedProfile(const IMProfileItem &item) {
    if (item.personId.isEmpty())
        return;
    m_profiles.insert(item.personId, item);
    m_profileTimes.insert(item.personId, nowMs());
}

// A fresh cached profile is answered without a request. An older one goes to progress while the
// service is asked, and completion follows with the answer.
void IMContactService::getProfile(const IMPerson &person, qint64 expireSeconds,
                                  std::function<void(const IMProfileItem &)> progress,
                                  std::function<void(bool, const IMProfileItem &)> completion) {
    const std::optional<IMProfileItem> cached = cachedProfile(person.personId);
    // With 60 seconds allowed, an age of 59999 ms is still fresh and 60000 ms is not.
    const bool fresh = cached && nowMs() - m_profileTimes.value(person.personId) < expireSeconds * 1000;
    if (fresh) {
        m_kit.later([completion, item = *cached] {
            if (completion)
                completion(true, item);
        });
        return;
    }
    if (cached && progress)
        m_kit.later([progress, item = *cached] { progress(item); });
    m_kit.request(QStringLiteral("profile"), {{QStringLiteral("person"), person.personId}},
                  [this, person, completion](const QJsonObject &r, const rx::Error &e) {
                      if (e.code != 0) {
                          // On failure the caller gets the cached profile, however old, or else an
                          // item holding only the id; the false flag tells it from a fresh answer.
                          IMProfileItem item = cachedProfile(person.personId).value_or(IMProfileItem{});
                          item.personId = person.personId;
                          if (completion)
                              completion(false, item);
                          return;
                      }
                      setCachedProfile(itemFrom(r.value(QStringLiteral("person")).toObject()));
                      save();
                      if (completion)
                          completion(true, *cachedProfile(person.personId));
                  });
}

IMConversationPtr IMContactService::contactSystemConversation() {
    return m_kit.conversationService().adopt(kContactSystemId, IMConversationType::ContactSystem);
}

namespace {

IMMessagePtr requestMessage(const QJsonObject &request) {
    auto m = std::make_shared<IMMessage>();
    // The id is built from the request's own, so "7" is "request-7" each time it arrives.
    // readRequest() relies on this to recognise a request it already shows.
    m->messageId = QStringLiteral("request-") + request.value(QStringLiteral("id")).toString();
    m->author = IMPerson(request.value(QStringLiteral("from")).toObject().value(QStringLiteral("id")).toString());
    m->body.type = IMBodyType::ContactSystem;
    m->body.text = request.value(QStringLiteral("intro")).toString();
    m->body.status = request.value(QStringLiteral("status")).toInt();
    // JSON numbers are doubles, which hold whole numbers exactly up to 2^53.
    m->time = qint64(request.value(QStringLiteral("time")).toDouble());
    return m;
}

} // namespace

// Replaces the whole conversation and keeps the order in which the service lists the requests.
void IMContactService::readRequests(const QJsonArray &requests) {
    QList<IMMessagePtr> messages;
    for (const QJsonValue &v : requests) {
        const QJsonObject r = v.toObject();
        setCachedProfile(itemFrom(r.value(QStringLiteral("from")).toObject()));
        messages << requestMessage(r);
    }
    contactSystemConversation()->resetMessages(messages);
}

// Returns the message only when the request is new, and null when it updated one already shown.
IMMessagePtr IMContactService::readRequest(const QJsonObject &request) {
    setCachedProfile(itemFrom(request.value(QStringLiteral("from")).toObject()));
    IMConversationPtr c = contactSystemConversation();
    IMMessagePtr incoming = requestMessage(request);
    if (IMMessagePtr existing = c->messageWithId(incoming->messageId)) {
        *existing = *incoming;
        // The message is overwritten in place, so others holding it see the new status. That copy
        // also replaced its conversation id with the one from requestMessage(), which sets none,
        // so it is put back.
        existing->conversationId = c->conversationId();
        c->updateMessage(existing);
        return nullptr;
    }
    // Newest first, as the service lists them.
    QList<IMMessagePtr> all = c->fetchedObjects();
    all.prepend(incoming);
    c->resetMessages(all);
    return incoming;
}

// The service answers with the request in its new state, and readRequest() updates the shown
// message from it. An error leaves the conversation alone.
void IMContactService::answerRequest(const IMPerson &person, bool accept, const QString &message,
                                     IMCompletion completion) {
    m_kit.request(QStringLiteral("contacts.answer"),
                  {{QStringLiteral("person"), person.personId},
                   {QStringLiteral("accept"), accept},
                   {QStringLiteral("message"), message}},
                  [this, completion](const QJsonObject &r, const rx::Error &e) {
                      if (e.code == 0)
                          readRequest(r.value(QStringLiteral("request")).toObject());
                      if (completion)
                          completion(e);
                  });
}

void IMContactService::fetchBlackList(std::function<void(const rx::Error &, const QList<IMPerson> &)> completion) {
    m_kit.request(QStringLiteral("blacklist.list"), {}, [this, completion](const QJsonObject &r, const rx::Error &e) {
        QList<IMPerson> persons;
        if (e.code == 0) {
            // Emptied only once a good answer is there; after an error the known black list stays
            // and the caller gets an empty list with the error.
            m_black.clear();
            for (const QJsonValue &v : r.value(QStringLiteral("persons")).toArray()) {
                const IMProfileItem item = itemFrom(v.toObject());
                setCachedProfile(item);
                m_black.insert(item.personId);
                persons << IMPerson(item.personId);
            }
            save();
        }
        if (completion)
            completion(e, persons);
    });
}

void IMContactService::addBlackContact(const QString &personId, IMCompletion completion) {
    m_kit.requestThen(
        QStringLiteral("blacklist.add"), {{QStringLiteral("person"), personId}},
        [this, personId] {
            // The set changes in this later step, not when the request is made. The friend list is
            // not touched by it.
            m_black.insert(personId);
            save();
        },
        std::move(completion));
}

void IMContactService::removeBlackContact(const QString &personId, IMCompletion completion) {
    m_kit.requestThen(
        QStringLiteral("blacklist.remove"), {{QStringLiteral("person"), personId}},
        [this, personId] {
            m_black.remove(personId);
            save();
        },
        std::move(completion));
}

void IMContactService::setRemark(const QString &personId, const QString &remark, IMCompletion completion) {
    m_kit.requestThen(
        QStringLiteral("remark.set"), {{QStringLiteral("person"), personId}, {QStringLiteral("remark"), remark}},
        [this, personId, remark] {
            m_remarks.insert(personId, remark);
            // The remark is the sorting name, so a friend with the nick "Zoe" and the new remark
            // "Amy" moves from Z to A. An empty remark counts as none and brings the nick back.
            rebuildLists();
            save();
        },
        std::move(completion));
}

void IMContactService::readFriends(const QJsonArray &friends) {
    QStringList ids;
    // Cleared because only remarks that are not empty are inserted below; otherwise one removed on
    // the server would live on here.
    m_remarks.clear();
    for (const QJsonValue &v : friends) {
        const QJsonObject f = v.toObject();
        const IMProfileItem item = itemFrom(f);
        if (item.personId.isEmpty())
            continue;
        setCachedProfile(item);
        ids << item.personId;
        const QString remark = f.value(QStringLiteral("remark")).toString();
        if (!remark.isEmpty())
            m_remarks.insert(item.personId, remark);
        // Only persons in this answer are touched; the online state of others stays as it was.
        if (f.value(QStringLiteral("online")).toBool())
            m_online.insert(item.personId);
        else
            m_online.remove(item.personId);
    }
    // Comes last, as it rebuilds the lists from the names gathered above and saves the profiles
    // along with the friends.
    setFriends(ids);
}

// Held in memory only; save() does not write it.
void IMContactService::setOnline(const QString &personId, bool online) {
    if (online)
        m_online.insert(personId);
    else
        m_online.remove(personId);
}

// The three requests stand alone: if one fails, the part it would have replaced is kept and the
// others still take effect.
void IMContactService::refresh() {
    m_kit.request(QStringLiteral("contacts.list"), {}, [this](const QJsonObject &r, const rx::Error &e) {
        if (e.code == 0)
            readFriends(r.value(QStringLiteral("friends")).toArray());
    });
    m_kit.request(QStringLiteral("contacts.requests"), {}, [this](const QJsonObject &r, const rx::Error &e) {
        if (e.code == 0)
            readRequests(r.value(QStringLiteral("requests")).toArray());
    });
    fetchBlackList(nullptr);
}

// Writes the three lists whole each time. Remarks travel inside the friend entries, so one set for
// somebody who is not a friend is not stored. Profiles are taken from m_profiles rather than
// cachedProfile(), which keeps the true nick on disk.
void IMContactService::save() {
    QJsonArray friends, profiles, black;
    for (const QString &id : std::as_const(m_friends))
        friends.append(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("remark"), m_remarks.value(id)}});
    for (const IMProfileItem &p : std::as_const(m_profiles))
        profiles.append(QJsonObject{{QStringLiteral("id"), p.personId},
                                    {QStringLiteral("nick"), p.displayName},
                                    {QStringLiteral("avatar"), p.avatarUrl},
                                    {QStringLiteral("time"), m_profileTimes.value(p.personId)}});
    for (const QString &id : std::as_const(m_black))
        black.append(id);
    IMStore &store = m_kit.store();
    store.setValue(QStringLiteral("friends"), friends);
    store.setValue(QStringLiteral("profiles"), profiles);
    store.setValue(QStringLiteral("blacklist"), black);
}

// Adds to the profiles, black list and remarks already in memory and replaces only the friends, so
// a change of person needs clear() first.
void IMContactService::restore() {
    IMStore &store = m_kit.store();
    for (const QJsonValue &v : store.value(QStringLiteral("profiles")).toArray()) {
        const QJsonObject o = v.toObject();
        IMProfileItem item;
        item.personId = o.value(QStringLiteral("id")).toString();
        item.displayName = o.value(QStringLiteral("nick")).toString();
        item.avatarUrl = o.value(QStringLiteral("avatar")).toString();
        if (item.personId.isEmpty())
            continue;
        // Inserted directly, because setCachedProfile() would stamp an old profile with the
        // present time and make it look fresh to getProfile().
        m_profiles.insert(item.personId, item);
        m_profileTimes.insert(item.personId, qint64(o.value(QStringLiteral("time")).toDouble()));
    }
    for (const QJsonValue &v : store.value(QStringLiteral("blacklist")).toArray())
        m_black.insert(v.toString());
    QStringList ids;
    for (const QJsonValue &v : store.value(QStringLiteral("friends")).toArray()) {
        const QJsonObject o = v.toObject();
        ids << o.value(QStringLiteral("id")).toString();
        if (!o.value(QStringLiteral("remark")).toString().isEmpty())
            m_remarks.insert(ids.last(), o.value(QStringLiteral("remark")).toString());
    }
    // Set without setFriends(), which would write back what has just been read.
    m_friends = ids;
    rebuildLists();
}

// Empties the memory only; the store keeps its copy for a later restore(). Lists still held by
// callers are rebuilt to empty and stay connected, so they fill again with the next friends.
void IMContactService::clear() {
    m_friends.clear();
    m_remarks.clear();
    m_online.clear();
    m_black.clear();
    m_profiles.clear();
    m_profileTimes.clear();
    rebuildLists();
}

} // namespace kits
