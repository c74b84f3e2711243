/*
 * Keeps chat conversations and their messages in step between memory, the kit's store, the service
 * and whoever listens. A change to a single message reaches the loaded list and the store before
 * the message callbacks run; a summary change runs its callbacks first, then saves the
 * conversation, recounts the total unread and tells the list handlers. A sent message is inserted
 * under a local id, transmitted, and renamed to the service's id once the answer comes.
 * Conversations can outlive the kit, so many methods test m_kitLife before they use m_kit. Read
 * marks stay in the store until the service confirms them.
 */
#include "kits/im/IMKit.h"

#include "kits/im/IMStore.h"
#include "platform/foundation/Clock.h"

#include <QJsonArray>

#include <algorithm>

namespace kits {

namespace {

qint64 conversationNowMs() {
    return platform::Clock::current().currentDateTime().toMSecsSinceEpoch();
}

// Messages sent from here but not yet answered sit among the newest with ids of their
// own; this many of the newest stored ones surely hold the newest of the service.
constexpr int kNewestStoredToScan = 32;

// An id counts as the service's when the whole of it parses as a 64-bit decimal number: "1042"
// does, "x42" and an empty id do not. earliestServiceId() relies on local ids failing this test.
bool serviceId(const QString &id) {
    bool ok = false;
    id.toLongLong(&ok);
    return ok;
}

// Where a conversation sends: {"kind", "target"}; empty for conversations that take
// no messages.
QJsonObject address(const IMConversation &c, IMKit &kit) {
    // Callers take an empty object to mean that nothing can be sent, so a new conversation type
    // sends nothing until it gets a case here. The kit must still be alive when this runs.
    switch (c.type()) {
    case IMConversationType::P2P:
        return {{QStringLiteral("kind"), QStringLiteral("p2p")}, {QStringLiteral("target"), c.person().personId}};
    case IMConversationType::Feedback:
        return {{QStringLiteral("kind"), QStringLiteral("p2p")},
                {QStringLiteral("target"), kit.feedbackService().deskPersonId()}};
    case IMConversationType::Tribe:
        return {{QStringLiteral("kind"), QStringLiteral("tribe")}, {QStringLiteral("target"), c.tribe().tribeId}};
    default:
        return {};
    }
}

} // namespace

// IMConversation

IMConversation::IMConversation(IMKit &kit, const QString &id, IMConversationType type)
    : m_kit(kit), m_kitLife(kit.life()), m_id(id), m_type(type) {
    // The prefix of the id, not the type, decides which field is filled: "p2p:ann" gives the
    // person "ann", "tribe:77" the tribe id "77". Other ids leave both unset, and restore() may
    // replace either later.
    if (id.startsWith(QLatin1String("p2p:")))
        m_person = IMPerson(id.mid(4));
    else if (id.startsWith(QLatin1String("tribe:")))
        m_tribeId = id.mid(6);
}

// Without a live kit or a known tribe the result still carries the tribe id with the rest blank,
// so address() can name the target before the tribe's details are there.
IMTribe IMConversation::tribe() const {
    if (m_kitLife.expired() || m_tribeId.isEmpty())
        return IMTribe{m_tribeId, {}, {}, 0, 0};
    if (const auto t = m_kit.tribeService().tribeById(m_tribeId))
        return *t;
    return IMTribe{m_tribeId, {}, {}, 0, 0};
}

IMMessagePtr IMConversation::messageWithId(const QString &messageId) const {
    const int i = indexOf(messageId);
    return i < 0 ? nullptr : m_messages[i];
}

// Searches only the loaded messages, one by one. A message that is in the store but has not been
// loaded gives -1 too, which is why insertMessage() also asks the store.
int IMConversation::indexOf(const QString &messageId) const {
    for (int i = 0; i < m_messages.size(); ++i)
        if (m_messages[i]->messageId == messageId)
            return i;
    return -1;
}

// Three passes let all listeners hear that a change begins before one of them hears what it is.
// The callers have already altered m_messages by then. An index of -1 stands for no place: the old
// one of an insert, the new one of a delete.
void IMConversation::changed(const IMMessagePtr &message, int oldIndex, int kind, int newIndex) {
    // A callback may set callbacks of its own: each runs from a copy.
    const auto all = m_callbacks;
    for (const Callbacks &cb : all)
        if (cb.willChangeContent)
            cb.willChangeContent();
    for (const Callbacks &cb : all)
        if (cb.objectDidChange)
            cb.objectDidChange(message, oldIndex, kind, newIndex);
    for (const Callbacks &cb : all)
        if (cb.didChangeContent)
            cb.didChangeContent();
}

// For changes that a single index cannot describe, such as a whole page put in front or the list
// being emptied.
void IMConversation::reset() {
    const auto all = m_callbacks;
    for (const Callbacks &cb : all)
        if (cb.didResetContent)
            cb.didResetContent();
}

void IMConversation::summaryChanged() {
    if (m_kitLife.expired())
        return;
    const auto all = m_callbacks;
    for (const Callbacks &cb : all)
        if (cb.summaryDidChange)
            cb.summaryDidChange();
    // The state is taken after the callbacks, so what they altered is saved with it. The recount
    // comes before listChanged(), so that list handlers already find the new total.
    m_kit.store().saveConversation(m_id, saved());
    m_kit.conversationService().recountUnread();
    m_kit.conversationService().listChanged();
}

// Returns false and changes nothing, the unread count included, when the id is already loaded or
// stored. A message delivered twice is therefore counted once.
bool IMConversation::insertMessage(const IMMessagePtr &message, bool countUnread) {
    if (m_kitLife.expired() || indexOf(message->messageId) >= 0 || m_kit.store().hasMessage(m_id, message->messageId))
        return false;
    message->conversationId = m_id;
    // A message older than what shows goes before it; the rest come in order.
    int at = int(m_messages.size());
    // Walks back from the end past strictly later times, so equal times keep their order of
    // arrival: with 10, 20, 30 loaded, a new 20 lands at index 2, behind the first 20.
    while (at > 0 && m_messages[at - 1]->time > message->time)
        --at;
    m_messages.insert(at, message);
    m_kit.store().saveMessage(m_id, message->messageId, message->time, message->toJson());
    // An older message that arrives late leaves the preview alone. An equal time replaces it, in
    // line with the insertion behind equals above.
    if (message->time >= m_latestTime) {
        m_latestTime = message->time;
        m_latestContent = message->body.summary();
    }
    if (countUnread)
        ++m_unread;
    changed(message, -1, Insert, at);
    summaryChanged();
    return true;
}

// The store is written under the current messageId, so this suits changes to a message that keeps
// its id; markSent() handles the change of id itself.
void IMConversation::updateMessage(const IMMessagePtr &message) {
    const int i = indexOf(message->messageId);
    if (i < 0 || m_kitLife.expired())
        return;
    m_kit.store().saveMessage(m_id, message->messageId, message->time, message->toJson());
    changed(message, i, Update, i);
}

// The last message is taken as the newest, so the list must come oldest first. The messages
// themselves are not written to the store here, only the summary is, and an empty list keeps the
// former latest content and time.
void IMConversation::resetMessages(const QList<IMMessagePtr> &messages) {
    m_messages = messages;
    for (const IMMessagePtr &m : messages)
        m->conversationId = m_id;
    if (!messages.isEmpty()) {
        m_latestContent = messages.last()->body.summary();
        m_latestTime = messages.last()->time;
    }
    reset();
    summaryChanged();
}

// Fills a page from the store first and asks the service only for the rest. The completion is told
// whether another pull may bring more.
void IMConversation::loadMoreMessages(int count, std::function<void(bool)> completion) {
    if (m_kitLife.expired()) {
        // The kit has ended: nothing more will come, and the page's pull must end.
        platform::dispatchMain([completion] {
            if (completion)
                completion(false);
        });
        return;
    }
    const bool stored = m_type == IMConversationType::P2P || m_type == IMConversationType::Tribe ||
                        m_type == IMConversationType::Feedback || m_type == IMConversationType::Custom;
    if (!stored || count <= 0) {
        m_kit.later([completion] {
            if (completion)
                completion(false);
        });
        return;
    }
    QList<IMMessagePtr> older;
    // The number of loaded messages is the offset from the newest stored one: with 20 loaded and a
    // count of 15, the store is asked for 15 beyond those 20. The page goes in front as it comes,
    // so it has to be oldest first.
    for (const QJsonObject &json : m_kit.store().messages(m_id, int(m_messages.size()), count))
        older << std::make_shared<IMMessage>(IMMessage::fromJson(json));
    if (!older.isEmpty()) {
        m_messages = older + m_messages;
        reset();
    }
    // If 15 were wanted and the store gave 9, the service is asked for the remaining 6.
    const int missing = count - int(older.size());
    const QJsonObject where = address(*this, m_kit);
    if (missing <= 0 || m_historyDone || where.isEmpty() || !m_kit.channel().isOpen()) {
        // A full page from the store reports more without checking that there is any. A short page
        // with the channel closed also reports more, unless the history is done or there is no
        // address, so the caller can pull again once signed in.
        const bool more = missing <= 0 || (!m_historyDone && !where.isEmpty());
        m_kit.later([completion, more] {
            if (completion)
                completion(more);
        });
        return;
    }
    // The pending request must not keep the conversation alive, so it holds a weak pointer.
    // weak_from_this() needs an object owned by a shared_ptr, which adopt() provides.
    std::weak_ptr<IMConversation> weak = weak_from_this();
    m_kit.request(QStringLiteral("messages.history"),
                  {{QStringLiteral("conversation"), where},
                   {QStringLiteral("before"), earliestServiceId()},
                   {QStringLiteral("count"), missing}},
                  [weak, completion](const QJsonObject &r, const rx::Error &e) {
                      auto self = weak.lock();
                      // A conversation dropped meanwhile still ends the caller's wait.
                      if (!self || e.code != 0) {
                          if (completion)
                              completion(false);
                          return;
                      }
                      const QString me = self->m_kit.me();
                      QList<IMMessagePtr> fetched;
                      for (const QJsonValue &v : r.value(QStringLiteral("messages")).toArray()) {
                          const QJsonObject json = v.toObject();
                          const QString id = json.value(QStringLiteral("id")).toString();
                          // The answer may overlap what was loaded while the request was under
                          // way; those messages are skipped so that none shows twice.
                          if (self->indexOf(id) >= 0)
                              continue;
                          auto m = std::make_shared<IMMessage>();
                          m->messageId = id;
                          m->conversationId = self->m_id;
                          m->author = IMPerson(json.value(QStringLiteral("sender")).toString());
                          m->body = IMMessageBody::fromJson(json.value(QStringLiteral("body")).toObject());
                          // JSON numbers are doubles, which hold milliseconds since the epoch
                          // exactly, as these lie far below 2^53.
                          m->time = qint64(json.value(QStringLiteral("time")).toDouble());
                          m->outgoing = m->author.personId == me;
                          self->m_kit.store().saveMessage(self->m_id, id, m->time, m->toJson());
                          fetched << m;
                      }
                      // An answer without "more" reads as false and ends the history: later pulls
                      // then stop at the store.
                      const bool more = r.value(QStringLiteral("more")).toBool();
                      self->m_historyDone = !more;
                      if (!fetched.isEmpty()) {
                          self->m_messages = fetched + self->m_messages;
                          self->reset();
                      }
                      if (completion)
                          completion(more);
                  });
}

// The list runs oldest first, so the first numeric id is the earliest one the service knows. Local
// ids are passed over because the service could not place them in its history.
QString IMConversation::earliestServiceId() const {
    for (const IMMessagePtr &m : m_messages)
        if (serviceId(m->messageId))
            return m->messageId;
    return QString();
}

// Takes the greatest number rather than the last entry: the ids "17", "x3", "21" give 21. The
// store is scanned as well, since the loaded list may be empty. 0 means that no service id was
// found, and sendRead() then leaves "upTo" out.
qint64 IMConversation::latestServiceId() const {
    qint64 newest = 0;
    auto consider = [&newest](const QString &id) {
        bool ok = false;
        const qint64 n = id.toLongLong(&ok);
        if (ok && n > newest)
            newest = n;
    };
    for (const IMMessagePtr &m : m_messages)
        consider(m->messageId);
    if (!m_kitLife.expired())
        for (const QJsonObject &json : m_kit.store().messages(m_id, 0, kNewestStoredToScan))
            consider(json.value(QStringLiteral("id")).toString());
    return newest;
}

// Negative counts become 0. This and setUnreadFromService() alter only the local state;
// markAsRead() is what tells the service.
void IMConversation::setUnreadCount(int count) {
    m_unread = std::max(0, count);
    summaryChanged();
}

void IMConversation::setUnreadFromService(int count) {
    m_unread = std::max(0, count);
    summaryChanged();
}

void IMConversation::setLatestContent(const QString &content) {
    m_latestContent = content;
    summaryChanged();
}

// A time above 0 is also what makes a person, tribe or feedback conversation appear in
// conversations().
void IMConversation::setLatestTime(qint64 ms) {
    m_latestTime = ms;
    summaryChanged();
}

void IMConversation::markAsRead() {
    // With nothing unread there is nothing to tell the service, so repeated calls send no further
    // read marks.
    if (m_kitLife.expired() || m_unread == 0)
        return;
    m_unread = 0;
    // Tribe notices have no address and are reported through the tribe service instead. Other
    // conversations without an address, such as custom ones, are only cleared locally.
    if (m_type == IMConversationType::TribeSystem)
        m_kit.tribeService().noticesSeen(m_messages);
    else if (!address(*this, m_kit).isEmpty())
        m_kit.conversationService().sendRead(m_id, latestServiceId());
    summaryChanged();
}

void IMConversation::markOnTop(bool onTop, IMCompletion completion) {
    if (m_kitLife.expired()) {
        platform::dispatchMain([completion] {
            if (completion)
                completion(imError(kIMErrorNotStarted, QStringLiteral("no kit")));
        });
        return;
    }
    // The moment of pinning doubles as the flag and the sort key, so the latest pin comes first.
    // As 0 means not pinned, a clock at or before the epoch still gives 1.
    m_onTop = onTop ? std::max<qint64>(1, conversationNowMs()) : 0;
    summaryChanged();
    m_kit.later([completion] {
        if (completion)
            completion(rx::Error{});
    });
}

// The latest time and the unread count are kept, so the conversation holds its place in the list
// while its preview goes blank.
void IMConversation::removeAllLocalMessages() {
    if (m_kitLife.expired())
        return;
    m_messages.clear();
    m_kit.store().removeMessages(m_id);
    m_latestContent.clear();
    m_historyDone = true; // what was cleared does not come back from the service
    reset();
    summaryChanged();
}

void IMConversation::removeLocalMessage(const QString &messageId) {
    const int i = indexOf(messageId);
    if (i < 0 || m_kitLife.expired())
        return;
    const IMMessagePtr message = m_messages.takeAt(i);
    m_kit.store().removeMessage(m_id, messageId);
    changed(message, i, Delete, -1);
    // After the removal, i equals the new size only if the last message went: of three, removing
    // index 2 leaves size 2 and renews the preview, while removing index 1 does not. The latest
    // time stays as it was.
    if (i == m_messages.size()) {
        m_latestContent = m_messages.isEmpty() ? QString() : m_messages.last()->body.summary();
        summaryChanged();
    }
}

void IMConversation::sendMessage(const IMMessageBody &body, const QVariantMap &controlParameters,
                                 std::function<void(double)> progress,
                                 std::function<void(const rx::Error &, const IMMessagePtr &)> completion) {
    Q_UNUSED(progress);
    if (m_kitLife.expired()) {
        platform::dispatchMain([completion] {
            if (completion)
                completion(imError(kIMErrorNotStarted, QStringLiteral("no kit")), nullptr);
        });
        return;
    }
    IMKit &kit = m_kit;
    auto message = std::make_shared<IMMessage>();
    message->messageId = kit.nextLocalId();
    message->author = IMPerson(kit.me());
    message->body = body;
    message->time = conversationNowMs();
    message->outgoing = true;
    message->status = IMMessage::Status::Sending;
    message->controlParameters = controlParameters;
    if (IMMessageLifeDelegate *delegate = kit.conversationService().messageLifeDelegate()) {
        // The delegate may replace the whole message, so the local id is put back afterwards:
        // answers, late answers and resends all find the message by it.
        if (auto changedMessage = delegate->messageLifeWillSend(*message)) {
            const QString id = message->messageId;
            *message = *changedMessage;
            message->messageId = id;
        }
    }
    // Holds the kit by reference and a copy of the conversation's id, not the conversation, so the
    // result is reported even if that is dropped meanwhile. The delegate is looked up anew, so the
    // one set at that moment hears the outcome.
    auto finish = [&kit, completion, message, id = m_id](const rx::Error &error) {
        if (IMMessageLifeDelegate *delegate = kit.conversationService().messageLifeDelegate())
            delegate->messageLifeDidSend(*message, id, error);
        if (completion)
            completion(error, message);
    };
    const QJsonObject where = address(*this, kit);
    if (IMControl::isLocalOnly(message->controlParameters)) {
        // The status is set before the insert, so the first stored copy is already final; nothing
        // goes to the channel.
        message->status = IMMessage::Status::Sent;
        insertMessage(message, false);
        kit.later([finish] { finish(rx::Error{}); });
        return;
    }
    // Inserted before the channel is checked, so a message that cannot go now still shows, marked
    // as failed.
    insertMessage(message, false);
    if (where.isEmpty() || !kit.channel().isOpen()) {
        message->status = IMMessage::Status::Failed;
        updateMessage(message);
        // Only a message with an address is queued for the return of the line. Without one a retry
        // could not succeed either, and the error is 400 instead of the sign-in error.
        if (!where.isEmpty())
            kit.resendWhenBack(message->messageId, m_id);
        const rx::Error error = where.isEmpty() ? imError(400, QStringLiteral("this conversation takes no messages"))
                                                : imError(kIMErrorNotSignedIn, QStringLiteral("not signed in"));
        kit.later([finish, error] { finish(error); });
        return;
    }
    transmit(message, where, finish);
}

// Shared by first sends and resends. The message should already be in the list with the status
// Sending; finish may be empty.
void IMConversation::transmit(const IMMessagePtr &message, const QJsonObject &where,
                              std::function<void(const rx::Error &)> finish) {
    IMKit &kit = m_kit;
    // The local id travels as the client id: the service answers a send it has already
    // taken with the same message, so a resend is delivered once, and a late answer
    // still names the message it belongs to.
    const QString clientId = message->messageId;
    QJsonObject args{{QStringLiteral("conversation"), where},
                     {QStringLiteral("body"), message->body.toJson()},
                     {QStringLiteral("clientId"), clientId}};
    // A missing or non-map "xpush" gives an empty map, and the request then carries no "push" key
    // at all.
    const QVariantMap push = message->controlParameters.value(QStringLiteral("xpush")).toMap();
    if (!push.isEmpty())
        args.insert(QStringLiteral("push"), QJsonObject::fromVariantMap(push));
    std::weak_ptr<IMConversation> weak = weak_from_this();
    kit.request(QStringLiteral("message.send"), args,
                [weak, message, clientId, finish](const QJsonObject &r, const rx::Error &e) {
                    // If the conversation is gone, the message and the store are left untouched
                    // and only finish runs.
                    auto self = weak.lock();
                    if (self) {
                        if (e.code == 0) {
                            self->markSent(message, r.value(QStringLiteral("id")).toString());
                        } else {
                            message->status = IMMessage::Status::Failed;
                            self->updateMessage(message);
                            // The send may still have reached the service: its late answer
                            // marks the message sent; else it goes again once the line is back.
                            if (e.code == kIMErrorTimedOut)
                                self->m_kit.awaitLateAnswer(clientId, self->m_id);
                            if (IMKit::lineFailure(e))
                                self->m_kit.resendWhenBack(clientId, self->m_id);
                        }
                    }
                    if (finish)
                        finish(e);
                });
}

// The index is looked up and the old record removed while the message still has its local id;
// after the renaming neither could be found by it, and the store would keep two copies.
void IMConversation::markSent(const IMMessagePtr &message, const QString &serviceId) {
    // The message takes the service's id, so its history does not bring it twice.
    const int i = indexOf(message->messageId);
    m_kit.store().removeMessage(m_id, message->messageId);
    message->messageId = serviceId;
    message->status = IMMessage::Status::Sent;
    // A message removed locally while its send was under way is not saved again, so the answer
    // does not bring it back.
    if (i >= 0) {
        m_kit.store().saveMessage(m_id, message->messageId, message->time, message->toJson());
        changed(message, i, Update, i);
    }
}

// Returns true only if a loaded message was marked by this call. One answered in time no longer
// bears its client id, so it is not found and not marked twice.
bool IMConversation::acknowledgeLate(const QString &clientId, const QString &serviceId) {
    const IMMessagePtr message = messageWithId(clientId);
    if (!message || message->status == IMMessage::Status::Sent || serviceId.isEmpty() || m_kitLife.expired())
        return false;
    markSent(message, serviceId);
    return true;
}

void IMConversation::resendMessage(const QString &messageId, std::function<void(const rx::Error &)> completion) {
    const IMMessagePtr message = messageWithId(messageId);
    const QJsonObject where = m_kitLife.expired() ? QJsonObject() : address(*this, m_kit);
    // The order matters: with the kit ended, where is empty and the test stops before it reaches
    // m_kit. Requiring Failed keeps a message that is still being sent from going out a second
    // time.
    if (!message || message->status != IMMessage::Status::Failed || where.isEmpty() || !m_kit.channel().isOpen()) {
        platform::dispatchMain([completion] {
            if (completion)
                completion(imError(kIMErrorNotSignedIn, QStringLiteral("not sent again")));
        });
        return;
    }
    message->status = IMMessage::Status::Sending;
    updateMessage(message);
    // The caller's completion serves as finish directly, so a resend does not pass through the
    // life delegate as sendMessage() does.
    transmit(message, where, std::move(completion));
}

// Sets the fields without summaryChanged(), so restoring neither runs callbacks nor writes to the
// store. An absent person or tribe keeps what the constructor read from the id; absent numbers
// become 0.
void IMConversation::restore(const QJsonObject &saved) {
    if (saved.contains(QStringLiteral("person")))
        m_person = IMPerson(saved.value(QStringLiteral("person")).toString());
    if (saved.contains(QStringLiteral("tribe")))
        m_tribeId = saved.value(QStringLiteral("tribe")).toString();
    m_unread = saved.value(QStringLiteral("unread")).toInt();
    m_latestContent = saved.value(QStringLiteral("latestContent")).toString();
    m_latestTime = qint64(saved.value(QStringLiteral("latestTime")).toDouble());
    m_onTop = qint64(saved.value(QStringLiteral("onTop")).toDouble());
}

// The counterpart of restore(), so the keys must match. "id" and "type" are not read there, as the
// constructor needs them before restore() can run.
QJsonObject IMConversation::saved() const {
    QJsonObject o{{QStringLiteral("id"), m_id},
                  {QStringLiteral("type"), int(m_type)},
                  {QStringLiteral("unread"), m_unread},
                  {QStringLiteral("latestContent"), m_latestContent},
                  {QStringLiteral("latestTime"), m_latestTime},
                  {QStringLiteral("onTop"), m_onTop}};
    if (m_person.isValid())
        o.insert(QStringLiteral("person"), m_person.personId);
    if (!m_tribeId.isEmpty())
        o.insert(QStringLiteral("tribe"), m_tribeId);
    return o;
}

// IMConversationService

IMConversationPtr IMConversationService::adopt(const QString &id, IMConversationType type) {
    // Keeps one object per id: a known conversation is returned with the type it has, even if
    // another type is asked for. A new one is saved at once, but the list handlers are not told
    // here.
    if (id.isEmpty())
        return nullptr;
    if (IMConversationPtr existing = m_conversations.value(id))
        return existing;
    auto conversation = std::make_shared<IMConversation>(m_kit, id, type);
    m_conversations.insert(id, conversation);
    m_kit.store().saveConversation(id, conversation->saved());
    return conversation;
}

IMConversationPtr IMConversationService::conversationForPerson(const IMPerson &person) {
    if (!person.isValid())
        return nullptr;
    // Goes by the id rather than straight to adopt(), so that the feedback desk's person gets a
    // Feedback conversation and not a P2P one.
    return conversationForId(person.longId());
}

IMConversationPtr IMConversationService::conversationForTribe(const IMTribe &tribe) {
    if (!tribe.isValid())
        return nullptr;
    return adopt(tribe.conversationId(), IMConversationType::Tribe);
}

IMConversationPtr IMConversationService::customConversation(const QString &conversationId) {
    IMConversationPtr c = adopt(conversationId, IMConversationType::Custom);
    // A custom conversation is listed even without messages, so its creation already changes the
    // list; the other listed types appear only once they have a latest time.
    listChanged();
    return c;
}

// Only looks up and never creates, unlike conversationForId(); an unknown id gives null.
IMConversationPtr IMConversationService::fetchConversation(const QString &conversationId) const {
    return m_conversations.value(conversationId);
}

IMConversationPtr IMConversationService::conversationForId(const QString &conversationId) {
    if (IMConversationPtr existing = m_conversations.value(conversationId))
        return existing;
    // The size test turns away a bare prefix: "p2p:" has 4 characters and names nobody. Ids with
    // neither prefix are found only if they already exist, as custom ones do.
    if (conversationId.startsWith(QLatin1String("p2p:")) && conversationId.size() > 4) {
        const bool desk = conversationId.mid(4) == m_kit.feedbackService().deskPersonId();
        return adopt(conversationId, desk ? IMConversationType::Feedback : IMConversationType::P2P);
    }
    if (conversationId.startsWith(QLatin1String("tribe:")) && conversationId.size() > 6)
        return adopt(conversationId, IMConversationType::Tribe);
    return nullptr;
}

void IMConversationService::removeConversation(const QString &conversationId, IMCompletion completion) {
    const bool known = m_conversations.remove(conversationId) > 0;
    // The store is cleared of the id even when no such conversation is in memory; the 404 only
    // reports that there was none.
    m_kit.store().removeConversation(conversationId);
    recountUnread();
    listChanged();
    m_kit.later([completion, known] {
        if (completion)
            completion(known ? rx::Error{} : imError(404, QStringLiteral("no such conversation")));
    });
}

QList<IMConversationPtr> IMConversationService::conversations() const {
    QList<IMConversationPtr> out;
    for (const IMConversationPtr &c : m_conversations) {
        // Tribe notices are never listed. recountUnread() adds up this same list, so whatever is
        // left out here is missing from the total unread count as well.
        const bool listed = c->type() == IMConversationType::Custom ||
                            ((c->type() == IMConversationType::P2P || c->type() == IMConversationType::Tribe ||
                              c->type() == IMConversationType::Feedback) &&
                             c->latestTime() > 0);
        if (listed)
            out << c;
    }
    // Pinned at 500, pinned at 300, then unpinned by latest time. The id settles ties, and since
    // ids are unique the order does not vary between calls.
    std::sort(out.begin(), out.end(), [](const IMConversationPtr &a, const IMConversationPtr &b) {
        if ((a->onTopTime() > 0) != (b->onTopTime() > 0))
            return a->onTopTime() > 0;
        if (a->onTopTime() != b->onTopTime())
            return a->onTopTime() > b->onTopTime();
        if (a->latestTime() != b->latestTime())
            return a->latestTime() > b->latestTime();
        return a->conversationId() < b->conversationId();
    });
    return out;
}

// There is one delegate: a later call replaces it whatever the priority, and null turns the calls
// off.
void IMConversationService::setMessageLifeDelegate(IMMessageLifeDelegate *delegate, int priority) {
    Q_UNUSED(priority);
    m_lifeDelegate = delegate;
}

void IMConversationService::forwardMessage(const IMMessagePtr &message, const IMConversationPtr &to,
                                           std::function<void(const rx::Error &)> completion) {
    if (!message || !to) {
        m_kit.later([completion] {
            if (completion)
                completion(imError(404, QStringLiteral("nothing to forward")));
        });
        return;
    }
    // Only the body travels. The copy gets its own id, author and time, and the control parameters
    // of the original are not carried over.
    to->sendMessage(message->body, {}, nullptr, [completion](const rx::Error &e, const IMMessagePtr &) {
        if (completion)
            completion(e);
    });
}

void IMConversationService::fetchFullImage(const IMMessagePtr &message,
                                           std::function<void(const QByteArray &)> completion) {
    // The bytes are those already in the message, with no request made; a null message or another
    // body type gives an empty array.
    const QByteArray data = message && message->body.type == IMBodyType::Image ? message->body.data : QByteArray();
    m_kit.later([completion, data] {
        if (completion)
            completion(data);
    });
}

void IMConversationService::setTotalUnreadCount(int count) {
    count = std::max(0, count);
    if (count == m_totalUnread)
        return;
    // Stored before the handlers run, so one that reads the total gets the new value. An unchanged
    // total calls nobody.
    m_totalUnread = count;
    m_unreadHandlers.call(count);
}

namespace {
// The value under this key is an object that maps a conversation id to the newest message id read
// there.
const QString kPendingReadsKey = QStringLiteral("pendingReads");
} // namespace

void IMConversationService::sendRead(const QString &conversationId, qint64 upTo) {
    QJsonObject pending = m_kit.store().value(kPendingReadsKey).toObject();
    // A mark never moves back: with 120 pending, a call with 100 still stores and sends 120. It is
    // stored before the channel is checked, so a closed line or a failed request does not lose it.
    upTo = std::max(upTo, qint64(pending.value(conversationId).toDouble()));
    pending.insert(conversationId, double(upTo));
    m_kit.store().setValue(kPendingReadsKey, pending);
    const IMConversationPtr c = m_conversations.value(conversationId);
    const QJsonObject where = c ? address(*c, m_kit) : QJsonObject();
    if (where.isEmpty() || !m_kit.channel().isOpen())
        return;
    QJsonObject args{{QStringLiteral("conversation"), where}};
    // 0 means that no service id is known, so the mark goes without a limit.
    if (upTo > 0)
        args.insert(QStringLiteral("upTo"), QString::number(upTo));
    IMKit &kit = m_kit;
    m_kit.request(QStringLiteral("conversation.read"), args,
                  [&kit, conversationId, upTo](const QJsonObject &, const rx::Error &e) {
                      if (e.code != 0)
                          return; // stays pending for the next sign-in
                      QJsonObject still = kit.store().value(kPendingReadsKey).toObject();
                      // A later mark of the same conversation waits for its own answer.
                      if (qint64(still.value(conversationId).toDouble()) > upTo)
                          return;
                      still.remove(conversationId);
                      kit.store().setValue(kPendingReadsKey, still);
                  });
}

// True from sendRead() until the service confirms the mark or sendPendingReads() drops it.
bool IMConversationService::hasPendingRead(const QString &conversationId) const {
    return m_kit.store().value(kPendingReadsKey).toObject().contains(conversationId);
}

void IMConversationService::sendPendingReads() {
    const QJsonObject pending = m_kit.store().value(kPendingReadsKey).toObject();
    // Walks a copy, because sendRead() and the removal below rewrite the stored object during the
    // loop. For the same reason the removal reads the store afresh.
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        // Without its conversation a mark has no address to go to, so it is dropped rather than
        // tried at each call.
        if (!m_conversations.contains(it.key())) {
            QJsonObject still = m_kit.store().value(kPendingReadsKey).toObject();
            still.remove(it.key());
            m_kit.store().setValue(kPendingReadsKey, still);
            continue;
        }
        sendRead(it.key(), qint64(it.value().toDouble()));
    }
}

void IMConversationService::recountUnread() {
    int total = 0;
    for (const IMConversationPtr &c : conversations())
        total += c->unreadCount();
    setTotalUnreadCount(total);
}

void IMConversationService::listChanged() {
    m_listChanged.call();
}

void IMConversationService::clear() {
    // Only the objects in memory go; the store keeps its records, and no handlers are called.
    m_conversations.clear();
}

} // namespace kits
