/*
 * Turns the messaging service's answers and events into changes of the signed-in person's
 * conversations, contacts and tribes. The constructor hooks the kit to the login service and the
 * channel; after that, statuses lead into sign-in and events into the dispatcher. Sign-in first
 * swaps the local data if the person changed, then catches up with the service in a fixed order:
 * read marks, failed sends, conversation list. Messages from that list and live ones share one
 * intake, which alone tells quiet filing from announcing.
 */
#include "kits/im/IMKit.h"

#include "kits/im/IMStore.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Logging.h"
#include "platform/foundation/Settings.h"

#include <QJsonArray>

#include <utility>

namespace kits {

namespace {
const QString kCoreKey = QStringLiteral("kits.im.core");
constexpr int kCorePriority = 1000; // ahead of every handler of the program
} // namespace

// The class stays None when the payload has no type, even if it carries a conversation id. An
// unfamiliar type such as "custom" becomes Other.
IMPushResult IMPushService::fromPayload(const QVariantMap &payload, bool launching, int applicationState) {
    IMPushResult r;
    r.isLaunching = launching;
    r.applicationState = applicationState;
    r.conversationId = payload.value(conversationIdKey()).toString();
    const QString type = payload.value(conversationTypeKey()).toString();
    if (type == QLatin1String("p2p"))
        r.conversationClass = IMConversationClass::P2P;
    else if (type == QLatin1String("tribe"))
        r.conversationClass = IMConversationClass::Tribe;
    else if (!type.isEmpty())
        r.conversationClass = IMConversationClass::Other;
    return r;
}

// Takes ownership of both objects; neither may be null, as both are used at once.
IMKit::IMKit(std::unique_ptr<IMLoginService> login, std::unique_ptr<IMChannel> channel, const QString &storeDir)
    : m_login(std::move(login)), m_channel(std::move(channel)), m_storeDir(storeDir) {
    // The high priority lets the kit swap stores and lists before the program's own handlers hear
    // the same status, so those see the new person's data.
    m_login->connectionStatusHandlers().add(kCoreKey, kCorePriority, m_life.guard([this](int s) { statusChanged(s); }));
    m_login->logoutHandlers().add(kCoreKey, kCorePriority, m_life.guard([this] { signedOut(); }));
    m_channel->setEventHandler(m_life.guard([this](const QJsonObject &e) { handleEvent(e); }));
}

// Members are destroyed in reverse order, so the channel outlives the services declared after it;
// with its handler gone it can't report into them.
IMKit::~IMKit() {
    m_channel->setEventHandler(nullptr);
}

// Leaves m_storePerson alone, so an in-memory store made here doesn't stop the next sign-in from
// opening the person's own.
IMStore &IMKit::store() const {
    if (!m_store)
        m_store = std::make_unique<IMStore>(QString());
    return *m_store;
}

// Joins host and path with exactly one slash: host "h" and path "/a.png" give "h/a.png". Empty
// paths, full addresses and Qt resource paths (leading colon) come back unchanged.
QString IMKit::pictureUrl(const QString &path) {
    if (path.isEmpty() || path.startsWith(QLatin1String("http://")) || path.startsWith(QLatin1String("https://")) ||
        path.startsWith(QLatin1Char(':')))
        return path;
    QString host = platform::Settings::instance().imageHost();
    if (!host.endsWith(QLatin1Char('/')))
        host += QLatin1Char('/');
    return host + (path.startsWith(QLatin1Char('/')) ? path.mid(1) : path);
}

QString IMKit::coreCompileDate() {
    return QStringLiteral(__DATE__);
}

QString IMKit::kitCompileDate() {
    return QStringLiteral(__DATE__ " " __TIME__);
}

// The wrapper allows a null reply, as the acknowledgement of messages uses, and drops answers that
// come after the kit is gone. Callers may therefore capture the kit in their replies.
void IMKit::request(const QString &op, const QJsonObject &args, IMChannel::Reply reply) {
    m_channel->request(op, args, m_life.guard([reply = std::move(reply)](const QJsonObject &r, const rx::Error &e) {
        if (reply)
            reply(r, e);
    }));
}

void IMKit::requestThen(const QString &op, const QJsonObject &args, std::function<void()> applied,
                        IMCompletion completion) {
    request(
        op, args,
        [applied = std::move(applied), completion = std::move(completion)](const QJsonObject &, const rx::Error &e) {
            if (e.code == 0 && applied)
                applied();
            if (completion)
                completion(e);
        });
}

void IMKit::later(std::function<void()> fn) {
    platform::dispatchMain(m_life.guard(std::move(fn)));
}

// Gives "local-<milliseconds>-<counter>". The counter separates ids made in the same millisecond;
// the time separates runs, since the counter starts again with each kit.
QString IMKit::nextLocalId() {
    return QStringLiteral("local-%1-%2")
        .arg(platform::Clock::current().currentDateTime().toMSecsSinceEpoch())
        .arg(++m_localIds);
}

void IMKit::statusChanged(int status) {
    if (status == kIMStatusLoginCompleted)
        signedIn();
}

// Runs at every completed login, reconnects included. For the same person the loaded data stays
// and only the catching up below is done.
void IMKit::signedIn() {
    const QString person = me();
    if (person.isEmpty())
        return;
    if (person != m_storePerson) {
        // Another person: nothing of the last one stays in view.
        m_conversations.clear();
        m_contacts.clear();
        m_tribes.clear();
        m_settings.clear();
        // One file per person keeps accounts apart; an empty directory gives the empty path that
        // means memory only.
        m_store = std::make_unique<IMStore>(m_storeDir.isEmpty() ? QString() : IMStore::fileFor(m_storeDir, person));
        m_storePerson = person;
        for (const QJsonObject &saved : m_store->conversations()) {
            const QString id = saved.value(QStringLiteral("id")).toString();
            // The store holds the type as its position in the enum, so reordering
            // IMConversationType would change what saved conversations are.
            const auto type = IMConversationType(saved.value(QStringLiteral("type")).toInt());
            m_conversations.adopt(id, type)->restore(saved);
        }
        m_contacts.restore();
        m_tribes.restore();
        m_conversations.recountUnread();
        m_conversations.listChanged();
    }
    // Read marks first: the service answers in order, so its counts already hold them.
    m_conversations.sendPendingReads();
    // Messages the line failed go again before the conversations are read, so the latest
    // message the service names is one already on show, not a second copy of it.
    const QHash<QString, QString> resends = std::exchange(m_resends, {});
    // The map was emptied before this loop, so a send that fails again can queue itself for the
    // next sign-in without touching the map being walked.
    for (auto it = resends.constBegin(); it != resends.constEnd(); ++it) {
        if (IMConversationPtr conversation = m_conversations.conversationForId(it.value()))
            conversation->resendMessage(it.key());
    }
    request(QStringLiteral("conversations"), {}, [this](const QJsonObject &r, const rx::Error &e) {
        if (e.code == 0)
            readConversations(r.value(QStringLiteral("conversations")).toArray());
    });
    m_contacts.refresh();
    m_tribes.refresh();
}

// Forgetting the store's person makes even the same person's next sign-in load everything from the
// store again.
void IMKit::signedOut() {
    m_conversations.clear();
    m_contacts.clear();
    m_tribes.clear();
    m_settings.clear();
    m_store.reset();
    m_storePerson.clear();
    m_conversations.recountUnread();
    m_conversations.listChanged();
}

// Summaries update or create conversations; those the service leaves out stay as they are.
void IMKit::readConversations(const QJsonArray &summaries) {
    for (const QJsonValue &v : summaries) {
        const QJsonObject summary = v.toObject();
        const QString kind = summary.value(QStringLiteral("kind")).toString();
        const QString target = summary.value(QStringLiteral("target")).toString();
        const QString id =
            kind == QLatin1String("tribe") ? QStringLiteral("tribe:") + target : QStringLiteral("p2p:") + target;
        IMConversationPtr conversation = m_conversations.conversationForId(id);
        if (!conversation)
            continue;
        const QJsonObject latest = summary.value(QStringLiteral("latest")).toObject();
        // Filed without counting as unread, because the service's count below already covers it.
        if (!latest.isEmpty())
            receiveMessage(latest, false);
        // A read mark the service has not taken yet holds over its count.
        if (!m_conversations.hasPendingRead(id))
            conversation->setUnreadFromService(summary.value(QStringLiteral("unread")).toInt());
    }
    m_conversations.recountUnread();
    m_conversations.listChanged();
}

void IMKit::handleEvent(const QJsonObject &event) {
    const QString name = event.value(QStringLiteral("event")).toString();
    if (name == QLatin1String("message")) {
        receiveMessage(event.value(QStringLiteral("message")).toObject());
    } else if (name == QLatin1String("contacts.changed")) {
        m_contacts.refresh();
    } else if (name == QLatin1String("contacts.request")) {
        if (IMMessagePtr request = m_contacts.readRequest(event.value(QStringLiteral("request")).toObject()))
            m_conversations.arrivalHandlers().call(m_contacts.contactSystemConversation(), request);
    } else if (name == QLatin1String("presence")) {
        m_contacts.setOnline(event.value(QStringLiteral("person")).toString(),
                             event.value(QStringLiteral("online")).toBool());
    } else if (name == QLatin1String("notice")) {
        if (IMMessagePtr invitation = m_tribes.readNotice(event.value(QStringLiteral("notice")).toObject()))
            m_conversations.arrivalHandlers().call(m_tribes.tribeSystemConversation(), invitation);
    } else if (name.startsWith(QLatin1String("tribe."))) {
        m_tribes.handleEvent(name, event);
    } else if (name == QLatin1String("message.sent")) {
        // Taking the entry out makes a repeated answer find no conversation and do nothing.
        const QString conversationId = m_lateAnswers.take(event.value(QStringLiteral("clientId")).toString());
        if (IMConversationPtr conversation =
                conversationId.isEmpty() ? nullptr : m_conversations.conversationForId(conversationId))
            conversation->acknowledgeLate(event.value(QStringLiteral("clientId")).toString(),
                                          event.value(QStringLiteral("id")).toString());
    }
}

void IMKit::receiveMessage(const QJsonObject &json, bool live) {
    const QJsonObject where = json.value(QStringLiteral("conversation")).toObject();
    const QString kind = where.value(QStringLiteral("kind")).toString();
    const QString target = where.value(QStringLiteral("target")).toString();
    const QString messageId = json.value(QStringLiteral("id")).toString();
    // Without a target there is nowhere to file the message, and without an id nothing to
    // acknowledge or compare.
    if (target.isEmpty() || messageId.isEmpty())
        return;
    const QString id =
        kind == QLatin1String("tribe") ? QStringLiteral("tribe:") + target : QStringLiteral("p2p:") + target;
    IMConversationPtr conversation = m_conversations.conversationForId(id);
    if (!conversation)
        return;
    auto message = std::make_shared<IMMessage>();
    message->messageId = messageId;
    message->conversationId = id;
    message->author = IMPerson(json.value(QStringLiteral("sender")).toString());
    message->body = IMMessageBody::fromJson(json.value(QStringLiteral("body")).toObject());
    // Read as a double because toInt would answer 0 for a number beyond 32 bits.
    message->time = qint64(json.value(QStringLiteral("time")).toDouble());
    message->outgoing = message->author.personId == me();
    message->status = IMMessage::Status::Sent;
    if (!live) {
        conversation->insertMessage(message, false);
        return;
    }
    // The service sends a message until it hears it arrived.
    request(QStringLiteral("ack"), {{QStringLiteral("ids"), QJsonArray{messageId}}}, nullptr);
    // The insertion must stay on the left: the user's own messages, perhaps from another device,
    // are then still added, but neither counted nor announced.
    if (!conversation->insertMessage(message, !message->outgoing) || message->outgoing)
        return;
    conversation->newMessageHandlers().call({message});
    m_conversations.newMessageHandlers().call(conversation, {message});
    m_conversations.arrivalHandlers().call(conversation, message);
    if (conversation->type() == IMConversationType::Feedback)
        m_feedback.deskSpoke(m_appState);
}

} // namespace kits
