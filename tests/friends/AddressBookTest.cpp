// The address book's view model: grouping by pinyin, loading every page, deleting.
#include "ServerTest.h"

#include "friends/JQXAddressBookViewModel.h"

namespace {

// The first half checks the pure grouping of friends by the first character of their pinyin, with
// lists built by people and flattened again by names so that plain strings can be compared. The
// second half runs the same view model against the test server with a token issued directly,
// without a login. Its results arrive later through two signals, which the fixture collects into
// announced and errors, and each test waits on the length of those lists before it looks at the
// model.
QList<JQXAddressBookModel> people(const QStringList &pinyins) {
    QList<JQXAddressBookModel> out;
    for (const QString &p : pinyins) {
        JQXAddressBookModel m;
        m.pinyin = p;
        m.nickName = p;
        out << m;
    }
    return out;
}

QList<QStringList> names(const JQXAddressBookViewModel::Groups &groups) {
    QList<QStringList> out;
    for (const auto &g : groups) {
        QStringList n;
        for (const auto &m : g)
            n << m.pinyin;
        out << n;
    }
    return out;
}

struct GroupRow {
    const char *name;
    QStringList pinyins;
    QList<QStringList> groups;
    // One title for each group, in the same order; two groups may share a title.
    QStringList titles;
};
class Grouping : public ::testing::TestWithParam<GroupRow> {};

TEST_P(Grouping, LettersInCodeOrderThenTheRest) {
    const auto groups = JQXAddressBookViewModel::getFriendListDataBy(people(GetParam().pinyins));
    EXPECT_EQ(names(groups), GetParam().groups);
    EXPECT_EQ(JQXAddressBookViewModel::getFriendListSectionBy(groups), GetParam().titles);
}

// Capitals sort before small letters by character code, so "Wang" (W is 87) precedes "li" (l is
// 108) although the titles read A, W, L, Z. "A" and "a" stay two groups, both titled "A". A digit
// or an empty pinyin goes last under "#", and within a group "ba" comes before "bo".
INSTANTIATE_TEST_SUITE_P(Friends, Grouping,
                         ::testing::Values(GroupRow{"mixed",
                                                    {"li", "Wang", "zhao", "9527", "An"},
                                                    {{"An"}, {"Wang"}, {"li"}, {"zhao"}, {"9527"}},
                                                    {"A", "W", "L", "Z", "#"}},
                                           GroupRow{"caseapart", {"a", "A"}, {{"A"}, {"a"}}, {"A", "A"}},
                                           GroupRow{"emptyPinyin", {"", "bo", "ba"}, {{"ba", "bo"}, {""}}, {"B", "#"}},
                                           GroupRow{"none", {}, {}, {}}),
                         [](const auto &info) { return std::string(info.param.name); });

class AddressBookCalls : public test::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        token = server().issueTokenForTesting(QStringLiteral("13800138000"));
        // Every announcement is kept, so a test can tell one from two and not just see that
        // something came.
        d = vm.updatedContentSignal().subscribe([this](const QVariant &v) { announced << v; });
        e = vm.errorSignal().subscribe([this](const rx::Error &err) { errors << err; });
    }
    QString token;
    JQXAddressBookViewModel vm;
    QList<QVariant> announced;
    QList<rx::Error> errors;
    rx::Disposable d, e;
};

TEST_F(AddressBookCalls, LoadsEveryPageBeforeAnnouncing) {
    // Twelve friends: a short last page, a full last page then an empty one.
    for (const char *size : {"10", "5", "4", "6"}) {
        // Cleared each round so that a length of 1 means this request. The model is reused, so a
        // count of 12 also shows that the list is replaced; appending would give 24 in the second
        // round.
        announced.clear();
        vm.requestIMPartnerListData({{"token", token}, {"pageSize", size}, {"pageNumber", 1}});
        ASSERT_TRUE(test::waitUntil([&] { return announced.size() == 1; })) << size;
        EXPECT_EQ(vm.partnerListArray().size(), 12) << size;
        EXPECT_EQ(vm.pageNO(), 1);
    }
}

TEST_F(AddressBookCalls, DeletingPassesTheRefusalAndTheSuccess) {
    vm.requestDeleteFriend({{"token", token}, {"accountId", "yunduo10001"}, {"memberId", "nobody"}});
    // A refused delete is announced on the content signal like a successful one; the code in
    // successModel tells them apart.
    ASSERT_TRUE(test::waitUntil([&] { return announced.size() == 1; }));
    EXPECT_EQ(announced.at(0).toString(), "IMDelete");
    EXPECT_EQ(vm.successModel().code, 20001);
    vm.requestDeleteFriend({{"token", token}, {"accountId", "yunduo10001"}, {"memberId", "yunduo10002"}});
    // The list is not cleared between the two deletes, so the second answer is the one that makes
    // it two long.
    ASSERT_TRUE(test::waitUntil([&] { return announced.size() == 2; }));
    EXPECT_TRUE(vm.successModel().isSuccess());
}

TEST_F(AddressBookCalls, ARefusedPageFailsWithItsMessage) {
    // Page number 0 is what gets refused; the same size is accepted from page 1 above.
    vm.requestIMPartnerListData({{"token", token}, {"pageSize", "10"}, {"pageNumber", 0}});
    ASSERT_TRUE(test::waitUntil([&] { return errors.size() == 1; }));
    // A failed load reaches the error signal alone, so a listener does not take it for a finished
    // list.
    EXPECT_TRUE(announced.isEmpty());
    EXPECT_FALSE(errors.at(0).message.isEmpty());
}

} // namespace
