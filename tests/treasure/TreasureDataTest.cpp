// The treasure data layer: the answers' mappings, the calls' roads and the view models'
// slots and tags, over the wire where the service takes part.
#include "Recorder.h"
#include "ServerTest.h"

#include "core/net/ClientMapping.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "server/StandInServer.h"
#include "treasure/JQXCollectViewModel.h"
#include "treasure/JQXTreasureBoxInfoViewModel.h"
#include "treasure/JQXTreasureViewModel.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace treasure_test {
namespace {

QJsonValue parse(const char *json) {
    return QJsonDocument::fromJson(QByteArray(json)).isObject()
               ? QJsonValue(QJsonDocument::fromJson(QByteArray(json)).object())
               : QJsonDocument::fromJson(QByteArray("[") + json + "]").array().at(0);
}

// The list: rows only from an answer with code 10000; a refusal fails with its message.
struct ListCase {
    // Becomes the suffix of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char *name;
    const char *answer;
    int rows;     // -1: fails
    bool refusal; // how it fails
    // Compared on any failure, so "" is a demand too: a failure that is no refusal has to carry an
    // empty message.
    const char *message;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ListCase; cases are then printed by name.
void PrintTo(const ListCase &c, std::ostream *os) {
    *os << c.name;
}

class ListMapping : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListMapping, RowsOrAFailure) {
    const ListCase &c = GetParam();
    test::Recorder<QList<JQXTreasureModel>> out(
        mapping::listOrRefusal<JQXTreasureModel>(rx::Observable<QJsonValue>::just(parse(c.answer))));
    if (c.rows < 0) {
        ASSERT_EQ(out.errors.size(), 1u);
        EXPECT_EQ(mapping::isRefusal(out.errors[0]), c.refusal);
        EXPECT_EQ(out.errors[0].message, QString::fromUtf8(c.message));
        EXPECT_TRUE(out.values.empty());
        return;
    }
    ASSERT_EQ(out.values.size(), 1u);
    ASSERT_EQ(out.values[0].size(), c.rows);
    if (c.rows > 0) {
        EXPECT_EQ(out.values[0][0].packetId, "7");
        EXPECT_EQ(out.values[0][0].title, QStringLiteral("烧麦"));
    }
}

// The code decides before the payload does: 10000 with "" in place of an array gives a list of 0
// rows, while 20001 with a row gives no list, just the refusal. The code "30000" is text and still
// refuses. Null, a bare array and a text have no code to read, so they fail without being
// refusals, the array even though it holds a row.
INSTANTIATE_TEST_SUITE_P(
    Answers, ListMapping,
    ::testing::Values(ListCase{"OneRow", R"({"code":10000,"resultCode":[{"id":7,"title":"烧麦"}]})", 1, false, ""},
                      ListCase{"EmptyPayload", R"({"code":10000,"resultCode":""})", 0, false, ""},
                      ListCase{"RefusalWithRows", R"({"code":20001,"message":"没有权限","resultCode":[{"id":7}]})", -1,
                               true, "没有权限"},
                      ListCase{"RefusalWithoutRows", R"({"code":"30000","message":"稍后再试","resultCode":""})", -1,
                               true, "稍后再试"},
                      ListCase{"Null", "null", -1, false, ""}, ListCase{"Array", R"([{"id":7}])", -1, false, ""},
                      ListCase{"Text", R"("ok")", -1, false, ""}),
    [](const auto &info) { return std::string(info.param.name); });

// Two levels are flattened into one model: code and message come from the outer object, money, aid
// and the pictures from resultCode. Numbers become text on the way, 5 to "5".
TEST(BoxDetailMapping, TakesTheCodeAsTextAndTheRestFromTheResult) {
    const auto only = JQXBoxInfoModel::fromJson(parse(R"({"code":10000,"resultCode":{"money":5,"aid":"2101"}})"));
    EXPECT_TRUE(only.mapped);
    EXPECT_EQ(only.code, "10000");
    EXPECT_TRUE(only.isSuccess());
    EXPECT_EQ(only.money, "5");
    EXPECT_EQ(only.aid, "2101");
    EXPECT_TRUE(only.mid.isEmpty() && only.title.isEmpty() && only.bgmusic.isEmpty() && only.link.isEmpty());
    EXPECT_TRUE(only.advertisingPics.isEmpty());

    const auto empty = JQXBoxInfoModel::fromJson(parse(R"({"code":20001,"message":"宝箱不存在","resultCode":""})"));
    EXPECT_EQ(empty.code, "20001");
    EXPECT_FALSE(empty.isSuccess());
    EXPECT_EQ(empty.message, QStringLiteral("宝箱不存在"));
    EXPECT_TRUE(empty.aid.isEmpty() && empty.money.isEmpty());

    // A picture may lack its content, and couponPics of the wrong type, the text "x", becomes an
    // empty list without spoiling advertisingPics.
    const auto pictures = JQXBoxInfoModel::fromJson(parse(
        R"({"code":10000,"resultCode":{"advertisingPics":[{"pic":"a.jpg","content":"A"},{"pic":"b.jpg"}],"couponPics":"x"}})"));
    ASSERT_EQ(pictures.advertisingPics.size(), 2);
    EXPECT_EQ(pictures.advertisingPics[0].content, "A");
    EXPECT_EQ(pictures.advertisingPics[1].pic, "b.jpg");
    EXPECT_TRUE(pictures.couponPics.isEmpty());
}

// objectOrFailure() turns an answer of the wrong shape into an error instead of an empty model. It
// is no refusal, as there was no code that could refuse.
TEST(BoxDetailMapping, AnAnswerThatIsNoObjectFails) {
    for (const char *answer : {"null", "[]", "\"x\"", "12"}) {
        test::Recorder<JQXBoxInfoModel> out(
            mapping::objectOrFailure<JQXBoxInfoModel>(rx::Observable<QJsonValue>::just(parse(answer))));
        EXPECT_TRUE(out.values.empty()) << answer;
        ASSERT_EQ(out.errors.size(), 1u) << answer;
        EXPECT_FALSE(mapping::isRefusal(out.errors[0]));
    }
}

// The parts are mapped independently: goldEggModel as an empty array and businessModel left out
// keep mapped false, and the other two are still read.
TEST(TreasureInfoMapping, EachPartFromItsMember) {
    const auto info = JQXTreasureInfoModel::fromJson(parse(
        R"({"code":10000,"advModel":{"id":3,"regionName":"长安区"},"storeModel":{"id":"9","title":"店"},"goldEggModel":[]})"));
    EXPECT_EQ(info.advModel.adv_id, "3");
    EXPECT_EQ(info.advModel.regionName, QStringLiteral("长安区"));
    EXPECT_EQ(info.storeModel.store_id, "9");
    EXPECT_FALSE(info.goldEggModel.mapped);
    EXPECT_FALSE(info.businessModel.mapped);
}

// Over the wire, with the demo account logged in.
class TreasureCalls : public test::ServerTest {
protected:
    // The token is both issued by the server and written to the session store. Tests that name
    // their parameters pass m_token; refresh() is given none, and its request is still expected to
    // carry the token.
    void SetUp() override {
        ServerTest::SetUp();
        m_token = server().issueTokenForTesting(QStringLiteral("13800138000"));
        JQXUserInfoManagerShared::writeEncrypted(session_key::kAccessToken, m_token);
    }
    bool settled(const std::function<bool()> &done) { return test::waitUntil(done); }

