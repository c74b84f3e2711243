// A write sent again under the key it first carried is answered as the first time and
// done once: a resend of QtNetwork's own after a dropped connection, or a user's retry.
// Another request under a used key is a conflict, a kept answer goes only to its caller,
// and no answer that carries a secret is given twice.
#include "ServerHttp.h"

#include "server/Database.h"
#include "server/RepeatedWrites.h"

#include <QUrlQuery>

namespace servertest {
namespace {

using server::RepeatedWrites;

struct RepeatRow {
    const char *name;
    QByteArray secondKey; // empty: the second goes without one
    bool otherSession;
    qint64 laterMs;
    qint64 stored; // replies stored after both
};

class RepeatedReplies : public StandInTest {
protected:
    QNetworkReply *start(const QString &route, const QByteArray &key, const Params &form) {
        QNetworkRequest request{QUrl(baseUrl() + route)};
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        if (!key.isEmpty())
            request.setRawHeader("Idempotency-Key", key);
        return m_nam.post(request, Http::encode(form));
    }
    Answer reply(const QString &token, const QByteArray &key, const QString &content = QStringLiteral("只说一次")) {
        return http.finish(start(QStringLiteral("community/reply/add"), key,
                                 {{QStringLiteral("token"), token},
                                  {QStringLiteral("topicid"), QStringLiteral("28")},
                                  {QStringLiteral("content"), content},
                                  {QStringLiteral("touid"), QStringLiteral("0")}}));
    }
    qint64 count(const QString &sql, const QVariantList &args) {
        const auto row = server().databaseForTesting().selectOne(sql, args);
        return row ? row->value(QStringLiteral("n")).toLongLong() : -1;
    }
    qint64 stored() {
        return count(QStringLiteral("SELECT COUNT(*) AS n FROM topic_replies WHERE content LIKE ?"),
                     {QStringLiteral("只说%")});
    }
    qint64 sessions() {
        return count(QStringLiteral("SELECT COUNT(*) AS n FROM sessions s JOIN users u ON u.id = s.user_id"
                                    " WHERE u.mobile = ?"),
                     {QString::fromLatin1(kPhone)});
    }
    // A signed login of kPhone from a trusted device, with a nonce of its own.
    Params loginForm() {
        const QString nonce = post("main/public/getnonce", {{"uname", kPhone}}).object().value("nonce").toString();
        return {{QStringLiteral("sign"), signedValue({{"uname", kPhone},
                                                      {"password", "taozi2026"},
                                                      {"deviceId", "device"},
                                                      {"source", "ios"},
                                                      {"pushToken", ""},
                                                      {"nonce", nonce}})}};
    }

