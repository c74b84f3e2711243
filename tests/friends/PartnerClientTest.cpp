// The partner calls: how answers map, and the four calls over HTTP.
#include "ServerTest.h"

#include "friends/JQXIMViewModel.h"
#include "friends/JQXPartnerService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Text that is neither an object nor an array, malformed JSON included, gives a null value instead
// of failing the test here.
QJsonValue parsed(const char *json) {
    const QJsonDocument d = QJsonDocument::fromJson(json);
    return d.isObject() ? QJsonValue(d.object()) : (d.isArray() ? QJsonValue(d.array()) : QJsonValue());
}

// For a row with a count of zero or more the message is not looked at.
struct ListRow {
    const char *name;
    const char *answer;
    int count;       // -1: a refusal
    QString message; // of the refusal
};
class ListAnswers : public ::testing::TestWithParam<ListRow> {};

TEST_P(ListAnswers, MapOrRefuse) {
    // The result is a variant, so each branch asserts which alternative it holds before std::get,
    // which would throw on the wrong one.
    const auto mapped = JQXPartnerClient::peopleFrom(parsed(GetParam().answer));
    if (GetParam().count < 0) {
        ASSERT_TRUE(std::holds_alternative<rx::Error>(mapped));
        EXPECT_EQ(std::get<rx::Error>(mapped).message, GetParam().message);
        EXPECT_EQ(std::get<rx::Error>(mapped).domain, JQXPartnerClient::refusalDomain());
    } else {
        ASSERT_TRUE(std::holds_alternative<JQXPartnerClient::People>(mapped));
        EXPECT_EQ(std::get<JQXPartnerClient::People>(mapped).size(), GetParam().count);
    }
}

// An array in resultCode wins over the code: the 20001 answer with one entry still maps to one
// person. Without an array the code decides, so 10000 with text or an object means an empty list,
// and 20001 with text is a refusal carrying the service's message. An answer that is not an object
// counts as an empty list, not as a refusal.
INSTANTIATE_TEST_SUITE_P(
    Answers, ListAnswers,
    ::testing::Values(ListRow{"emptyArray", R"({"code":10000,"message":"","resultCode":[]})", 0, {}},
                      ListRow{"successWithText", R"({"code":10000,"message":"","resultCode":""})", 0, {}},
                      ListRow{"successWithObject", R"({"code":10000,"resultCode":{}})", 0, {}},
                      ListRow{"refusedWithArray", R"({"code":20001,"resultCode":[{"nickName":"a"}]})", 1, {}},
                      ListRow{"refusedWithText", R"({"code":20001,"message":"参数错误","resultCode":""})", -1,
                              QStringLiteral("参数错误")},
                      ListRow{"notAnObject", R"([1,2])", 0, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// The status arrives as the number 2 and is kept as the string "2", while index stays a number.
TEST(AddressBookModel, MissingKeysLeaveFieldsEmptyAndStatusMayBeANumber) {
    const JQXAddressBookModel m =
        JQXAddressBookModel::fromJson(parsed(R"({"nickName":"张三","accountId":"a1","status":2,"index":7})"));
    EXPECT_EQ(m.nickName, "张三");
    EXPECT_EQ(m.accountId, "a1");
    EXPECT_EQ(m.status, "2");
    EXPECT_EQ(m.index, 7);
    EXPECT_TRUE(m.pinyin.isEmpty());
    EXPECT_TRUE(m.pic.isEmpty());
}

class PartnerCalls : public test::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        m_token = server().issueTokenForTesting(QStringLiteral("13800138000"));
    }
    // Turns a stream into a plain result by running until it completes or fails, and returns the
    // last value seen. A value alone does not end the wait. An empty result means an error, a
    // completion without a value, or a timeout; in the last two the caller's error is left
    // untouched.
    template <typename T> std::optional<T> await(const rx::Observable<T> &stream, rx::Error *error = nullptr) {
        std::optional<T> value;
        bool done = false;
        // Declared after the locals that the callbacks capture by reference, so it is destroyed
        // before them.
        rx::Disposable d = stream.subscribe([&](const T &v) { value = v; },
                                            [&](const rx::Error &e) {
                                                if (error)
                                                    *error = e;
                                                done = true;
                                            },
                                            [&] { done = true; });
        test::waitUntil([&] { return done; });
        return value;
    }
    QString m_token;
    JQXPartnerService service;
};

// Entry 6 is checked by position, so the test relies on the order in which the server lists
// people. Page 0 is refused, and that refusal arrives as a stream error with no value.
TEST_F(PartnerCalls, PartnerListAndItsRefusal) {
    const auto people =
        await(service.serviceRequestIMPartnerList({{"token", m_token}, {"pageNumber", 1}, {"pageSize", "10"}}));
    ASSERT_TRUE(people);
    ASSERT_EQ(people->size(), 10);
    EXPECT_EQ(people->at(6).accountId, "yunduo10005");
    EXPECT_EQ(people->at(6).pinyin, "laojiefang");
    EXPECT_TRUE(people->at(6).pic.startsWith("http://"));

    rx::Error error;
    EXPECT_FALSE(await(service.serviceRequestIMPartnerList({{"token", m_token}, {"pageNumber", 0}}), &error));
    EXPECT_FALSE(error.message.isEmpty());
}

// Here a refusal is an ordinary value with code 20001, unlike the list call, so both answers can
// be unwrapped. The refused call swaps the two ids and must come first: it leaves the friendship
// in place for the second call to delete.
TEST_F(PartnerCalls, DeleteSendsOwnIdAndFriendAsMember) {
    const auto refused = await(service.serviceRequestDeleteFriend(
        {{"token", m_token}, {"accountId", "yunduo10002"}, {"memberId", "yunduo10001"}}));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code, 20001);
    const auto done = await(service.serviceRequestDeleteFriend(
        {{"token", m_token}, {"accountId", "yunduo10001"}, {"memberId", "yunduo10002"}}));
    ASSERT_TRUE(done);
    EXPECT_TRUE(done->isSuccess());
}

// The signal carries an invalid QVariant and serves as a notice; the answer itself is read from
// successModel. Adding the same member twice gives 10000 and then 20001, and both are announced.
// Each announcement is awaited before the next step, since the second answer replaces the model of
// the first.
TEST_F(PartnerCalls, AddFriendViewModelStoresEveryAnswerModel) {
    JQXIMViewModel vm;
    int announced = 0;
    rx::Disposable d = vm.updatedContentSignal().subscribe([&](const QVariant &v) {
        EXPECT_FALSE(v.isValid());
        ++announced;
    });
    vm.requestAddFriend({{"token", m_token}, {"memberId", "yunduo10007"}});
    ASSERT_TRUE(test::waitUntil([&] { return announced == 1; }));
    EXPECT_EQ(vm.successModel().code, 10000);
    vm.requestAddFriend({{"token", m_token}, {"memberId", "yunduo10007"}});
    ASSERT_TRUE(test::waitUntil([&] { return announced == 2; }));
    EXPECT_EQ(vm.successModel().code, 20001);
    EXPECT_FALSE(vm.successModel().message.isEmpty());
}

} // namespace