    QString m_token;
};

TEST_F(TreasureCalls, EachCallReachesItsPathWithTheCallersParameters) {
    struct Row {
        std::function<void(JQXTreasureService &, const QVariantMap &, rx::DisposeBag &)> call;
        QString method;
        QString path;
    };
    // Generic over the stream, so one helper can serve streams of different value types; the
    // values are ignored because the test looks at what the server received.
    auto keep = [](rx::DisposeBag &bag, const auto &stream) { bag << stream.subscribe([](const auto &) {}); };
    const Row rows[] = {
        {[&](auto &s, auto &p, auto &b) { keep(b, s.serviceRequestBoxList(p)); }, "GET", "packet/mypacket"},
        {[&](auto &s, auto &p, auto &b) { keep(b, s.serviceRequestBoxInfo(p)); }, "GET", "packet/detail"},
        {[&](auto &s, auto &p, auto &b) { keep(b, s.serviceRequestGetMoney(p)); }, "POST", "packet/addpeach"},
        {[&](auto &s, auto &p, auto &b) { keep(b, s.serviceRequestApply(p)); }, "GET", "coupon/add"},
        {[&](auto &s, auto &p, auto &b) { keep(b, s.serviceRequestCollectBox(p)); }, "GET", "collection/add"},
    };
    JQXTreasureService service;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        // Otherwise the previous row's request would end the wait below at once and be the one
        // that last() returns.
        server().clearRequests();
        rx::DisposeBag bag;
        row.call(service, {{"token", m_token}, {"packetId", "101"}}, bag);
        ASSERT_TRUE(settled([&] { return !server().requests().isEmpty(); }));
        const auto r = server().requests().last();
        EXPECT_EQ(r.method, row.method);
        EXPECT_EQ(r.path, row.path);
        const auto &sent = row.method == "GET" ? r.query : r.form;
        EXPECT_TRUE(sent.contains({QStringLiteral("packetId"), QStringLiteral("101")}));
        // The caller did not pass source, so it is added on the way to the wire.
        EXPECT_TRUE(sent.contains({QStringLiteral("source"), QStringLiteral("IOS")}));
    }
}

