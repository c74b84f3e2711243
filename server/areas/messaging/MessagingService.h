#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

QT_FORWARD_DECLARE_CLASS(QWebSocket)

namespace server {

class Database;
struct ServerState;

// The messaging service behind the WebSocket endpoint "/im/": one JSON object per
// text frame (docs/ARCHITECTURE.md, "The messaging service"). A connection serves
// nothing but "login" until it signs in, and afterwards acts for its own account
// only. Persons are account ids; the service's own desks are persons too. One class,
// as its operations share the connections; its definitions lie in one file per domain
// (server/README.md).
class MessagingService {
public:
    MessagingService() = default;
    ~MessagingService();
    MessagingService(const MessagingService &) = delete;
    MessagingService &operator=(const MessagingService &) = delete;

    // The endpoint's handler: the service keeps the connection until it closes.
    void accept(std::unique_ptr<QWebSocket> socket, ServerState &state);

    // Whether the person has a signed-in connection now.
    bool isOnline(const QString &person) const;
    int connectionCount() const { return int(m_sessions.size()); }
    // Cuts every connection of the person, as a dropped network would (tests).
    void dropConnections(const QString &person);
    // Tests: the person's connections stay open but carry nothing either way, as a
    // line cut without a word (a network change) does.
    void silenceConnections(const QString &person);
    // Tests: answers leave this long after their request (0: at once); events do not wait.
    void setAnswerDelayForTesting(qint64 ms) { m_answerDelayMs = ms; }

    // The friend calls over HTTP act as the person's own "contacts.add" (its result:
    // 0 friends, 1 sent, 2 failed, with the refusal's message in `refusal`) and
    // "contacts.remove" would, events included, so the kits of both sides hear of them.
    int addContact(ServerState &state, const QString &person, const QString &other, QString *refusal = nullptr);
    // False when the two were not friends.
    bool removeContact(ServerState &state, const QString &person, const QString &other);

    // Error codes of the answers.
    static constexpr int kBadRequest = 400;
    static constexpr int kNotSignedIn = 401;
    static constexpr int kWrongPassword = 3;
    static constexpr int kForbidden = 403;
    static constexpr int kNotFound = 404;
    static constexpr int kConflict = 409;
    static constexpr int kRejected = 7; // the receiver has the sender on its black list
    static constexpr int kNotStored = 500;
    // How long a desk waits before its answer.
    static constexpr qint64 kDeskReplyMs = 800;

private:
    // Frames and messages above this are refused and the connection closed.
    static void allowFrames(QWebSocket &socket, qint64 bytes);

    struct Session {
        std::unique_ptr<QWebSocket> socket;
        QString person; // empty until signed in
        ServerState *state = nullptr;
        qint64 userId = 0;
        QDateTime recheckAt = QDateTime(); // when to look again whether the account's sessions ended
        bool silent = false;
    };
    // The answer of an operation: its result, or a refusal.
    struct Answer {
        QJsonObject result;
        int code = 0;
        QString message;
        static Answer ok(QJsonObject result = {}) { return Answer{std::move(result), 0, QString()}; }
        static Answer refused(int code, const QString &message) { return Answer{{}, code, message}; }
        // The store did not take the change (a full disk).
        static Answer notStored() { return refused(kNotStored, QStringLiteral("操作失败，请稍后再试")); }
    };
    using Op = Answer (MessagingService::*)(Session &, const QJsonObject &);

    void frame(Session *session, const QString &text);
    void closed(Session *session);
    static void send(Session &session, const QJsonObject &frame);
    // An event to every signed-in connection of the person.
    void notify(const QString &person, const QJsonObject &event);
    void notifyAll(const QStringList &persons, const QJsonObject &event);
    // Tells the person's friends it is offline, unless another connection still holds it.
    void wentAway(ServerState &state, const QString &person);
    static const QHash<QString, Op> &operations();

    // The store of the session's server (reads and writes without a connection:
    // MessagingStore.h).
    Database &db(Session &s) const;

    // What the store's changes tell the connections.
    void sendUndelivered(Session &s);
    void deliver(Session &s, qint64 messageId, const QStringList &recipients);
    void deskAnswer(ServerState &state, const QString &desk, const QString &person);
    void inviteToTribe(Session &s, qint64 tribe, const QString &person);

    // Operations, one file per domain: MessagingSignIn, MessagingContacts,
    // MessagingSettings, MessagingConversations, MessagingTribes.
    Answer login(Session &, const QJsonObject &);
    Answer logout(Session &, const QJsonObject &);
    Answer ping(Session &, const QJsonObject &);
    Answer ack(Session &, const QJsonObject &);
    Answer profile(Session &, const QJsonObject &);
    Answer contactsList(Session &, const QJsonObject &);
    Answer contactsAdd(Session &, const QJsonObject &);
    Answer contactsRemove(Session &, const QJsonObject &);
    Answer contactsRequests(Session &, const QJsonObject &);
    Answer contactsAnswer(Session &, const QJsonObject &);
    Answer remarkSet(Session &, const QJsonObject &);
    Answer blacklistList(Session &, const QJsonObject &);
    Answer blacklistAdd(Session &, const QJsonObject &);
    Answer blacklistRemove(Session &, const QJsonObject &);
    Answer settingsGet(Session &, const QJsonObject &);
    Answer settingsPersonPush(Session &, const QJsonObject &);
    Answer settingsTribe(Session &, const QJsonObject &);
    Answer messageSend(Session &, const QJsonObject &);
    Answer conversationRead(Session &, const QJsonObject &);
    Answer conversationsSummary(Session &, const QJsonObject &);
    Answer messagesHistory(Session &, const QJsonObject &);
    Answer tribesList(Session &, const QJsonObject &);
    Answer tribeGet(Session &, const QJsonObject &);
    Answer tribeMembers(Session &, const QJsonObject &);
    Answer tribeCreate(Session &, const QJsonObject &);
    Answer tribeJoin(Session &, const QJsonObject &);
    Answer tribeQuit(Session &, const QJsonObject &);
    Answer tribeDissolve(Session &, const QJsonObject &);
    Answer tribeModify(Session &, const QJsonObject &);
    Answer tribeNickname(Session &, const QJsonObject &);
    Answer tribeExpel(Session &, const QJsonObject &);
    Answer tribeRole(Session &, const QJsonObject &);
    Answer tribeInvite(Session &, const QJsonObject &);
    Answer noticesList(Session &, const QJsonObject &);
    Answer noticesProcess(Session &, const QJsonObject &);
    Answer noticesClear(Session &, const QJsonObject &);

    QList<Session *> m_sessions; // owned
    qint64 m_answerDelayMs = 0;
    std::shared_ptr<int> m_life = std::make_shared<int>(0); // last: late timers see it gone
};

} // namespace server
