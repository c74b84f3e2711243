// The order-centre client: where each call goes and with what, and how answers of
// every shape become what its streams emit.
#include "Recorder.h"
#include "ServerTest.h"

#include "core/net/ClientMapping.h"
#include "platform/foundation/Settings.h"
#include "shop/data/JQXOrderCenterService.h"

#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerResponse>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Stands for a key that was not sent, so a parameter sent with empty text still reads differently
// from a missing one.
const QString kAbsent = QStringLiteral("<absent>");

// Answers the first match, so a key sent twice looks the same here as one sent once. The size
// checks on the recorded pairs are what expose a duplicate.
QString valueOf(const server::NameValues &pairs, const QString &key) {
    for (const auto &p : pairs)
        if (p.first == key)
            return p.second;
    return kAbsent;
}

// Runs a stream to its end; answers what it emitted last (a default value when none).
template <typename T> struct OrderCenterClientOutcome {
    // What the stream emitted, in order. An empty vector means no emission, which the tests keep
    // apart from one emission of an empty list.
    std::vector<T> values;
    std::vector<rx::Error> errors;
};
// The wait is a non-fatal EXPECT because GoogleTest's fatal assertions need a function returning
// void. On a timeout the test is marked failed, but the caller still gets whatever was recorded so
// far, so callers check sizes before taking an element.
template <typename T> OrderCenterClientOutcome<T> run(const rx::Observable<T> &stream) {
    test::Recorder<T> rec(stream);
    EXPECT_TRUE(test::waitUntil([&] { return rec.finished(); }));
    return {rec.values, rec.errors};
}

// One client call and the request it must produce. The host, path and method are compared as text
// with what the test server recorded.
struct CallRow {
    const char *name;
    // Takes the service and the parameters by reference and returns nothing, which lets calls with
    // different stream types share one table.
    std::function<void(JQXOrderCenterService &, const QVariantMap &)> call;
    const char *method;
    const char *host;
    const char *path;
    bool sendsParameters; // false: the two region calls, which send only the id
    // GoogleTest finds this by argument-dependent lookup and prints the row's name in its messages
    // instead of the raw bytes of the struct.
    friend void PrintTo(const CallRow &row, std::ostream *os) { *os << row.name; }
};

// Drops the outcome, since the call table judges the request that left and not how its answer was
// mapped. T is deduced from the argument, so the rows need not name their model types.
template <typename T> void finish(const rx::Observable<T> &stream) {
    run(stream);
}

// OrderAdd and TradePay are the POST rows, and TradePay is the one row on the "shop" host. The
// name of each row becomes part of a test name, so it must be unique and made of letters, digits
// or underscores.
const CallRow kCalls[] = {
    {"AddressList", [](auto &s, auto &p) { finish(s.serviceRequestMyAddressList(p)); }, "GET", "main",
     "address/addresslist", true},
    {"DeleteAddress", [](auto &s, auto &p) { finish(s.serviceRequestDeleShop(p)); }, "GET", "main", "address/del",
     true},
    {"Provinces", [](auto &s, auto &) { finish(s.serviceRequestAllAreaData()); }, "GET", "main", "address/province",
     false},
    {"Regions", [](auto &s, auto &) { finish(s.serviceRequestCityDataForId(QStringLiteral("11"))); }, "GET", "main",
     "address/region", false},
    {"AddAddress", [](auto &s, auto &p) { finish(s.serviceRequestAddAddress(p)); }, "GET", "main", "address/add", true},
    {"EditAddress", [](auto &s, auto &p) { finish(s.serviceRequestEditAddress(p)); }, "GET", "main", "address/update",
     true},
    {"Orders", [](auto &s, auto &p) { finish(s.serviceRequestAllMyOrderList(p)); }, "GET", "main", "order/getorders",
     true},
    {"OrderCounts", [](auto &s, auto &p) { finish(s.serviceRequestOrderNum(p)); }, "GET", "main", "group/allnum", true},
    {"OrderAdd", [](auto &s, auto &p) { finish(s.serviceRequestOrderAdd(p)); }, "POST", "main", "order/add", true},
    {"TradePay", [](auto &s, auto &p) { finish(s.serviceRequestTradePay(p)); }, "POST", "shop", "trade/pay", true},
    {"OrderUpdate", [](auto &s, auto &p) { finish(s.serviceRequestOrderUpdate(p)); }, "GET", "main", "order/update",
     true},
    {"OrderCancel", [](auto &s, auto &p) { finish(s.serviceRequestOrderCancel(p)); }, "GET", "main", "order/cancel",
     true},
    {"GroupBuys", [](auto &s, auto &p) { finish(s.serviceRequestMyCustomerList(p)); }, "GET", "main", "group/groups",
     true},
    {"GroupBuyCancel", [](auto &s, auto &p) { finish(s.serviceRequestMyCustomerDel(p)); }, "GET", "main",
     "group/cancelgroups", true},
    {"PayOrder", [](auto &s, auto &p) { finish(s.serviceRequestPayOrder(p)); }, "GET", "main", "product/topay", true},
    {"OrderDetail", [](auto &s, auto &p) { finish(s.serviceRequestOrderDetail(p)); }, "GET", "main", "order/detail",
     true},
    {"Logistics", [](auto &s, auto &p) { finish(s.serviceRequestOrderLogistic(p)); }, "GET", "main", "express/info",
     true},
    {"GroupDetail", [](auto &s, auto &p) { finish(s.serviceRequestGroupDetail(p)); }, "GET", "main", "group/detail",
     true},
};