    QNetworkAccessManager m_nam;
};

class RepeatedReplyRows : public RepeatedReplies, public ::testing::WithParamInterface<RepeatRow> {};

TEST_P(RepeatedReplyRows, AreDoneOnceUnderOneKeyOfOneSession) {
    const RepeatRow &row = GetParam();
    const QString mine = token(kPhone);
    const Answer first = reply(mine, "key-1");
    ASSERT_EQ(first.code(), 10000);
    advance(row.laterMs);
    const Answer second = reply(row.otherSession ? token(kOtherPhone) : mine, row.secondKey);
    EXPECT_EQ(second.code(), 10000);
    EXPECT_EQ(stored(), row.stored);
    if (row.stored == 1) {
        EXPECT_EQ(second.body, first.body) << "the first answer again";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RepeatedReplyRows,
    ::testing::Values(RepeatRow{"SameKey", "key-1", false, 0, 1},
                      RepeatRow{"SameKeyNearItsTime", "key-1", false, RepeatedWrites::kKeepMs, 1},
                      RepeatRow{"SameKeyPastItsTime", "key-1", false, RepeatedWrites::kKeepMs + 1, 2},
                      RepeatRow{"AnotherKey", "key-2", false, 0, 2}, RepeatRow{"NoKey", "", false, 0, 2},
                      RepeatRow{"AnotherSession", "key-1", true, 0, 2}),
    [](const auto &info) { return std::string(info.param.name); });

// Some writes travel as GET: their key counts as a POST's does.
using RepeatedGetWrites = StandInTest;

TEST_F(RepeatedGetWrites, AreDoneOnceUnderOneKey) {
    QNetworkAccessManager nam;
    const QString mine = token(kPhone);
    auto add = [&] {
        QUrlQuery query;
        for (const auto &[key, value] : Params{{"token", mine},
                                               {"name", "重复的地址"},
                                               {"mobile", "13612345678"},
                                               {"provinceId", "500000"},
                                               {"cityId", "500100"},
                                               {"regionId", "500105"},
                                               {"address", "观音桥步行街 8 号"},
                                               {"type", "1"},
                                               {"receiptgoodsTime", "2"}})
            query.addQueryItem(key, value);
        QUrl url(baseUrl() + QStringLiteral("main/address/add"));
        url.setQuery(query);
        QNetworkRequest request(url);
        request.setRawHeader("Idempotency-Key", "get-key-1");
        return http.finish(nam.get(request));
    };
    const Answer first = add();
    ASSERT_EQ(first.code(), 10000) << first.message().toStdString();
    EXPECT_EQ(add().body, first.body);
    const auto row = server().databaseForTesting().selectOne(
        QStringLiteral("SELECT COUNT(*) AS n FROM addresses WHERE name = ?"), {QStringLiteral("重复的地址")});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value(QStringLiteral("n")).toLongLong(), 1);
}

// The same key with another body is not the same write: refused, and nothing done.
TEST_F(RepeatedReplies, AnotherRequestUnderAUsedKeyIsAConflict) {
    const QString mine = token(kPhone);
    ASSERT_EQ(reply(mine, "key-1").code(), 10000);
    const Answer changed = reply(mine, "key-1", QStringLiteral("只说两次"));
    EXPECT_EQ(changed.status, 422);
    EXPECT_NE(changed.code(), 10000);
    EXPECT_EQ(stored(), 1);
}

// A login's answer carries its session: never given again, not to the one who sent the
// same request, not to one who sends another under its key.
TEST_F(RepeatedReplies, ALoginIsNeverAnsweredAgain) {
    ASSERT_TRUE(server().trustDeviceForTesting(QString::fromLatin1(kPhone), QStringLiteral("device")));
    const Params form = loginForm();
    const Answer first = http.finish(start(QStringLiteral("main/user/login"), "login-key", form));
    const QString token = first.object().value("token").toString();
    ASSERT_FALSE(token.isEmpty()) << first.body.toStdString();
    const Answer again = http.finish(start(QStringLiteral("main/user/login"), "login-key", form));
    EXPECT_FALSE(again.body.contains(token.toUtf8()));
    EXPECT_NE(again.code(), 10000) << "its nonce is spent";
    const Answer other = http.finish(start(QStringLiteral("main/user/login"), "login-key", loginForm()));
    EXPECT_FALSE(other.body.contains(token.toUtf8()));
    EXPECT_NE(other.code(), 10000);
}

// Twenty logins at once under one key, most with a nonce of their own, some the same
// request again: the first is done, the others are conflicts or wait for it, and one
// session is opened.
TEST_F(RepeatedReplies, ParallelLoginsUnderOneKeyOpenOneSession) {
    ASSERT_TRUE(server().trustDeviceForTesting(QString::fromLatin1(kPhone), QStringLiteral("device")));
    const qint64 before = sessions();
    QList<Params> forms;
    for (int i = 0; i < 16; ++i) // as many live nonces as one name holds
        forms << loginForm();
    for (int i = 0; i < 4; ++i)
        forms << forms[i];
    QList<QNetworkReply *> started;
    for (const Params &form : std::as_const(forms))
        started << start(QStringLiteral("main/user/login"), "one-key", form);
    int opened = 0;
    for (QNetworkReply *r : std::as_const(started))
        opened += http.finish(r).object().value("token").toString().isEmpty() ? 0 : 1;
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(sessions(), before + 1);
}

// The same write sent again while the first is still being answered waits for it and
// gets its answer; nothing is done twice.
TEST_F(RepeatedReplies, ARepeatWhileTheFirstIsAnsweredWaitsForIt) {
    const QString mine = token(kPhone);
    const Params form{{QStringLiteral("token"), mine},
                      {QStringLiteral("topicid"), QStringLiteral("28")},
                      {QStringLiteral("content"), QStringLiteral("只说一次")},
                      {QStringLiteral("touid"), QStringLiteral("0")}};
    QList<QNetworkReply *> started;
    for (int i = 0; i < 5; ++i)
        started << start(QStringLiteral("community/reply/add"), "key-1", form);
    QList<QByteArray> bodies;
    for (QNetworkReply *r : std::as_const(started))
        bodies << http.finish(r).body;
    EXPECT_EQ(stored(), 1);
    for (const QByteArray &body : std::as_const(bodies))
        EXPECT_EQ(body, bodies.first());
}

// The store alone: a caller's answers are bounded per caller and all of them in bytes,
// so nobody's keyed calls push out another's, and a repeat waits for the first.
class RepeatedWritesStore : public StandInTest {
protected:
    static server::RecordedRequest request(const QByteArray &key, const QString &content = QStringLiteral("a")) {
        server::RecordedRequest r;
        r.method = QStringLiteral("POST");
        r.host = QStringLiteral("main");
        r.path = QStringLiteral("order/add");
        r.form = {{QStringLiteral("content"), content}};
        r.headers.insert(QByteArrayLiteral("idempotency-key"), key);
        r.remoteAddress = QStringLiteral("127.0.0.1");
        return r;
    }
    server::Reply answer(qint64 userId, const QByteArray &key, qsizetype bytes = 16) {
        return writes.answer(request(key), QStringLiteral("token-%1").arg(userId), userId, [this, bytes] {
            ++done;
            server::Reply r = server::envelope(10000, QString());
            r.body = QByteArray(bytes, 'x');
            return r;
        });
    }

