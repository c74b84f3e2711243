// Every write whose answer is lost (the connection reset after the work, the answer too
// late, its body cut) is done once: the retry carries the key of the lost one and is
// answered as the first was, with its own words, instead of doing it again or saying
// that it was done already.
#include "core/net/Httphelper.h"
#include "core/net/JsonMap.h"

#include "Recorder.h"
#include "ServerTest.h"

#include "server/Database.h"

#include <gtest/gtest.h>

namespace {

// Selects both the address a write goes to, in url(), and the prefix of the route its fault is set
// on, in route(). In both methods the last branch takes whatever is neither Main nor Community, so
// a new host needs a branch of its own in each.
enum class Host { Main, Community, Shop };

// One write and the means to see that it happened. count must select a single number named n that
// one successful write raises by exactly one; said may be null, and then only the success of the
// answer is checked.
struct WriteRow {
    const char *name;
    Host host;
    const char *path;
    bool post; // as the client sends it
    QVariantMap params;
    const char *count; // the rows the write adds to
    const char *said;  // what its first answer says
};

struct LostCase {
    const char *name;
    server::FaultKind kind;
};

// CartAdd sums quantities instead of counting rows, so a unit added to a line already in the cart
// still shows, and COALESCE turns the sum over an empty cart from NULL into 0. The params leave
// out the token, which send() puts in.
const WriteRow kWrites[] = {
    {"AddressAdd",
     Host::Main,
     "address/add",
     false,
     {{"name", QStringLiteral("重发五")},
      {"mobile", "13612345678"},
      {"province", "x"},
      {"provinceId", "500000"},
      {"city", "x"},
      {"cityId", "500100"},
      {"regionName", "x"},
      {"regionId", "500105"},
      {"address", QStringLiteral("观音桥步行街 8 号")},
      {"type", "1"},
      {"receiptgoodsTime", "2"}},
     "SELECT COUNT(*) AS n FROM addresses",
     nullptr},
    {"CollectionAdd",
     Host::Main,
     "collection/add",
     false,
     {{"packetId", "101"}, {"advertisingId", "2101"}},
     "SELECT COUNT(*) AS n FROM collections",
     "收藏成功"},
    {"CouponSignUp",
     Host::Main,
     "coupon/add",
     false,
     {{"name", QStringLiteral("王先生")}, {"mobile", "13812345678"}, {"mid", "3101"}, {"aid", "2101"}},
     "SELECT COUNT(*) AS n FROM coupon_signups",
     nullptr},
    {"FriendRequest",
     Host::Community,
     "im/user/addfriend",
     false,
     {{"memberId", "ydl2024"}},
     "SELECT COUNT(*) AS n FROM im_requests",
     nullptr},
    {"PostPraise",
     Host::Community,
     "topic/praise",
     true,
     {{"id", "28"}, {"type", "1"}},
     "SELECT COUNT(*) AS n FROM topic_praises",
     "点赞成功"},
    {"CommunityFollow",
     Host::Community,
     "attention/add",
     true,
     {{"communityId", "4"}, {"isattention", "1"}},
     "SELECT COUNT(*) AS n FROM community_follows",
     "关注成功"},
    {"Reply",
     Host::Community,
     "reply/add",
     true,
     {{"topicid", "28"}, {"content", QStringLiteral("只说一次")}, {"touid", "0"}},
     "SELECT COUNT(*) AS n FROM topic_replies",
     nullptr},
    {"CartAdd",
     Host::Shop,
     "cart/add",
     true,
     {{"productId", "3"}, {"num", "1"}},
     "SELECT COALESCE(SUM(num), 0) AS n FROM cart_lines",
     nullptr},
    {"BuyNow",
     Host::Shop,
     "order/addNowOrder",
     true,
     {{"productId", "1"}, {"num", "1"}, {"addressId", "2"}, {"orderSumPrice", "39.90"}},
     "SELECT COUNT(*) AS n FROM orders",
     nullptr},
};

// The name LateBy15s repeats the 15'000 ms that the test sets as the fault's delay, so the two
// change together.
const LostCase kLosses[] = {{"ResetAfterWork", server::FaultKind::Reset},
                            {"LateBy15s", server::FaultKind::Late},
                            {"Truncated", server::FaultKind::Truncated}};

struct WalkParam {
    WriteRow write;
    LostCase loss;
};

// Crosses the two tables, nine writes by three losses, into 27 cases; a row added to either table
// is walked without further change.
std::vector<WalkParam> everyWriteUnderEveryLoss() {
    std::vector<WalkParam> all;
    for (const WriteRow &write : kWrites) {
        for (const LostCase &loss : kLosses)
            all.push_back({write, loss});
    }
    return all;
}

class LostWritesWalk : public test::ServerTest, public ::testing::WithParamInterface<WalkParam> {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        // The server issues the token directly, with no login call. Each send() of a test carries
        // this same token, so the retry comes from the same account as the lost write.
        m_token = server().issueTokenForTesting(QStringLiteral("13800138000"));
        ASSERT_FALSE(m_token.isEmpty());
    }
    void TearDown() override {
        server().clearFaults();
        ServerTest::TearDown();
    }