// The parameter comes through WithParamInterface because ServerTest already brings in the
// GoogleTest base class; TestWithParam would bring in a second one.
class OrderCenterCallTest : public test::ServerTest, public ::testing::WithParamInterface<CallRow> {
protected:
    JQXOrderCenterService service;
};

TEST_P(OrderCenterCallTest, ReachesItsHostAndPathWithTheCallersParameters) {
    const CallRow &row = GetParam();
    // The order id holds a blank and an ampersand, which would break or split the parameter if
    // sent unescaped. The page number is an int, to show that numbers travel as plain text.
    const QVariantMap params{{QStringLiteral("token"), QStringLiteral("tok-7")},
                             {QStringLiteral("orderId"), QStringLiteral("SO 20&1")},
                             {QStringLiteral("pageNumber"), 2}};
    // Returns after the stream has finished or the wait has run out, so the request log can be
    // read straight away.
    row.call(service, params);
    const auto all = server().requests();
    // One call must make exactly one request. The check is fatal because first() on an empty list
    // is invalid.
    ASSERT_EQ(all.size(), 1);
    const server::RecordedRequest &r = all.first();
    EXPECT_EQ(r.method, QLatin1String(row.method));
    EXPECT_EQ(r.host, QLatin1String(row.host));
    EXPECT_EQ(r.path, QLatin1String(row.path));
    // GET calls carry their parameters in the URL query and POST calls in the form body, so the
    // same checks run on whichever applies.
    const server::NameValues &sent = r.method == QLatin1String("GET") ? r.query : r.form;
    // The caller did not pass this one; it is added on the way out, for both methods and for the
    // region calls too.
    EXPECT_EQ(valueOf(sent, "source"), "IOS");
    if (row.sendsParameters) {
        EXPECT_EQ(valueOf(sent, "token"), "tok-7");
        EXPECT_EQ(valueOf(sent, "orderId"), "SO 20&1");
        EXPECT_EQ(valueOf(sent, "pageNumber"), "2");
        // Three parameters from the caller plus "source" make four, so nothing was added, lost or
        // sent twice.
        EXPECT_EQ(sent.size(), 4);
    } else {
        EXPECT_EQ(valueOf(sent, "token"), kAbsent);
    }
}

INSTANTIATE_TEST_SUITE_P(Calls, OrderCenterCallTest, ::testing::ValuesIn(kCalls),
                         [](const auto &info) { return std::string(info.param.name); });

// Tests that need a particular answer call answerWith before the service. Those that don't call it
// talk to the server of ServerTest, whose request log they can read; requests to the canned server
// do not show up there.
class OrderCenterClientTest : public test::ServerTest {
protected:
    // Points the main host at a server that answers the address list and the add call
    // with `body`, as JSON.
    void answerWith(const QByteArray &body) {
        // The route handlers read the member when a request arrives, so a later call changes the
        // answer without building another server.
        m_body = body;
        if (!m_canned) {
            m_canned = std::make_unique<QHttpServer>();
            // The override below ends in "/main/" and the client appends paths such as
            // "address/add", so the routes have to carry that prefix. A call to a path not listed
            // here gets no canned answer.
            for (const char *path : {"/main/address/addresslist", "/main/address/add"})
                m_canned->route(QLatin1String(path),
                                [this] { return QHttpServerResponse(QByteArrayLiteral("application/json"), m_body); });
            // Port 0 lets the system choose a free port, which keeps parallel test runs from
            // colliding. A result of 0 means that listening failed.
            const quint16 port = m_canned->listen(QHostAddress::LocalHost, 0);
            ASSERT_NE(port, 0);
            // Redirects the main host alone; the trailing slash is needed for the relative paths
            // to join on.
            platform::Settings::instance().setOverride(QStringLiteral("hosts/main"),
                                                       QStringLiteral("http://127.0.0.1:%1/main/").arg(port));
        }
    }
    // The handlers capture this fixture and use m_body, which as the later member is destroyed
    // before m_canned. Resetting the server first ends the handlers while the body still exists.
    void TearDown() override {
        m_canned.reset();
        ServerTest::TearDown();
    }