    RepeatedWrites writes;
    int done = 0;
};

TEST_F(RepeatedWritesStore, OneCallersKeysPushOutNoOtherCallersAnswer) {
    answer(1, "mine");
    for (int i = 0; i < 10'000; ++i)
        answer(2, QByteArray::number(i));
    const int before = done;
    answer(1, "mine");
    EXPECT_EQ(done, before) << "the first answer again";
    EXPECT_LE(writes.keptCount(), RepeatedWrites::kMaxKeptPerCaller + 1);
}

TEST_F(RepeatedWritesStore, KeepsABoundInBytes) {
    const qsizetype large = RepeatedWrites::kMaxKeptBytes - 1024;
    for (qint64 caller = 1; caller <= 40; ++caller) {
        for (int i = 0; i < 20; ++i)
            answer(caller, QByteArray::number(i), large);
    }
    EXPECT_LE(writes.keptBytes(), RepeatedWrites::kMaxTotalBytes);
    EXPECT_GT(writes.keptBytes(), RepeatedWrites::kMaxTotalBytes / 2);
    const int before = done;
    answer(40, "19", large);
    EXPECT_EQ(done, before) << "the newest are kept";
    answer(1, "19", large);
    EXPECT_EQ(done, before + 1) << "the oldest went first";
    answer(7, "big", RepeatedWrites::kMaxKeptBytes + 1);
    answer(7, "big", RepeatedWrites::kMaxKeptBytes + 1);
    EXPECT_EQ(done, before + 3) << "no answer larger than a write's is kept";
}

TEST_F(RepeatedWritesStore, ARepeatWaitsForTheFirstAndTakesItsAnswer) {
    std::function<void(server::Reply)> finishFirst;
    const auto later = [&] {
        ++done;
        return server::replyLater([&](std::function<void(server::Reply)> d) { finishFirst = std::move(d); });
    };
    server::Reply first = writes.answer(request("k"), QStringLiteral("t"), 1, later);
    server::Reply second = writes.answer(request("k"), QStringLiteral("t"), 1, later);
    server::Reply other = writes.answer(request("k", QStringLiteral("b")), QStringLiteral("t"), 1, later);
    EXPECT_EQ(other.status, 422);
    QList<QByteArray> given;
    server::whenGiven(first, [&](server::Reply r) { given << r.body; });
    server::whenGiven(second, [&](server::Reply r) { given << r.body; });
    ASSERT_TRUE(finishFirst);
    EXPECT_TRUE(given.isEmpty());
    finishFirst(server::envelope(10000, QStringLiteral("once")));
    ASSERT_EQ(given.size(), 2);
    EXPECT_EQ(given[0], given[1]);
    EXPECT_EQ(done, 1);
}

} // namespace
} // namespace servertest