// Collecting and claiming both write boxInfoModel(), so the second answer replaces the first and
// the code goes from 10000 to 20001. The tag tells them apart: kCollectTag for the collection, an
// invalid QVariant for the claim.
TEST_F(TreasureCalls, CollectThenClaimLeavesTheClaimInTheSharedSlot) {
    JQXTreasureBoxInfoViewModel vm;
    test::Recorder<QVariant> tags(vm.updatedContentSignal());
    vm.requestCollectBox({{"token", m_token}, {"packetId", "101"}, {"advertisingId", "2101"}});
    ASSERT_TRUE(settled([&] { return tags.count() == 1; }));
    EXPECT_EQ(vm.boxInfoModel().code, 10000);
    vm.requestGetMoney({{"sign", "not-a-sign"}});
    ASSERT_TRUE(settled([&] { return tags.count() == 2; }));
    EXPECT_EQ(tags.values[0].toString(), JQXTreasureBoxInfoViewModel::kCollectTag);
    EXPECT_FALSE(tags.values[1].isValid());
    EXPECT_EQ(vm.boxInfoModel().code, 20001);
    EXPECT_FALSE(vm.boxInfoModel().message.isEmpty());
}

TEST_F(TreasureCalls, ADetailThatIsNoJsonObjectGoesToTheErrorStream) {
    JQXTreasureBoxInfoViewModel vm;
    test::Recorder<QVariant> tags(vm.updatedContentSignal());
    test::Recorder<rx::Error> errors(vm.errorSignal());
    // Faults are keyed by "main/" plus the path, whereas a recorded request's path has no such
    // prefix.
    server().setFault(QStringLiteral("main/packet/detail"), {server::FaultKind::BrokenBody});
    vm.requestBoxInfo({{"token", m_token}, {"packetId", "101"}});
    ASSERT_TRUE(settled([&] { return errors.count() == 1; }));
    EXPECT_TRUE(tags.values.empty());
    EXPECT_FALSE(vm.dataModel().mapped);
}

TEST_F(TreasureCalls, SignUpAnswersAreKeptWhateverTheirCode) {
    JQXGoldEggViewModel vm;
    test::Recorder<QVariant> tags(vm.updatedContentSignal());
    // The service answers the empty name with 20001, which is announced like a success; a listener
    // has to read the code to tell.
    vm.requestApply({{"token", m_token}, {"name", ""}, {"mobile", "13812345678"}, {"mid", "3101"}, {"aid", "2101"}});
    ASSERT_TRUE(settled([&] { return tags.count() == 1; }));
    EXPECT_FALSE(tags.last().isValid());
    EXPECT_EQ(vm.goldEggModel().code, 20001);
}

