// The address book page over HTTP: every friend listed and counted, and the three
// roads of deleting one.
#include "FriendsUiTest.h"

#include "core/session/JQXUserInfoManagerShared.h"
#include "friends/JQXAddressBookViewController.h"
#include "friends/JQXInitiateTribeViewController.h"
#include "friends/JQXPersonMaterialViewController.h"
#include "messaging/SPSearchContactViewController.h"

namespace friends_test {
namespace {

// Each test works on a real address book page, signed in against the test server and loaded before
// the body starts. Deleting a friend passes through two parties, first the messaging kit, which is
// replaced here by a stub, and then the server, and the tests steer each one's answer to see
// whether the row stays, returns or goes. The kit hooks are state shared by the process, so they
// are saved in SetUp and put back in TearDown.
class AddressBookPage : public FriendsUiTest {
protected:
    void SetUp() override {
        FriendsUiTest::SetUp();
        // The login comes before the page is shown, so its first load already has a session.
        logIn();
        saved = JQXPersonMaterialViewController::contacts();
        page = new JQXAddressBookViewController;
        page->setViewModel(new JQXAddressBookViewModel);
        showRoot(page);
        awaitAnswers();
    }
    void TearDown() override {
        JQXPersonMaterialViewController::contacts() = saved;
        FriendsUiTest::TearDown();
    }
    void kitAnswers(const QString &error) {
        // The stub calls done before it returns, so the kit's part is over when deleteFriendAt
        // comes back. An empty error means success.
        JQXPersonMaterialViewController::contacts().remove = [this, error](const QString &,
                                                                           std::function<void(QString)> done) {
            ++kitCalls;
            done(error);
        };
    }
    int deleteCalls() {
        int n = 0;
        for (const auto &r : server().requests())
            n += r.path == QLatin1String("im/user/delfriend");
        return n;
    }
    // Counts friends in the page's groups, not table rows, so the search and tribe entries are
    // left out.
    int friendRows() const {
        int n = 0;
        for (const auto &g : page->data())
            n += int(g.size());
        return n;
    }
    JQXPersonMaterialViewController::Contacts saved;
    QPointer<JQXAddressBookViewController> page;
    int kitCalls = 0;
};

TEST_F(AddressBookPage, ListsAndCountsEveryFriendByLetter) {
    // Capitals first ("Alicelin"), the small "bobchen" after them, "9527…" last.
    EXPECT_EQ(page->section(), (QStringList{"A", "B", "G", "J", "L", "R", "W", "X", "Y", "#"}));
    EXPECT_EQ(friendRows(), 12);
    EXPECT_EQ(page->footerText(), "12位联系人");
}

TEST_F(AddressBookPage, AFailedReloadSaysSoAndKeepsTheList) {
    reappearOffline("hosts/community");
    EXPECT_FALSE(test::isHudShowing(page->view()));
    EXPECT_EQ(test::currentTipText(), "请检查您的网络,稍后再试");
    EXPECT_EQ(friendRows(), 12);
    EXPECT_EQ(page->footerText(), "12位联系人");
}

TEST_F(AddressBookPage, RowsOpenTheSearchTheTribeCreationAndAConversation) {
    // Paths (0, 0) and (0, 1) are the fixed search and tribe entries and (1, 0) is the first
    // friend, whereas deleteFriendAt(0, 0) already means a friend.
    page->didSelectRow(page->tableView(), ui::IndexPath(0, 0));
    settle();
    EXPECT_TRUE(qobject_cast<SPSearchContactViewController *>(top()));
    nav->popViewController(false);
    settle();
    page->didSelectRow(page->tableView(), ui::IndexPath(0, 1));
    settle();
    auto *tribe = qobject_cast<JQXInitiateTribeViewController *>(top());
    ASSERT_TRUE(tribe);
    EXPECT_TRUE(tribe->viewModel());
    EXPECT_TRUE(page->hidesBottomBarWhenPushed());
    nav->popViewController(false);
    settle();
    page->didSelectRow(page->tableView(), ui::IndexPath(1, 0));
    settle();
    EXPECT_NE(top(), page);
    // Two controllers are the page and a single push on top of it.
    EXPECT_EQ(nav->viewControllers().size(), 2);
}

TEST_F(AddressBookPage, AKitErrorPutsTheRowBackAndSendsNothing) {
    kitAnswers("kit error");
    page->deleteFriendAt(0, 0);
    EXPECT_EQ(kitCalls, 1);
    EXPECT_EQ(friendRows(), 12);
    EXPECT_EQ(test::currentTipText(), "删除失败!");
    // Waiting first gives a wrongly sent request time to reach the server before the count.
    awaitAnswers();
    EXPECT_EQ(deleteCalls(), 0);
}

TEST_F(AddressBookPage, ARefusedDeletePutsTheRowBack) {
    kitAnswers(QString());
    // Replacing the stored account id after the login makes it disagree with the session, and the
    // server refuses the delete.
    JQXUserInfoManagerShared::writeEncrypted(session_key::kAccountId, QStringLiteral("yunduo10002"));
    page->deleteFriendAt(0, 0);
    // The row goes before the server has answered: 11 here, then 12 once the refusal arrives.
    EXPECT_EQ(friendRows(), 11);
    awaitAnswers();
    EXPECT_EQ(friendRows(), 12);
    EXPECT_FALSE(test::currentTipText().isEmpty());
}

TEST_F(AddressBookPage, ASuccessfulDeleteDropsTheFriendOnBothSides) {
    kitAnswers(QString());
    // Group 5 is "R" in A, B, G, J, L, R, and this friend is its only member, so the letter goes
    // too.
    page->deleteFriendAt(5, 0); // 蓉城阿妹
    awaitAnswers();
    EXPECT_EQ(friendRows(), 11);
    EXPECT_EQ(test::currentTipText(), "删除好友成功!");
    // Covering and uncovering the page makes it load again, so the 11 below is the server's count
    // and not just the page's own removal.
    nav->pushViewController(new ui::ViewController, false);
    settle();
    nav->popViewController(false);
    settle();
    awaitAnswers();
    EXPECT_EQ(page->footerText(), "11位联系人");
    EXPECT_EQ(page->section(), (QStringList{"A", "B", "G", "J", "L", "W", "X", "Y", "#"}));
}

} // namespace
} // namespace friends_test
