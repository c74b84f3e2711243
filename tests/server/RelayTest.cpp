// The messaging relay: connections that never sign in are closed, and tribes let in
// only whom their kind lets in, each member reading from their own joining on.
#include "RawConnection.h"

#include "server/Database.h"
#include "server/areas/messaging/MessagingService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QWebSocket>

namespace servertest {
namespace {

// Fixture for the relay tests. Each socket that connect() opens appends its frames to the one list
// m_frames, and ask() finds its reply there by the request's id. The ids come from one counter for
// the whole test, so replies to different sockets cannot be mixed up. The caller owns the socket,
// and dropping it ends the connection.
class Relay : public StandInTest {
protected:
    // Gives a socket that is connected but not signed in. If the connection fails, the expectation
    // records it and the socket is still returned.
    std::unique_ptr<QWebSocket> connect() {
        auto socket = std::make_unique<QWebSocket>();
        // Connected before open(), so that no early frame is lost. A text that is not a JSON
        // object is stored as an empty object, which matches no request.
        QObject::connect(socket.get(), &QWebSocket::textMessageReceived, socket.get(),
                         [this](const QString &text) { m_frames << QJsonDocument::fromJson(text.toUtf8()).object(); });
        socket->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/im").arg(server().port())));
        EXPECT_TRUE(test::waitUntil([&] { return socket->state() == QAbstractSocket::ConnectedState; }));
        return socket;
    }
    // Sends the operation and answers its reply.
    QJsonObject ask(QWebSocket &socket, const QString &op, QJsonObject args = {}) {
        // Counting up before use makes the first id 1. A frame without "re" reads as 0 below, so a
        // frame the server pushes unasked is not taken for a reply.
        const int id = ++m_nextId;
        args.insert(QStringLiteral("op"), op);
        args.insert(QStringLiteral("id"), id);
        socket.sendTextMessage(QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact)));
        QJsonObject reply;
        // If the wait runs out, reply stays empty and its "ok" reads as false. The expectation
        // here still fails the test, so silence does not pass for a refusal in tests that expect
        // one.
        EXPECT_TRUE(test::waitUntil([&] {
            for (const QJsonObject &frame : std::as_const(m_frames)) {
                if (frame.value(QStringLiteral("re")).toInt() == id)
                    reply = frame;
            }
            return !reply.isEmpty();
        })) << op.toStdString();
        return reply;
    }
    std::unique_ptr<QWebSocket> signIn(const QString &account) {
        auto socket = connect();
        // The relay's login takes the messaging password kept in messaging_accounts, not the
        // password of the user's account, so it is read from the database. Without a row an empty
        // password is sent, and the failed expectations name the account.
        const auto row = server().databaseForTesting().selectOne(
            QStringLiteral("SELECT m.password FROM messaging_accounts m JOIN users u ON u.id = m.user_id"
                           " WHERE u.account_id = ?"),
            {account});
        EXPECT_TRUE(row.has_value());
        const QJsonObject reply =
            ask(*socket, QStringLiteral("login"),
                {{QStringLiteral("account"), account},
                 {QStringLiteral("password"), row ? row->value("password").toString() : QString()}});
        EXPECT_TRUE(reply.value(QStringLiteral("ok")).toBool()) << account.toStdString();
        return socket;
    }
    static QJsonObject tribeChat(const char *tribe) {
        return {{QStringLiteral("kind"), QStringLiteral("tribe")},
                {QStringLiteral("target"), QString::fromLatin1(tribe)}};
    }
    // Gives the text of each message in the reply, at most the 50 asked for. A reply without a
    // "messages" array gives an empty list, just as an empty history does, so a test about refusal
    // has to look at "ok" instead.
    QStringList historyTexts(QWebSocket &socket, const char *tribe) {
        QStringList texts;
        const QJsonObject reply =
            ask(socket, QStringLiteral("messages.history"),
                {{QStringLiteral("conversation"), tribeChat(tribe)}, {QStringLiteral("count"), 50}});
        for (const QJsonValue &m : reply.value(QStringLiteral("messages")).toArray())
            texts << m.toObject().value(QStringLiteral("body")).toObject().value(QStringLiteral("text")).toString();
        return texts;
    }

    // Frames from all sockets of the test, in order of arrival. Nothing is removed, so ask() and
    // sends() search the whole list again on each pass.
    QList<QJsonObject> m_frames;
    int m_nextId = 0;
};