    JQXOrderCenterService service;

private:
    std::unique_ptr<QHttpServer> m_canned;
    QByteArray m_body;
};

// The region call carries the id first, escaped so it cannot add parameters or
// change the path, and the request layer's "source" after it.
TEST_F(OrderCenterClientTest, TheRegionIdGoesIntoTheUrlEscaped) {
    // Sent unescaped, this id would read as regionId=11 plus a separate token parameter, and it
    // also carries path steps.
    run(service.serviceRequestCityDataForId(QStringLiteral("11&token=x/../y")));
    const auto all = server().requests();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all.first().path, "address/region");
    // An unescaped ampersand would make this three: regionId, token and source.
    ASSERT_EQ(all.first().query.size(), 2);
    EXPECT_EQ(all.first().query.at(0), qMakePair(QStringLiteral("regionId"), QStringLiteral("11&token=x/../y")));
    EXPECT_EQ(all.first().query.at(1).first, "source");
}

// A raw answer body and the number of rows that the list mapping should make of it.
struct OrderCenterClientListCase {
    const char *name;
    const char *body;
    int rows; // -1: an accepted answer whose list cannot be read fails
    friend void PrintTo(const OrderCenterClientListCase &c, std::ostream *os) { *os << c.name; }
};

class OrderCenterListMappingTest : public OrderCenterClientTest,
                                   public ::testing::WithParamInterface<OrderCenterClientListCase> {};

// Sends each body through the real request layer, so the parsing of the envelope is covered along
// with the mapping.
TEST_P(OrderCenterListMappingTest, OnlyASuccessWithAnArrayGivesRows) {
    answerWith(GetParam().body);
    const auto out = run(service.serviceRequestMyAddressList({{QStringLiteral("token"), QStringLiteral("t")}}));
    // An unreadable list must end in an error and no value, so that a screen cannot take it for an
    // empty address book.
    if (GetParam().rows < 0) {
        EXPECT_TRUE(out.values.empty());
        ASSERT_EQ(out.errors.size(), 1u);
        EXPECT_EQ(out.errors.front().code, mapping::kUnreadable);
        return;
    }
    ASSERT_TRUE(out.errors.empty());
    // Zero rows still means one emission, of an empty list; a stream that finished without a value
    // would fail here.
    ASSERT_EQ(out.values.size(), 1u);
    EXPECT_EQ(out.values.front().size(), GetParam().rows);
}

// An empty text as payload counts as an empty list, while null or an object under an accepted code
// is an error. The refusal carries one row, yet gives 0 because its code is not 10000. The bare
// array has no code at all and gives 0 too.
INSTANTIATE_TEST_SUITE_P(
    Answers, OrderCenterListMappingTest,
    ::testing::Values(
        OrderCenterClientListCase{"Rows", R"({"code":10000,"message":"ok","resultCode":[{"id":5},{"id":6}]})", 2},
        OrderCenterClientListCase{"CodeAsText", R"({"code":"10000","resultCode":[{"id":5}]})", 1},
        OrderCenterClientListCase{"EmptyText", R"({"code":10000,"message":"ok","resultCode":""})", 0},
        OrderCenterClientListCase{"Null", R"({"code":10000,"message":"ok","resultCode":null})", -1},
        OrderCenterClientListCase{"Object", R"({"code":10000,"resultCode":{"id":5}})", -1},
        OrderCenterClientListCase{"Refusal", R"({"code":20001,"message":"no","resultCode":[{"id":5}]})", 0},
        OrderCenterClientListCase{"Array", "[]", 0}),
    [](const auto &info) { return std::string(info.param.name); });

