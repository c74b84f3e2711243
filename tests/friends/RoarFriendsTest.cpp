// Roar friends over HTTP: the page and its status, a failed page, the end of the list.
#include "ServerTest.h"

#include "core/session/JQXUserInfoManagerShared.h"
#include "friends/JQXRoarFriendViewModel.h"

namespace {

// Signs in with a token the test server issues before a case asks for friends, then counts vm's
// pages and failures. The two counters let a test wait for an exact number of answers instead of a
// fixed time.
class RoarFriends : public test::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        JQXUserInfoManagerShared::writeEncrypted(session_key::kAccessToken,
                                                 server().issueTokenForTesting(QStringLiteral("13800138000")));
        d = vm.updatedContentSignal().subscribe([this](const QVariant &) { ++pages; });
        e = vm.errorSignal().subscribe([this](const rx::Error &) { ++failures; });
    }
    JQXRoarFriendViewModel vm;
    int pages = 0;
    int failures = 0;
    // Declared after vm and the counters, so the subscriptions are destroyed before the things
    // their handlers touch.
    rx::Disposable d, e;
};

TEST_F(RoarFriends, AShortFirstPageEndsLoadingMore) {
    vm.refresh();
    ASSERT_TRUE(test::waitUntil([&] { return pages == 1; }));
    ASSERT_EQ(vm.dataArray().size(), 2);
    EXPECT_EQ(vm.dataArray().at(0).accountId, "yunduo10007");
    EXPECT_EQ(vm.dataArray().at(0).status.toInt(), 1);
    EXPECT_EQ(vm.dataArray().at(1).status.toInt(), 2);
    // Two rows do not fill a page of the default size, so the view model takes the page as the
    // last one and starts no request.
    EXPECT_FALSE(vm.loadMore());
}

TEST_F(RoarFriends, PagesForwardUntilAShortPage) {
    // A page size of 1 makes two friends fill two pages. A full page cannot show that it is the
    // last, so a third request is needed: the rows go 1, 2, 2, and only the empty third page makes
    // loadMore() return false.
    JQXRoarFriendViewModel byOne(nullptr, 1);
    int arrived = 0;
    rx::Disposable sub = byOne.updatedContentSignal().subscribe([&](const QVariant &) { ++arrived; });
    byOne.refresh();
    ASSERT_TRUE(test::waitUntil([&] { return arrived == 1; }));
    EXPECT_EQ(byOne.dataArray().size(), 1);
    ASSERT_TRUE(byOne.loadMore());
    ASSERT_TRUE(test::waitUntil([&] { return arrived == 2; }));
    EXPECT_EQ(byOne.dataArray().size(), 2);
    EXPECT_EQ(byOne.pageNO(), 2);
    ASSERT_TRUE(byOne.loadMore());
    ASSERT_TRUE(test::waitUntil([&] { return arrived == 3; }));
    EXPECT_EQ(byOne.dataArray().size(), 2);
    EXPECT_FALSE(byOne.loadMore());
}

TEST_F(RoarFriends, AFailedPageKeepsTheRowsAndThePage) {
    vm.refresh();
    ASSERT_TRUE(test::waitUntil([&] { return pages == 1; }));
    // Replacing the token after one good page makes the second refresh fail, so the two rows and
    // page number 1 checked below can only come from the first answer.
    JQXUserInfoManagerShared::writeEncrypted(session_key::kAccessToken, QStringLiteral("expired"));
    vm.refresh();
    ASSERT_TRUE(test::waitUntil([&] { return failures == 1; }));
    EXPECT_EQ(vm.dataArray().size(), 2);
    EXPECT_EQ(vm.pageNO(), 1);
}

TEST_F(RoarFriends, AFailedLaterPageIsAskedForAgain) {
    JQXRoarFriendViewModel byOne(nullptr, 1);
    int arrived = 0;
    int failed = 0;
    rx::Disposable a = byOne.updatedContentSignal().subscribe([&](const QVariant &) { ++arrived; });
    rx::Disposable f = byOne.errorSignal().subscribe([&](const rx::Error &) { ++failed; });
    byOne.refresh();
    ASSERT_TRUE(test::waitUntil([&] { return arrived == 1; }));
    // Kept so that the sign-in can be restored for the retry.
    const QString token = JQXUserInfoManagerShared::sharedInstance().readToken();
    JQXUserInfoManagerShared::writeEncrypted(session_key::kAccessToken, QStringLiteral("expired"));
    ASSERT_TRUE(byOne.loadMore());
    ASSERT_TRUE(test::waitUntil([&] { return failed == 1; }));
    EXPECT_EQ(byOne.dataArray().size(), 1);
    JQXUserInfoManagerShared::writeEncrypted(session_key::kAccessToken, token);
    ASSERT_TRUE(byOne.loadMore());
    ASSERT_TRUE(test::waitUntil([&] { return arrived == 2; }));
    ASSERT_EQ(byOne.dataArray().size(), 2);
    // The second friend arriving shows that the retry asked for page 2 again. Had the failed
    // request moved the page number on, page 3 would have come back empty.
    EXPECT_EQ(byOne.dataArray().at(1).accountId, "yunduo10002");
}

} // namespace