TEST_F(Relay, AConnectionThatNeverSignsInIsClosedAfterTheTimeOut) {
    // The option is in seconds and advance() takes milliseconds. The two steps below move the
    // clock to limit - 1000 and then to limit + 1000, one second on either side of the limit.
    const qint64 limit = server::Options().relaySignInSecs * 1000;
    auto idle = connect();
    // Opened at the same clock time as the idle one, so signing in is what sets the two apart when
    // the limit passes.
    auto member = signIn(QStringLiteral("yunduo10001"));
    advance(limit - 1000);
    // Lets a close that came too early reach the client. Without it the state checked next could
    // be out of date.
    test::processEvents();
    EXPECT_EQ(idle->state(), QAbstractSocket::ConnectedState);
    advance(2000);
    EXPECT_TRUE(test::waitUntil([&] { return idle->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(idle->closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
    EXPECT_EQ(member->state(), QAbstractSocket::ConnectedState) << "a signed-in connection stays";
}

// What a test sends on a raw connection to the relay.
class RawRelay : public Raw {
public:
    // Does the WebSocket handshake by hand and waits for the blank line that ends the response
    // head. From then on the connection carries frames, while the head stays at the front of the
    // buffer that readUntil() searches.
    explicit RawRelay(quint16 port) : Raw(port) {
        send("GET /im HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
             "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        EXPECT_TRUE(readUntil("\r\n\r\n").startsWith("HTTP/1.1 101"));
    }
    // The head of a final text frame, masked, its length (65 536 or more) in 8 bytes.
    static QByteArray textFrameHead(quint64 length) {
        // 0x81 is the final bit with opcode 1 for text. 0xff is the mask bit with the length field
        // at 127, which says that the real length follows in 8 bytes.
        QByteArray head("\x81\xff", 2);
        // The length goes out with its highest byte first: 400 000 000 is 0x17d78400, sent as 00
        // 00 00 00 17 d7 84 00.
        for (int shift = 56; shift >= 0; shift -= 8)
            head.append(char((length >> shift) & 0xff));
        return head + QByteArray(4, '\0'); // a mask that changes nothing
    }
};

// Two sockets that never signed in once held 843 MB with a 400 MB frame each. Before
// sign-in a frame may be as long as a sign-in; a longer one is refused from its header,
// before its payload is read.
TEST_F(Relay, BeforeSignInAFrameLongerThanASignInIsRefusedFromItsHeader) {
    RawRelay raw(server().port());
    // The header announces 400 000 000 bytes but 1024 follow. A server that waited for the whole
    // payload would send no close frame, and the wait below would run out.
    raw.send(RawRelay::textFrameHead(400'000'000) + QByteArray(1024, 'x'));
    // A close frame starts with 0x88 and carries its code with the high byte first: 0x03f1 is 3 *
    // 256 + 241 = 1009.
    EXPECT_TRUE(raw.readUntil(QByteArray("\x03\xf1", 2)).contains(QByteArray("\x88", 1)))
        << "closed as too long (1009), not after waiting for the rest";
    EXPECT_TRUE(raw.closed());

    auto stranger = connect();
    // The same limit by way of Qt's client, passed by a single byte. A space is one byte in UTF-8,
    // so the count of characters is also the length of the payload.
    stranger->sendTextMessage(QString(server::Options().relaySignInFrameBytes + 1, QLatin1Char(' ')));
    EXPECT_TRUE(test::waitUntil([&] { return stranger->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(stranger->closeCode(), QWebSocketProtocol::CloseCodeTooMuchData);
}

// Once signed in, a message may be as long as a picture's.
TEST_F(Relay, ASignedInConnectionSendsMessagesAsLongAsAPicture) {
    auto member = signIn(QStringLiteral("yunduo10001"));
    // The padding is 1024 * 1024 = 1 048 576 characters of one byte each, so with the JSON around
    // it the frame is a little over 1 MiB. An "ok" under the request's id shows that the frame was
    // read whole and parsed.
    const QJsonObject pong =
        ask(*member, QStringLiteral("ping"), {{QStringLiteral("padding"), QString(1024 * 1024, QLatin1Char('p'))}});
    EXPECT_TRUE(pong.value(QStringLiteral("ok")).toBool());
    EXPECT_EQ(member->state(), QAbstractSocket::ConnectedState);
}

// 1002 is a multi-chat tribe: its members bring others in, nobody joins by number.
// A change the store refuses (a full disk) is answered as refused, never as done.
TEST_F(Relay, AChangeTheStoreRefusesIsNotAnsweredAsDone) {
    auto member = signIn(QStringLiteral("yunduo10001"));
    // With query_only on, SQLite refuses writes on this connection while reads go on working,
    // which stands in for a full disk. The sign-in comes first so that it runs while writes are
    // still possible.
    ASSERT_GE(server().databaseForTesting().exec(QStringLiteral("PRAGMA query_only = ON")), 0);
    const std::pair<const char *, QJsonObject> changes[] = {
        {"blacklist.add", {{QStringLiteral("person"), QStringLiteral("yunduo10003")}}},
        {"notices.clear", {}},
        {"settings.personPush",
         {{QStringLiteral("person"), QStringLiteral("yunduo10002")}, {QStringLiteral("on"), false}}},
    };
    // The operation's name is added to a failure, since the three share one expectation.
    for (const auto &[op, args] : changes)
        EXPECT_FALSE(ask(*member, QString::fromLatin1(op), args).value(QStringLiteral("ok")).toBool()) << op;
}

// 10001 and 10002 are members of 1002 and 10003 is not. The same stranger's connection is used
// before and after the invitation, so the change in what it may read comes from the invitation and
// not from a new sign-in.
TEST_F(Relay, APrivateTribeCannotBeJoinedByNumberNorReadFromOutside) {
    auto stranger = signIn(QStringLiteral("yunduo10003"));
    const QJsonObject joined =
        ask(*stranger, QStringLiteral("tribe.join"), {{QStringLiteral("tribe"), QStringLiteral("1002")}});
    EXPECT_FALSE(joined.value(QStringLiteral("ok")).toBool());
    EXPECT_FALSE(
        ask(*stranger, QStringLiteral("messages.history"), {{QStringLiteral("conversation"), tribeChat("1002")}})
            .value(QStringLiteral("ok"))
            .toBool());
    // The socket is a temporary that lives until the end of this whole statement, so it is still
    // open while ask() waits for the reply.
    const QJsonObject members = ask(*signIn(QStringLiteral("yunduo10002")), QStringLiteral("tribe.members"),
                                    {{QStringLiteral("tribe"), QStringLiteral("1002")}});
    for (const QJsonValue &m : members.value(QStringLiteral("members")).toArray())
        EXPECT_NE(m.toObject().value(QStringLiteral("id")).toString(), QStringLiteral("yunduo10003"));

    // An invitation of a member brings them in.
    auto member = signIn(QStringLiteral("yunduo10001"));
    // In a multi-chat the invitation alone is enough: the history opens to the stranger with no
    // notice to accept. An ordinary tribe asks for that step, as the test of the expelled member
    // shows.
    EXPECT_TRUE(
        ask(*member, QStringLiteral("tribe.invite"),
            {{QStringLiteral("tribe"), QStringLiteral("1002")}, {QStringLiteral("persons"), QJsonArray{"yunduo10003"}}})
            .value(QStringLiteral("ok"))
            .toBool());
    EXPECT_TRUE(
        ask(*stranger, QStringLiteral("messages.history"), {{QStringLiteral("conversation"), tribeChat("1002")}})
            .value(QStringLiteral("ok"))
            .toBool());
}

// 1003 is an ordinary tribe: found by its number, joined without a check; what was
// said before stays with those who were there.
TEST_F(Relay, ANewMemberReadsFromTheirOwnJoiningOn) {
    auto owner = signIn(QStringLiteral("yunduo10007"));
    ASSERT_TRUE(ask(*owner, QStringLiteral("message.send"),
                    {{QStringLiteral("conversation"), tribeChat("1003")},
                     {QStringLiteral("body"), QJsonObject{{"type", "text"}, {"text", "before"}}}})
                    .value(QStringLiteral("ok"))
                    .toBool());
    // The clock moves a second before and after the joining. With "before" at 0, the joining is at
    // 1000 and "after" at 2000, so the result does not hang on how equal times are compared.
    advance(1000);
    auto newcomer = signIn(QStringLiteral("yunduo10003"));
    ASSERT_TRUE(ask(*newcomer, QStringLiteral("tribe.join"), {{QStringLiteral("tribe"), QStringLiteral("1003")}})
                    .value(QStringLiteral("ok"))
                    .toBool());
    advance(1000);
    ASSERT_TRUE(ask(*owner, QStringLiteral("message.send"),
                    {{QStringLiteral("conversation"), tribeChat("1003")},
                     {QStringLiteral("body"), QJsonObject{{"type", "text"}, {"text", "after"}}}})
                    .value(QStringLiteral("ok"))
                    .toBool());
    // An exact comparison: it rules out the earlier message and also an entry of the joining
    // itself. The owner's history is just searched, since it may hold other messages.
    EXPECT_EQ(historyTexts(*newcomer, "1003"), QStringList{"after"});
    EXPECT_TRUE(historyTexts(*owner, "1003").contains("before"));
}

// Someone who has the sender on their black list refuses what the sender asks of them:
// the sender is told so, with a message to show, and nothing reaches the other side.
struct RefusedAskRow {
    // Becomes part of the test's name, so it has to be unique among the rows and made of letters,
    // digits or underscores.
    const char *name;
    const char *tribe;   // nullptr: a friend request
    const char *another; // a second invitee who does not refuse, or nullptr
};

// Runs one test body over the kinds of asking, a friend request or a tribe invitation, with the
// relay's fixture underneath.
class RefusedAsks : public Relay, public ::testing::WithParamInterface<RefusedAskRow> {
protected:
    // Counts the rows the query returns, so the SQL has to select the rows themselves. A SELECT
    // COUNT(*) would come back as one row and give 1 whatever the count.
    qint64 countOf(const char *sql, const QVariantList &args) {
        return server().databaseForTesting().select(QString::fromLatin1(sql), args).size();
    }
};

TEST_P(RefusedAsks, AreToldToTheSenderAndReachNobody) {
    const QString sender = QStringLiteral("yunduo10007");
    const QString blocker = QStringLiteral("yunduo10003");
    auto refusing = signIn(blocker);
    // The one who is asked does the blocking, and does it before the sender signs in and asks.
    ASSERT_TRUE(ask(*refusing, QStringLiteral("blacklist.add"), {{QStringLiteral("person"), sender}})
                    .value(QStringLiteral("ok"))
                    .toBool());
    // Notices may exist already, so the check after the request compares with this number and not
    // with 0.
    const qint64 noticesBefore = countOf("SELECT id FROM im_tribe_notices", {});
    auto asking = signIn(sender);
    const RefusedAskRow &row = GetParam();
    QJsonArray invitees{blocker};
    if (row.another)
        invitees.append(QString::fromLatin1(row.another));
    // A row without a tribe sends a friend request to the blocker. The others send one invitation
    // that names the blocker first and then the second invitee, if there is one.
    const QJsonObject reply =
        row.tribe
            ? ask(*asking, QStringLiteral("tribe.invite"),
                  {{QStringLiteral("tribe"), QString::fromLatin1(row.tribe)}, {QStringLiteral("persons"), invitees}})
            : ask(*asking, QStringLiteral("contacts.add"),
                  {{QStringLiteral("person"), blocker}, {QStringLiteral("intro"), QStringLiteral("你好")}});
    EXPECT_FALSE(reply.value(QStringLiteral("ok")).toBool());
    EXPECT_EQ(reply.value(QStringLiteral("code")).toInt(), server::MessagingService::kRejected);
    EXPECT_TRUE(reply.value(QStringLiteral("message")).toString().contains(QStringLiteral("拒绝")))
        << reply.value(QStringLiteral("message")).toString().toStdString();

    // Holds for the tribe rows too, where an invitation must not turn into a friend request.
    EXPECT_EQ(countOf("SELECT id FROM im_requests WHERE from_person = ? AND to_person = ?", {sender, blocker}), 0);
    EXPECT_EQ(countOf("SELECT id FROM im_tribe_notices", {}), noticesBefore) << "no invitation went out";
    // One refusal stops the whole invitation. In the last row 10004 blocks nobody, yet neither
    // 10003 nor 10004 may have a member row in 1003 afterwards.
    if (row.tribe) {
        for (const QJsonValue &invitee : std::as_const(invitees))
            EXPECT_EQ(countOf("SELECT person FROM im_tribe_members WHERE tribe_id = ? AND person = ?",
                              {QString::fromLatin1(row.tribe), invitee.toString()}),
                      0)
                << invitee.toString().toStdString();
    }
}

// 1003 is 10007's ordinary tribe, 10007 a member of the multi-chat 1002.
INSTANTIATE_TEST_SUITE_P(Relay, RefusedAsks,
                         ::testing::Values(RefusedAskRow{"FriendRequest", nullptr, nullptr},
                                           RefusedAskRow{"OrdinaryTribeInvitation", "1003", nullptr},
                                           RefusedAskRow{"MultiChatInvitation", "1002", nullptr},
                                           RefusedAskRow{"InvitationWithAnotherInvitee", "1003", "yunduo10004"}),
                         [](const auto &info) { return std::string(info.param.name); });

// An expelled member of an ordinary tribe stays out unless invited again.
TEST_F(Relay, AnExpelledMemberComesBackOnlyByInvitation) {
    // Takes 10003 through joining 1003, being expelled, a refused attempt to come back, an
    // invitation and its acceptance. The same join request is made three times and is expected to
    // succeed, fail and succeed again.
    auto owner = signIn(QStringLiteral("yunduo10007"));
    auto member = signIn(QStringLiteral("yunduo10003"));
    const auto join = [&] {
        return ask(*member, QStringLiteral("tribe.join"), {{QStringLiteral("tribe"), QStringLiteral("1003")}})
            .value(QStringLiteral("ok"))
            .toBool();
    };
    ASSERT_TRUE(join());
    ASSERT_TRUE(ask(*owner, QStringLiteral("tribe.expel"),
                    {{QStringLiteral("tribe"), QStringLiteral("1003")},
                     {QStringLiteral("person"), QStringLiteral("yunduo10003")}})
                    .value(QStringLiteral("ok"))
                    .toBool());
    EXPECT_FALSE(join());
    ASSERT_TRUE(
        ask(*owner, QStringLiteral("tribe.invite"),
            {{QStringLiteral("tribe"), QStringLiteral("1003")}, {QStringLiteral("persons"), QJsonArray{"yunduo10003"}}})
            .value(QStringLiteral("ok"))
            .toBool());
    // The invitation to an ordinary tribe arrives as a notice, which the invitee has to answer.
    // The last one in the list is taken as the invitation just sent.
    const QJsonArray notices = ask(*member, QStringLiteral("notices.list")).value(QStringLiteral("notices")).toArray();
    ASSERT_FALSE(notices.isEmpty());
    // Going through QVariant gives the text of the id whether it came as a JSON number or a
    // string. QJsonValue's own toString() would give an empty string for a number.
    const QString notice = notices.last().toObject().value(QStringLiteral("id")).toVariant().toString();
    EXPECT_TRUE(ask(*member, QStringLiteral("notices.process"),
                    {{QStringLiteral("notice"), notice}, {QStringLiteral("status"), 1}})
                    .value(QStringLiteral("ok"))
                    .toBool());
    EXPECT_TRUE(join()) << "a member again";
}

// Adds what the tests on losing access need: the stored messaging password, a login that may fail,
// and a ping that shows whether an open connection still works.
class RelayAccess : public Relay {
protected:
    // Reads the database anew on each call, so a value kept from before an event can be compared
    // with the one after it. An account without a row gives an empty string.
    QString messagingPassword(const QString &account) {
        const auto row = server().databaseForTesting().selectOne(
            QStringLiteral(
                "SELECT m.password FROM messaging_accounts m JOIN users u ON u.id = m.user_id WHERE u.account_id = ?"),
            {account});
        return row ? row->value(QStringLiteral("password")).toString() : QString();
    }
    // Unlike signIn(), it reports a refused login as false and does not fail the test. Its
    // connection is closed on return, so it leaves nothing open for later checks.
    bool signsIn(const QString &account, const QString &password) {
        auto socket = connect();
        return ask(*socket, QStringLiteral("login"),
                   {{QStringLiteral("account"), account}, {QStringLiteral("password"), password}})
            .value(QStringLiteral("ok"))
            .toBool();
    }
    // Whether a frame of the connection is still answered (false once it is closed).
    bool sends(QWebSocket &socket) {
        // Takes its id from the counter ask() uses, so an older reply still in m_frames cannot
        // count as the answer to this ping.
        const int id = ++m_nextId;
        socket.sendTextMessage(QStringLiteral("{\"op\":\"ping\",\"id\":%1}").arg(id));
        bool answered = false;
        // The result of the wait is not used: a closed connection is a valid outcome here, and a
        // wait that runs out also gives false.
        test::waitUntil([&] {
            for (const QJsonObject &frame : std::as_const(m_frames))
                answered = answered || frame.value(QStringLiteral("re")).toInt() == id;
            return answered || socket.state() == QAbstractSocket::UnconnectedState;
        });
        return answered;
    }
};

// A password reset ends the account's relay connections and its old messaging password.
TEST_F(RelayAccess, APasswordResetEndsIt) {
    const QString account = QStringLiteral("yunduo10001");
    // Has to be read before the reset, which replaces the stored value.
    const QString before = messagingPassword(account);
    auto open = signIn(account);
    // Another account's connection, open through the reset, shows that the closing is limited to
    // the account concerned.
    auto others = signIn(QStringLiteral("yunduo10002"));
    const Answer reset =
        post("main/user/resetpassword",
             {{"mobile", kPhone}, {"verificationCode", smsCode(kPhone, 4)}, {"password", "peach_2027"}});
    ASSERT_EQ(reset.code(), 10000);
    // Nothing is sent on the connection first: the reset itself closes it. Sessions that end
    // unused close theirs at the next frame instead.
    EXPECT_TRUE(test::waitUntil([&] { return open->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_FALSE(signsIn(account, before));
    EXPECT_NE(messagingPassword(account), before);
    // The old password being refused is not enough, since a broken login would refuse it too. The
    // new one has to work.
    EXPECT_TRUE(signsIn(account, messagingPassword(account)));
    EXPECT_TRUE(sends(*others)) << "another account's connection stays";
}

// Logging out of the account's last session ends its relay access as a reset does; a
// session still open elsewhere keeps it.
TEST_F(RelayAccess, LoggingOutOfTheLastSessionEndsIt) {
    const QString account = QStringLiteral("yunduo10001");
    // A further session of the same account. Logging out of it leaves the one that postAs() ends
    // later, so the relay access is checked once with a session left and once with none.
    const QString second = token(kPhone);
    const QString before = messagingPassword(account);
    auto open = signIn(account);
    ASSERT_EQ(post("main/user/logout", {{"token", second}}).code(), 10000);
    EXPECT_TRUE(sends(*open)) << "the account has another live session";
    // As long as a session is left, the password has to stay the same too, or the client still
    // signed in could not connect again.
    EXPECT_EQ(messagingPassword(account), before);
    ASSERT_EQ(postAs("main/user/logout").code(), 10000);
    EXPECT_TRUE(test::waitUntil([&] { return open->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_FALSE(signsIn(account, before));
    EXPECT_NE(messagingPassword(account), before);
}

// Once every session of the account ended unused, its relay access ends too: open
// connections at their next frame, the password at once, and the next login answers a
// new one.
TEST_F(RelayAccess, EndsWithTheAccountsSessions) {
    const QString account = QStringLiteral("yunduo10001");
    const qint64 idle = server::Options().sessionIdleSecs * 1000;
    // Gives the account a session that will lapse. The token itself is not needed, so it is
    // dropped.
    server().issueTokenForTesting(QString::fromLatin1(kPhone));
    const QString before = messagingPassword(account);
    auto open = signIn(account);
    // Shows that the connection answers before the clock moves, so the silence after it comes from
    // the sessions' end.
    ASSERT_TRUE(sends(*open));
    // Two seconds past the idle limit, with no request in between that could renew a session.
    advance(idle + 2000);
    // The ping is itself the next frame at which the relay closes the connection, so the state is
    // not checked before it.
    EXPECT_FALSE(sends(*open));
    EXPECT_FALSE(signsIn(account, before));
    ASSERT_TRUE(server().trustDeviceForTesting(QString::fromLatin1(kPhone), QStringLiteral("device")));
    // The device id has to be the one trusted just above, and the nonce is fetched for the same
    // name while the form is being built.
    const Answer login =
        postSigned("main/user/login",
                   {{"uname", kPhone},
                    {"password", "taozi2026"},
                    {"deviceId", "device"},
                    {"source", "ios"},
                    {"pushToken", ""},
                    {"nonce", post("main/public/getnonce", {{"uname", kPhone}}).object().value("nonce").toString()}});
    // The login's answer carries the messaging password in "passwd". It is checked for being empty
    // first, because an empty string would also differ from the old password.
    const QString renewed = login.object().value("passwd").toString();
    EXPECT_FALSE(renewed.isEmpty());
    EXPECT_NE(renewed, before);
    EXPECT_TRUE(signsIn(account, renewed));
}

} // namespace
} // namespace servertest