// The nearby offers: 24 boxes before any reported place, ten to a page.
TEST_F(TreasureCalls, NearbyPagesAppendUntilTheEndAndARefusalKeepsTheRows) {
    JQXTreasureViewModel vm;
    test::Recorder<QVariant> content(vm.updatedContentSignal());
    test::Recorder<rx::Error> errors(vm.errorSignal());
    vm.refresh();
    ASSERT_TRUE(settled([&] { return content.count() == 1; }));
    ASSERT_EQ(vm.dataArray().size(), 10);
    EXPECT_EQ(vm.dataArray().first().packetId, "110");
    const auto first = server().requests().last();
    EXPECT_TRUE(first.query.contains({QStringLiteral("pageSize"), QStringLiteral("10")}));
    EXPECT_TRUE(first.query.contains({QStringLiteral("pageNumber"), QStringLiteral("1")}));
    EXPECT_TRUE(first.query.contains({QStringLiteral("token"), m_token}));

    server().setFault(QStringLiteral("main/packet/mypacket"), {server::FaultKind::Refusal, QStringLiteral("稍后再试")});
    ASSERT_TRUE(vm.loadMore());
    ASSERT_TRUE(settled([&] { return errors.count() == 1; }));
    EXPECT_TRUE(mapping::isRefusal(errors.last()));
    EXPECT_EQ(errors.last().message, QStringLiteral("稍后再试"));
    EXPECT_EQ(vm.dataArray().size(), 10);
    // The page number stays at 1 after the refusal. Had it moved to 2, the next loadMore() would
    // ask for page 3 and skip ten rows.
    EXPECT_EQ(vm.pageNO(), 1);

    server().setFault(QStringLiteral("main/packet/mypacket"), {});
    ASSERT_TRUE(vm.loadMore());
    ASSERT_TRUE(settled([&] { return content.count() == 2; }));
    ASSERT_TRUE(vm.loadMore());
    ASSERT_TRUE(settled([&] { return content.count() == 3; }));
    // 10 + 10 + 4 rows: the third page brings the last 4 of 24, and from then on loadMore()
    // declines by returning false.
    EXPECT_EQ(vm.dataArray().size(), 24);
    EXPECT_EQ(vm.pageNO(), 3);
    EXPECT_TRUE(vm.isNoMoreData());
    EXPECT_FALSE(vm.loadMore());
}

TEST_F(TreasureCalls, NearbyBoxDetailIsKeptWithItsTag) {
    JQXTreasureViewModel vm;
    test::Recorder<QVariant> content(vm.updatedContentSignal());
    // The detail shares updatedContentSignal() with the list, so the tag marks which of the two
    // has arrived.
    vm.requestBoxInfo({{"token", m_token}, {"packetId", "107"}});
    ASSERT_TRUE(settled([&] { return content.count() == 1; }));
    EXPECT_EQ(content.last().toString(), JQXTreasureViewModel::kBoxInfoTag);
    EXPECT_EQ(vm.dataModel().aid, "2107");
    EXPECT_EQ(vm.dataModel().advertisingPics.size(), 3);
}

TEST_F(TreasureCalls, ADeletionIsKeptAndAnnouncedAndTheRowsAreTheCallersToRemove) {
    JQXCollectViewModel vm;
    test::Recorder<QVariant> content(vm.updatedContentSignal());
    vm.refresh();
    ASSERT_TRUE(settled([&] { return content.count() == 1; }));
    ASSERT_EQ(vm.dataArray().size(), 10);
    vm.requestDeleteCollect({{"token", m_token}, {"ids", "12,11"}});
    ASSERT_TRUE(settled([&] { return content.count() == 2; }));
    EXPECT_EQ(content.last().toString(), JQXCollectViewModel::kDeleteTag);
    EXPECT_EQ(vm.deleteModel().code, 10000);
    // Still 10 after the deletion: a page showing these rows has to drop 12 and 11 itself or load
    // the list again.
    EXPECT_EQ(vm.dataArray().size(), 10);

    server().setFault(QStringLiteral("main/collection/list"), {server::FaultKind::Refusal, QStringLiteral("请稍后")});
    test::Recorder<rx::Error> errors(vm.errorSignal());
    vm.refresh();
    ASSERT_TRUE(settled([&] { return errors.count() == 1; }));
    EXPECT_EQ(errors.last().message, QStringLiteral("请稍后"));
    EXPECT_EQ(vm.dataArray().size(), 10);
}

} // namespace
} // namespace treasure_test