// Ids arrive here both as numbers (id, provinceId) and as texts (cityId, regionId), and the model
// holds them as text either way.
TEST_F(OrderCenterClientTest, AListRowMapsEveryAddressField) {
    answerWith(R"({"code":10000,"resultCode":[{"id":31,"add_time":"2024-05-01","address":"文三路 90 号",
        "city":"杭州市","cityId":"330100","province":"浙江省","provinceId":330000,"regionName":"西湖区",
        "regionId":"330106","receiptgoodsTime":"1","isdefault":"1","mobile":"13800138000","name":"张三",
        "type":1,"uid":"7"}]})");
    const auto out = run(service.serviceRequestMyAddressList({}));
    ASSERT_EQ(out.values.size(), 1u);
    ASSERT_EQ(out.values.front().size(), 1);
    const JQXOrderMyAddressModel &a = out.values.front().first();
    EXPECT_EQ(a.aid, "31");
    EXPECT_EQ(a.provinceId, "330000");
    EXPECT_EQ(a.regionName, "西湖区");
    // The opposite conversion from the ids: the text "1" becomes a number.
    EXPECT_EQ(a.receiptgoodsTime, 1);
    EXPECT_EQ(a.type, 1);
    EXPECT_FALSE(a.isPersonal());
    EXPECT_EQ(a.isdefault, "1");
    EXPECT_EQ(a.add_time, "2024-05-01");
}

// An answer to the add call and the model expected from it. Where model is false, the remaining
// fields hold the defaults of an unmapped model.
struct ObjectCase {
    const char *name;
    const char *body;
    bool model;
    qint64 code;
    const char *message;
    const char *aid;
    friend void PrintTo(const ObjectCase &c, std::ostream *os) { *os << c.name; }
};

class OrderCenterObjectMappingTest : public OrderCenterClientTest, public ::testing::WithParamInterface<ObjectCase> {};

// Unlike the list mapping, a refusal here is a value and not an error or an empty result, so the
// caller can read its code and message.
TEST_P(OrderCenterObjectMappingTest, AnyObjectIsAModelWithItsCode) {
    const ObjectCase &c = GetParam();
    answerWith(c.body);
    const auto out = run(service.serviceRequestAddAddress({}));
    ASSERT_TRUE(out.errors.empty());
    ASSERT_EQ(out.values.size(), 1u);
    const JQXAddressSuccessModel &m = out.values.front();
    EXPECT_EQ(m.mapped, c.model);
    EXPECT_EQ(m.code, c.code);
    EXPECT_EQ(m.message, QString::fromUtf8(c.message));
    EXPECT_EQ(m.aid, QString::fromUtf8(c.aid));
}

// The refusal has an empty text where the payload object would be, so no id is found and aid stays
// empty. The array still emits one value, with mapped false and code 0.
INSTANTIATE_TEST_SUITE_P(
    Answers, OrderCenterObjectMappingTest,
    ::testing::Values(ObjectCase{"Saved", R"({"code":10000,"message":"成功","resultCode":{"id":42}})", true, 10000,
                                 "成功", "42"},
                      ObjectCase{"Refusal", R"({"code":20001,"message":"地址不存在","resultCode":""})", true, 20001,
                                 "地址不存在", ""},
                      ObjectCase{"Array", "[1,2]", false, 0, "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

// The request layer reads a body only as an object or an array, so JSON null reaches
// the mapping from nowhere else.
TEST(OrderCenterMapping, JsonNullIsNoModelAndNoRows) {
    // The stream is made in place, so this test needs neither a server nor the fixture.
    const auto null = rx::Observable<QJsonValue>::just(QJsonValue(QJsonValue::Null));
    const auto object = run(mapping::object<JQXAddressSuccessModel>(null));
    ASSERT_EQ(object.values.size(), 1u);
    EXPECT_FALSE(object.values.front().mapped);
    // A null in place of the whole answer gives an empty list, whereas a null "resultCode" inside
    // an accepted envelope is an error, as the Null row above shows.
    const auto list = run(mapping::listOnSuccess<JQXOrderMyAddressModel>(null));
    ASSERT_EQ(list.values.size(), 1u);
    EXPECT_TRUE(list.values.front().isEmpty());
}

TEST_F(OrderCenterClientTest, ATransportFailureIsTheErrorAndNothingIsMapped) {
    // The one fault set under "*" has to hold for the three different paths requested below.
    server().setFault(QStringLiteral("*"), {server::FaultKind::Html500});
    const auto list = run(service.serviceRequestMyAddressList({}));
    EXPECT_TRUE(list.values.empty());
    EXPECT_EQ(list.errors.size(), 1u);
    const auto object = run(service.serviceRequestOrderDetail({}));
    EXPECT_TRUE(object.values.empty());
    EXPECT_EQ(object.errors.size(), 1u);
    const auto regions = run(service.serviceRequestAllAreaData());
    EXPECT_TRUE(regions.values.empty());
    EXPECT_EQ(regions.errors.size(), 1u);
}

} // namespace
