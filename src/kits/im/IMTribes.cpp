/*
 * Keeps the signed-in person's tribes and their member lists in step with the service, and handles
 * tribe notices, notification settings and the feedback conversation. Requests go out through the
 * kit, and local state follows from their answers or from pushed events, which handleEvent applies
 * before it tells the listeners. The tribe list is written to the store as it changes and
 * restore() reads it back; member lists and settings stay in memory and have to be asked for
 * again. Notices become messages of one system conversation, with the ids of those already seen
 * kept in the store.
 */
#include "kits/im/IMKit.h"

#include "kits/im/IMStore.h"
#include "platform/foundation/Settings.h"

#include <QJsonArray>

namespace kits {

namespace {

// One fixed id, so that listed, pushed and cleared notices all meet in the same conversation.
const QString kTribeSystemId = QStringLiteral("tribesystem");

QList<IMTribeMember> membersFrom(const QJsonArray &array) {
    QList<IMTribeMember> out;
    for (const QJsonValue &v : array)
        out << IMTribeMember::fromJson(v.toObject());
    return out;
}

// Builds the message id from the notice id, so the same notice gives the same message id each
// time; readNotice and the seen list depend on that. Notice "7" becomes message "notice-7", while
// info keeps the bare "7" for processSystemMessage to send back.
IMMessagePtr noticeMessage(const QJsonObject &notice) {
    auto m = std::make_shared<IMMessage>();
    const QString id = notice.value(QStringLiteral("id")).toString();
    m->messageId = QStringLiteral("notice-") + id;
    m->author = IMPerson(notice.value(QStringLiteral("sender")).toString());
    // JSON numbers are read as doubles, which hold whole numbers exactly up to 2^53.
    m->time = qint64(notice.value(QStringLiteral("time")).toDouble());
    m->body.type = IMBodyType::TribeSystem;
    m->body.text = notice.value(QStringLiteral("description")).toString();
    m->body.status = notice.value(QStringLiteral("status")).toInt();
    m->body.info = {{QStringLiteral("tribeName"), notice.value(QStringLiteral("tribeName")).toString()},
                    {QStringLiteral("status"), m->body.status},
                    {QStringLiteral("tribeId"), notice.value(QStringLiteral("tribeId")).toString()},
                    {QStringLiteral("noticeId"), id}};
    return m;
}

// The notice status that asks for attention: readNotices counts it as unread until seen, and
// readNotice hands back new notices only when they have it.
constexpr int kInvitationWaiting = 3;
const QString kNoticesSeenKey = QStringLiteral("tribeNoticesSeen");

} // namespace

// Gives a copy, so a change to the result takes effect only once it is passed to setTribe.
std::optional<IMTribe> IMTribeService::tribeById(const QString &tribeId) const {
    for (const IMTribe &t : m_tribes)
        if (t.tribeId == tribeId)
            return t;
    return std::nullopt;
}

// An empty answer means either that the person is not in the tribe or that its members have not
// been fetched yet; m_members.contains() tells the two apart.
std::optional<IMTribeMember> IMTribeService::memberRecord(const IMPerson &person, const QString &tribeId) const {
    for (const IMTribeMember &m : m_members.value(tribeId))
        if (m.person == person)
            return m;
    return std::nullopt;
}

// Replaces a tribe in place, so the list keeps its order, and appends one it does not know.
// Callers that only mean to refresh a tribe have to check tribeById first, or a tribe the person
// is not in would join the list.
void IMTribeService::setTribe(const IMTribe &tribe) {
    for (IMTribe &t : m_tribes)
        if (t.tribeId == tribe.tribeId) {
            t = tribe;
            save();
            return;
        }
    m_tribes.append(tribe);
    save();
}

// Does no harm when the tribe is already gone, so quitting and the later event about it can both
// come here.
void IMTribeService::dropTribe(const QString &tribeId) {
    m_tribes.removeIf([&](const IMTribe &t) { return t.tribeId == tribeId; });
    m_members.remove(tribeId);
    save();
}

void IMTribeService::fire(IMTribeEvent event, const QVariantMap &info) {
    m_events[int(event)].call(info);
}

// The answer is the whole truth: a tribe missing from it leaves the list. Member lists already
// fetched are not touched.
void IMTribeService::readTribes(const QJsonArray &tribes) {
    m_tribes.clear();
    for (const QJsonValue &v : tribes)
        m_tribes << IMTribe::fromJson(v.toObject());
    save();
}

// After an error the old list stays in place and is still what tribeById searches, but the
// completion gets an empty list along with the error.
void IMTribeService::requestAllTribes(TribesAnswer completion) {
    m_kit.request(QStringLiteral("tribes.list"), {}, [this, completion](const QJsonObject &r, const rx::Error &e) {
        if (e.code == 0)
            readTribes(r.value(QStringLiteral("tribes")).toArray());
        if (completion)
            completion(e, e.code == 0 ? m_tribes : QList<IMTribe>());
    });
}

void IMTribeService::requestTribe(const QString &tribeId, TribeAnswer completion) {
    m_kit.request(QStringLiteral("tribe.get"), {{QStringLiteral("tribe"), tribeId}},
                  [this, completion](const QJsonObject &r, const rx::Error &e) {
                      IMTribe tribe;
                      if (e.code == 0) {
                          tribe = IMTribe::fromJson(r.value(QStringLiteral("tribe")).toObject());
                          // Looking up a tribe must not make the person appear to belong to it, so
                          // only one already in the list is updated. The completion gets the tribe
                          // in both cases, and a default one after an error.
                          if (tribeById(tribe.tribeId))
                              setTribe(tribe);
                      }
                      if (completion)
                          completion(e, tribe);
                  });
}

// One answer feeds three places: the member list, the profile cache and the tribe's member count.
void IMTribeService::requestMembers(const QString &tribeId, MembersAnswer completion) {
    m_kit.request(QStringLiteral("tribe.members"), {{QStringLiteral("tribe"), tribeId}},
                  [this, tribeId, completion](const QJsonObject &r, const rx::Error &e) {
                      QList<IMTribeMember> members;
                      if (e.code == 0) {
                          const QJsonArray array = r.value(QStringLiteral("members")).toArray();
                          members = membersFrom(array);
                          for (const QJsonValue &v : array) {
                              const QJsonObject o = v.toObject();
                              IMProfileItem item;
                              item.personId = o.value(QStringLiteral("id")).toString();
                              item.displayName = o.value(QStringLiteral("nick")).toString();
                              item.avatarUrl = IMKit::pictureUrl(o.value(QStringLiteral("avatar")).toString());
                              // An entry here fills in only id, name and picture, so it serves
                              // when nothing is cached and does not overwrite a profile obtained
                              // elsewhere.
                              if (!m_kit.contactService().cachedProfile(item.personId))
                                  m_kit.contactService().setCachedProfile(item);
                          }
                          m_members.insert(tribeId, members);
                          // The count comes from the list just received and corrects any drift
                          // from counting single events. A tribe outside the person's list is not
                          // added for it.
                          if (auto t = tribeById(tribeId)) {
                              t->memberCount = int(members.size());
                              setTribe(*t);
                          }
                      }
                      if (completion)
                          completion(e, members);
                  });
}

// Only the id of the given tribe is used; what gets stored is the tribe in the answer. A
// "tribe.joined" event for the same tribe then replaces that entry and makes no second one.
void IMTribeService::join(const IMTribe &tribe, IMCompletion completion) {
    m_kit.request(QStringLiteral("tribe.join"), {{QStringLiteral("tribe"), tribe.tribeId}},
                  [this, completion](const QJsonObject &r, const rx::Error &e) {
                      if (e.code == 0)
                          setTribe(IMTribe::fromJson(r.value(QStringLiteral("tribe")).toObject()));
                      if (completion)
                          completion(e);
                  });
}

// dropTribe is handed over as a step and not called here, so the tribe stays listed while the
// request is under way.
void IMTribeService::quit(const QString &tribeId, IMCompletion completion) {
    m_kit.requestThen(
        QStringLiteral("tribe.quit"), {{QStringLiteral("tribe"), tribeId}}, [this, tribeId] { dropTribe(tribeId); },
        std::move(completion));
}

void IMTribeService::dissolve(const QString &tribeId, IMCompletion completion) {
    m_kit.requestThen(
        QStringLiteral("tribe.dissolve"), {{QStringLiteral("tribe"), tribeId}}, [this, tribeId] { dropTribe(tribeId); },
        std::move(completion));
}

// Stores the tribe as the service describes it, since its id is known only from the answer. After
// an error the completion gets a default tribe and nothing is stored.
void IMTribeService::create(const IMTribeDescription &description, TribeAnswer completion) {
    m_kit.request(QStringLiteral("tribe.create"),
                  {{QStringLiteral("name"), description.name},
                   {QStringLiteral("notice"), description.notice},
                   {QStringLiteral("type"), description.type},
                   {QStringLiteral("members"), QJsonArray::fromStringList(description.members)}},
                  [this, completion](const QJsonObject &r, const rx::Error &e) {
                      IMTribe tribe;
                      if (e.code == 0) {
                          tribe = IMTribe::fromJson(r.value(QStringLiteral("tribe")).toObject());
                          setTribe(tribe);
                      }
                      if (completion)
                          completion(e, tribe);
                  });
}

// An absent value is left out of the request, while an empty string is sent: a notice of "" asks
// for an empty notice, nullopt leaves it alone.
void IMTribeService::modify(const QString &tribeId, const std::optional<QString> &name,
                            const std::optional<QString> &notice, IMCompletion completion) {
    QJsonObject args{{QStringLiteral("tribe"), tribeId}};
    if (name)
        args.insert(QStringLiteral("name"), *name);
    if (notice)
        args.insert(QStringLiteral("notice"), *notice);
    // No local step goes with the request: the stored name and notice change when handleEvent gets
    // "tribe.updated".
    m_kit.requestThen(QStringLiteral("tribe.modify"), args, nullptr, std::move(completion));
}

// Has no effect on the choice of member: the request carries only the tribe and the nickname, and
// the member to update is the one named in the answer.
void IMTribeService::modifyNickname(const QString &nickname, const IMTribeMember &member, const QString &tribeId,
                                    std::function<void(const rx::Error &, const IMTribeMember &)> completion) {
    Q_UNUSED(member);
    m_kit.request(QStringLiteral("tribe.nickname"),
                  {{QStringLiteral("tribe"), tribeId}, {QStringLiteral("nickname"), nickname}},
                  [this, tribeId, completion](const QJsonObject &r, const rx::Error &e) {
                      IMTribeMember updated;
                      if (e.code == 0) {
                          updated = IMTribeMember::fromJson(r.value(QStringLiteral("member")).toObject());
                          QList<IMTribeMember> &members = m_members[tribeId];
                          bool found = false;
                          for (IMTribeMember &m : members)
                              if (m.person == updated.person) {
                                  m = updated;
                                  found = true;
                              }
                          // A member not yet in the list is added, so memberRecord finds the new
                          // nickname afterwards.
                          if (!found)
                              members << updated;
                      }
                      if (completion)
                          completion(e, updated);
                  });
}

// Leaves the member list alone; the removal happens when "tribe.expelled" reaches handleEvent. The
// completion gets the person named in the answer, not the argument.
void IMTribeService::expel(const QString &tribeId, const IMPerson &person,
                           std::function<void(const rx::Error &, const IMPerson &)> completion) {
    m_kit.request(QStringLiteral("tribe.expel"),
                  {{QStringLiteral("tribe"), tribeId}, {QStringLiteral("person"), person.personId}},
                  [completion](const QJsonObject &r, const rx::Error &e) {
                      if (completion)
                          completion(e, IMPerson(r.value(QStringLiteral("person")).toString()));
                  });
}

// The cached role changes with the "tribe.role" event, not here; the completion reports the person
// and role from the answer.
void IMTribeService::setRole(const QString &tribeId, const IMPerson &person, int role,
                             std::function<void(const rx::Error &, const IMPerson &, int)> completion) {
    m_kit.request(QStringLiteral("tribe.role"),
                  {{QStringLiteral("tribe"), tribeId},
                   {QStringLiteral("person"), person.personId},
                   {QStringLiteral("role"), role}},
                  [completion](const QJsonObject &r, const rx::Error &e) {
                      if (completion)
                          completion(e, IMPerson(r.value(QStringLiteral("person")).toString()),
                                     r.value(QStringLiteral("role")).toInt());
                  });
}

// The two directions differ in shape: the request lists plain ids, the answer lists objects with
// an "id". Nobody becomes a member here; that waits for "tribe.joined".
void IMTribeService::invite(const QString &tribeId, const QList<IMPerson> &persons,
                            std::function<void(const rx::Error &, const QList<IMPerson> &)> completion) {
    QJsonArray ids;
    for (const IMPerson &p : persons)
        ids.append(p.personId);
    m_kit.request(QStringLiteral("tribe.invite"),
                  {{QStringLiteral("tribe"), tribeId}, {QStringLiteral("persons"), ids}},
                  [completion](const QJsonObject &r, const rx::Error &e) {
                      QList<IMPerson> invited;
                      for (const QJsonValue &v : r.value(QStringLiteral("persons")).toArray())
                          invited << IMPerson(v.toObject().value(QStringLiteral("id")).toString());
                      if (completion)
                          completion(e, invited);
                  });
}

// Applies one pushed event. Each branch changes the lists first and fires last, so a listener that
// looks up the tribe sees the new state. Names not handled here are ignored.
void IMTribeService::handleEvent(const QString &name, const QJsonObject &event) {
    const QString tribeId = event.value(QStringLiteral("tribeId")).toString();
    const QString person = event.value(QStringLiteral("person")).toString();
    // Without the empty check, an event with no person would count as the user's own whenever me()
    // is empty too.
    const bool me = !person.isEmpty() && person == m_kit.me();
    // A copy from before the change. When the user leaves a tribe, dropTribe removes it, yet info
    // can still carry its type.
    const std::optional<IMTribe> known = tribeById(tribeId);
    QVariantMap info{{QStringLiteral("tribeId"), tribeId}, {QStringLiteral("person"), person}};
    if (known)
        info.insert(QStringLiteral("tribeType"), known->type);
    // Reads the tribe afresh and lowers its count by one, whether or not the person was in the
    // fetched list. The floor keeps a count of 0 from turning into -1.
    auto dropMember = [&] {
        m_members[tribeId].removeIf([&](const IMTribeMember &m) { return m.person.personId == person; });
        if (auto t = tribeById(tribeId)) {
            t->memberCount = std::max(0, t->memberCount - 1);
            setTribe(*t);
        }
    };
    if (name == QLatin1String("tribe.joined")) {
        const IMTribe tribe = IMTribe::fromJson(event.value(QStringLiteral("tribe")).toObject());
        // Overwrites the type taken from the known tribe, and supplies it when the user has just
        // joined and no tribe was known.
        info.insert(QStringLiteral("tribeType"), tribe.type);
        if (me) {
            setTribe(tribe);
        } else {
            // Somebody else's joining may refresh a tribe but not add one to the user's own list.
            if (known)
                setTribe(tribe);
            // Only a list already held is extended, since starting one here would make a single
            // newcomer look like the whole membership. The lookup keeps a repeated event from
            // adding the person twice.
            if (m_members.contains(tribeId) && !memberRecord(IMPerson(person), tribeId))
                m_members[tribeId] << IMTribeMember{IMPerson(person), QString(), 3};
        }
        fire(IMTribeEvent::MemberJoined, info);
    } else if (name == QLatin1String("tribe.left") || name == QLatin1String("tribe.expelled")) {
        // Leaving and being expelled have the same effect on the lists: the whole tribe goes if it
        // is the user, one member otherwise. Only the event fired differs.
        if (me)
            dropTribe(tribeId);
        else
            dropMember();
        fire(name == QLatin1String("tribe.left") ? IMTribeEvent::MemberLeft : IMTribeEvent::MemberExpelled, info);
    } else if (name == QLatin1String("tribe.dissolved")) {
        dropTribe(tribeId);
        fire(IMTribeEvent::Dissolved, info);
    } else if (name == QLatin1String("tribe.updated")) {
        IMTribe tribe = known.value_or(IMTribe{tribeId, {}, {}, 0, 0});
        // Presence is tested, not content, so a name or notice the event leaves out keeps its old
        // value and an emptied one is taken over.
        if (event.contains(QStringLiteral("name"))) {
            tribe.name = event.value(QStringLiteral("name")).toString();
            info.insert(QStringLiteral("tribeName"), tribe.name);
        }
        if (event.contains(QStringLiteral("notice"))) {
            tribe.notice = event.value(QStringLiteral("notice")).toString();
            info.insert(QStringLiteral("tribeNotice"), tribe.notice);
        }
        if (known)
            setTribe(tribe);
        fire(IMTribeEvent::InfoUpdated, info);
    } else if (name == QLatin1String("tribe.role")) {
        const int role = event.value(QStringLiteral("role")).toInt();
        // If the person is not in the list nothing changes here, but the event below still goes
        // out.
        for (IMTribeMember &m : m_members[tribeId])
            if (m.person.personId == person)
                m.role = role;
        info.insert(QStringLiteral("role"), role);
        fire(IMTribeEvent::RoleChanged, info);
    }
}

IMConversationPtr IMTribeService::tribeSystemConversation() {
    return m_kit.conversationService().adopt(kTribeSystemId, IMConversationType::TribeSystem);
}

// Adds the message ids, prefix included, to the list in the store and skips those already there.
// Nothing is cached in memory; readNotices reads the same key.
void IMTribeService::noticesSeen(const QList<IMMessagePtr> &notices) {
    QJsonArray seen = m_kit.store().value(kNoticesSeenKey).toArray();
    for (const IMMessagePtr &m : notices)
        if (!seen.contains(m->messageId))
            seen.append(m->messageId);
    m_kit.store().setValue(kNoticesSeenKey, seen);
}

// Takes a full listing and replaces the system conversation with it. If 7 and 8 have status 3, 9
// has status 1, and "notice-5" and "notice-7" were seen, then only 8 counts as unread and the seen
// list shrinks to "notice-7", because 5 is no longer listed.
void IMTribeService::readNotices(const QJsonArray &notices) {
    const QJsonArray seen = m_kit.store().value(kNoticesSeenKey).toArray();
    QList<IMMessagePtr> messages;
    int waiting = 0;
    for (const QJsonValue &v : notices) {
        messages << noticeMessage(v.toObject());
        if (messages.last()->body.status == kInvitationWaiting && !seen.contains(messages.last()->messageId))
            ++waiting;
    }
    // Only notices the service still lists need remembering.
    QJsonArray kept;
    for (const IMMessagePtr &m : messages)
        if (seen.contains(m->messageId))
            kept.append(m->messageId);
    m_kit.store().setValue(kNoticesSeenKey, kept);
    IMConversationPtr c = tribeSystemConversation();
    c->setUnreadFromService(waiting);
    c->resetMessages(messages);
}

// Takes in one notice and returns it only if it is both new and waiting for an answer. Null
// therefore means that there is nothing to announce, not that the notice was refused.
IMMessagePtr IMTribeService::readNotice(const QJsonObject &notice) {
    IMConversationPtr c = tribeSystemConversation();
    IMMessagePtr incoming = noticeMessage(notice);
    if (IMMessagePtr existing = c->messageWithId(incoming->messageId)) {
        // Only the body changes, so the existing message keeps its author and time, and others who
        // hold the pointer see the new status.
        existing->body = incoming->body;
        c->updateMessage(existing);
        return nullptr;
    }
    c->insertMessage(incoming, true);
    return incoming->body.status == kInvitationWaiting ? incoming : nullptr;
}

// Sends the bare notice id from info, not the message id with its prefix. The answer holds the
// notice in its new state, and readNotice puts that into the message already shown; its return
// value is not needed here.
void IMTribeService::processSystemMessage(const IMMessageBody &body, int status, IMCompletion completion) {
    m_kit.request(QStringLiteral("notices.process"),
                  {{QStringLiteral("notice"), body.info.value(QStringLiteral("noticeId")).toString()},
                   {QStringLiteral("status"), status}},
                  [this, completion](const QJsonObject &r, const rx::Error &e) {
                      if (e.code == 0)
                          readNotice(r.value(QStringLiteral("notice")).toObject());
                      if (completion)
                          completion(e);
                  });
}

// Empties the conversation and its unread count together. The seen ids stay in the store until the
// next readNotices drops those no longer listed.
void IMTribeService::clearSystemMessages(IMCompletion completion) {
    m_kit.requestThen(
        QStringLiteral("notices.clear"), {},
        [this] {
            IMConversationPtr c = tribeSystemConversation();
            c->resetMessages({});
            c->setUnreadFromService(0);
        },
        std::move(completion));
}

// Three requests that do not wait for each other, so their answers may arrive in any order. One
// that fails leaves its part as it was.
void IMTribeService::refresh() {
    requestAllTribes(nullptr);
    m_kit.request(QStringLiteral("notices.list"), {}, [this](const QJsonObject &r, const rx::Error &e) {
        if (e.code == 0)
            readNotices(r.value(QStringLiteral("notices")).toArray());
    });
    m_kit.request(QStringLiteral("settings.get"), {}, [this](const QJsonObject &r, const rx::Error &e) {
        if (e.code == 0)
            m_kit.settingService().read(r);
    });
}

// Writes the whole list each time under one key, so the stored copy needs no merging. Member lists
// are not included. as_const keeps the loop from detaching the shared list.
void IMTribeService::save() {
    QJsonArray tribes;
    for (const IMTribe &t : std::as_const(m_tribes))
        tribes.append(t.toJson());
    m_kit.store().setValue(QStringLiteral("tribes"), tribes);
}

// Brings back the last saved list, for use before the service has answered. A store without the
// key gives an empty list.
void IMTribeService::restore() {
    m_tribes.clear();
    for (const QJsonValue &v : m_kit.store().value(QStringLiteral("tribes")).toArray())
        m_tribes << IMTribe::fromJson(v.toObject());
}

// Forgets what is in memory and does not call save(), so the stored tribes survive and restore()
// can bring them back.
void IMTribeService::clear() {
    m_tribes.clear();
    m_members.clear();
}

// IMSettingService

void IMSettingService::read(const QJsonObject &settings) {
    // The answer replaces all three maps, so an entry that it no longer mentions does not linger.
    m_push.clear();
    m_receive.clear();
    m_at.clear();
    const QJsonObject push = settings.value(QStringLiteral("personPush")).toObject();
    for (auto it = push.begin(); it != push.end(); ++it)
        m_push.insert(it.key(), it.value().toBool());
    const QJsonObject tribes = settings.value(QStringLiteral("tribes")).toObject();
    for (auto it = tribes.begin(); it != tribes.end(); ++it) {
        const QJsonObject t = it.value().toObject();
        // A missing field gets its default: {"at": false} alone is read as receive 2 and at false.
        m_receive.insert(it.key(), t.value(QStringLiteral("receive")).toInt(2));
        m_at.insert(it.key(), t.value(QStringLiteral("at")).toBool(true));
    }
}

// Shares its request name with setTribeAtFlag, and each sends only its own field. The map is
// written in the step handed to requestThen, not before the request.
void IMSettingService::setTribeReceiveSetting(const QString &tribeId, int setting, IMCompletion completion) {
    m_kit.requestThen(
        QStringLiteral("settings.tribe"), {{QStringLiteral("tribe"), tribeId}, {QStringLiteral("receive"), setting}},
        [this, tribeId, setting] { m_receive.insert(tribeId, setting); }, std::move(completion));
}

void IMSettingService::setTribeAtFlag(const QString &tribeId, bool on, IMCompletion completion) {
    m_kit.requestThen(
        QStringLiteral("settings.tribe"), {{QStringLiteral("tribe"), tribeId}, {QStringLiteral("at"), on}},
        [this, tribeId, on] { m_at.insert(tribeId, on); }, std::move(completion));
}

// Keyed by person, unlike the two tribe settings above, and held in the same map that read() fills
// from "personPush".
void IMSettingService::setPersonPush(const QString &personId, bool on, IMCompletion completion) {
    m_kit.requestThen(
        QStringLiteral("settings.personPush"), {{QStringLiteral("person"), personId}, {QStringLiteral("on"), on}},
        [this, personId, on] { m_push.insert(personId, on); }, std::move(completion));
}

void IMSettingService::clear() {
    m_receive.clear();
    m_at.clear();
    m_push.clear();
}

// IMFeedbackService

QString IMFeedbackService::deskPersonId() const {
    // Looked up at each call, so a changed setting counts from the next call on; the second
    // argument serves when none is set.
    return platform::Settings::instance().value(QStringLiteral("messaging/feedbackPerson"),
                                                QStringLiteral("yunduofankui"));
}

void IMFeedbackService::makeFeedbackConversation(
    std::function<void(const IMConversationPtr &, const rx::Error &)> completion) {
    // The refusal goes through later() just as the success below does, so callers get both answers
    // in the same way.
    if (!m_kit.isSignedIn()) {
        m_kit.later([completion] {
            if (completion)
                completion(nullptr, imError(kIMErrorNotSignedIn, QStringLiteral("not signed in")));
        });
        return;
    }
    // The id is the prefix "p2p:" and the desk's person id; getUnreadCount has to build it
    // identically to find this conversation.
    IMConversationPtr c =
        m_kit.conversationService().adopt(QStringLiteral("p2p:") + deskPersonId(), IMConversationType::Feedback);
    m_kit.later([completion, c] {
        if (completion)
            completion(c, rx::Error{});
    });
}

// Looks for the conversation without adopting one, and reports 0 when there is none. The count is
// taken now, so a message that arrives before the completion runs is not in it.
void IMFeedbackService::getUnreadCount(std::function<void(int)> completion) {
    IMConversationPtr c = m_kit.conversationService().fetchConversation(QStringLiteral("p2p:") + deskPersonId());
    const int count = c ? c->unreadCount() : 0;
    m_kit.later([completion, count] {
        if (completion)
            completion(count);
    });
}

// Does nothing while no handler is set; the application state is passed on unchanged.
void IMFeedbackService::deskSpoke(int applicationState) {
    if (m_handler)
        m_handler(false, applicationState);
}

} // namespace kits
