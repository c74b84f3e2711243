// A write sent again under the key it first carried is answered as the first time and
// done once: a resend of QtNetwork's own after a dropped connection, or a user's retry.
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

class RepeatedReplies : public StandInTest, public ::testing::WithParamInterface<RepeatRow> {
protected:
    Answer reply(const QString &token, const QByteArray &key) {
        QNetworkRequest request{QUrl(baseUrl() + QStringLiteral("community/reply/add"))};
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        if (!key.isEmpty())
            request.setRawHeader("Idempotency-Key", key);
        const Params form{{QStringLiteral("token"), token},
                          {QStringLiteral("topicid"), QStringLiteral("28")},
                          {QStringLiteral("content"), QStringLiteral("只说一次")},
                          {QStringLiteral("touid"), QStringLiteral("0")}};
        return http.finish(m_nam.post(request, Http::encode(form)));
    }
    qint64 stored() {
        const auto row = server().databaseForTesting().selectOne(
            QStringLiteral("SELECT COUNT(*) AS n FROM topic_replies WHERE content = ?"), {QStringLiteral("只说一次")});
        return row ? row->value(QStringLiteral("n")).toLongLong() : -1;
    }

    QNetworkAccessManager m_nam;
};

TEST_P(RepeatedReplies, AreDoneOnceUnderOneKeyOfOneSession) {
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
    Rows, RepeatedReplies,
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

// Only so many answers are kept, the oldest going first, and none larger than a write's.
using RepeatedWritesStore = StandInTest;

TEST_F(RepeatedWritesStore, KeepsTheNewestUpToItsCountAndNoLargeAnswer) {
    RepeatedWrites writes;
    for (qsizetype i = 0; i <= RepeatedWrites::kMaxKept; ++i)
        writes.keep(QString::number(i), server::envelope(10000, QString::number(i)));
    EXPECT_FALSE(writes.find(QStringLiteral("0")));
    ASSERT_TRUE(writes.find(QStringLiteral("1")));
    EXPECT_TRUE(writes.find(QString::number(RepeatedWrites::kMaxKept)));

    server::Reply large = server::envelope(10000, QString());
    large.body = QByteArray(RepeatedWrites::kMaxKeptBytes + 1, 'x');
    writes.keep(QStringLiteral("large"), large);
    EXPECT_FALSE(writes.find(QStringLiteral("large")));
}

} // namespace
} // namespace servertest