    QString url(const WriteRow &write) const {
        const QString host = write.host == Host::Main        ? mainHost()
                             : write.host == Host::Community ? communityHost()
                                                             : shopHost();
        return host + QLatin1String(write.path);
    }
    // The name the fault is set under: AddressAdd gives "main/address/add", where url() has the
    // host's address in front of the same path.
    QString route(const WriteRow &write) const {
        return QLatin1String(write.host == Host::Main        ? "main/"
                             : write.host == Host::Community ? "community/"
                                                             : "shop/") +
               QLatin1String(write.path);
    }
    // Returns -1 when the query gives no row, which the test's check that the first count is at
    // least 0 turns into an early stop.
    qint64 stored(const WriteRow &write) {
        const auto row = server().databaseForTesting().selectOne(QLatin1String(write.count));
        return row ? row->value(QStringLiteral("n")).toLongLong() : -1;
    }
    // Sends the write as its client does; runs the clock past its time-out if need be.
    std::unique_ptr<test::Recorder<QJsonValue>> send(const WriteRow &write) {
        QVariantMap params = write.params;
        params.insert(QStringLiteral("token"), m_token);
        // Taken before the request goes out, so that an answer held back for this write shows as a
        // higher count.
        const int held = server().heldAnswerCount();
        auto recorder = std::make_unique<test::Recorder<QJsonValue>>(
            write.post ? Httphelper::AFPOST(url(write), params) : Httphelper::AFGET(url(write), params));
        // Time runs on only once the service holds this answer back.
        if (test::waitUntil([&] { return recorder->finished() || server().heldAnswerCount() > held; }) &&
            !recorder->finished())
            advance(10'000);
        // A held answer has had 10 s run past it by now, less than its 15 s delay, so the request
        // ends without it; a reset or cut answer already finished in the first wait. EXPECT is
        // used because ASSERT cannot return from a method that has a result.
        EXPECT_TRUE(test::waitUntil([&] { return recorder->finished(); }));
        return recorder;
    }

    QString m_token;
};

TEST_P(LostWritesWalk, LeavesOneRowAndTheRetryTellsWhatWasDone) {
    const WriteRow &write = GetParam().write;
    // The later counts are relative to this one, so rows stored beforehand do not matter.
    const qint64 before = stored(write);
    ASSERT_GE(before, 0);

    server::Fault fault{GetParam().loss.kind};
    fault.delayMs = 15'000;
    server().setFault(route(write), fault);
    const auto lost = send(write);
    EXPECT_FALSE(lost->errors.empty()) << "the answer was lost";
    // The client saw an error, yet the row must be there: without it the retry would simply be a
    // first write and prove nothing.
    EXPECT_EQ(stored(write), before + 1) << "the service did the work";

    server().clearFaults();
    const auto again = send(write);
    ASSERT_TRUE(again->errors.empty());
    ASSERT_FALSE(again->values.empty());
    const QJsonValue answer = again->last();
    EXPECT_TRUE(json::isSuccess(answer)) << json::text(answer, u"message").toStdString();
    if (write.said) {
        EXPECT_EQ(json::text(answer, u"message"), QString::fromUtf8(write.said));
    }
    EXPECT_EQ(stored(write), before + 1) << "done once";

    // Once an answer was read, the same write again is a new one.
    const auto third = send(write);
    ASSERT_FALSE(third->values.empty());
    // A repeat may be refused, and a refusal passes. If it succeeds, the count must reach before +
    // 2: success with before + 1 would mean that the finished write's key was used again.
    if (json::isSuccess(third->last())) {
        EXPECT_EQ(stored(write), before + 2);
    }
}

// Gives names such as CartAdd_LateBy15s. GoogleTest accepts only letters, digits and underscores
// here, and each name must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Writes, LostWritesWalk, ::testing::ValuesIn(everyWriteUnderEveryLoss()), [](const auto &info) {
    return std::string(info.param.write.name) + "_" + info.param.loss.name;
});

} // namespace
