// The person page end to end: the program's messaging kit and a second one against the
// stand-in service, the friend actions going through both.
#include "FriendsUiTest.h"

#include "circle/CirclePages.h"
#include "circle/JQXPersonalCommunityViewController.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "friends/JQXAddressBookViewController.h"
#include "friends/JQXEditRemarkViewController.h"
#include "friends/JQXFriendCircleViewController.h"
#include "friends/JQXIMViewModel.h"
#include "friends/JQXPersonMaterialViewController.h"
#include "kits/im/LocalIMService.h"
#include "messaging/SPKitFacade.h"
#include "messaging/contacts/SPContactListController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "server/ServerState.h"
#include "server/areas/messaging/MessagingAccounts.h"

namespace friends_test {
namespace {

const QString kAmei = QStringLiteral("yunduo10002");    // the program's user here
const QString kYehang = QStringLiteral("yunduo10007");  // a stranger to her
const QString kXiaotao = QStringLiteral("yunduo10001"); // her friend

class FriendsRoad : public FriendsUiTest {
protected:
    // Set in the constructor because GoogleTest runs it before SetUp(), and the base set-up has to
    // know by then that a real messaging service is wanted.
    FriendsRoad() { localMessaging = true; }
    // Signs in two people side by side: kAmei through the program's own facade, kYehang through a
    // second service object with its own kit. Each sign-in is awaited before going on, so a test
    // body can let either of them act at once.
    void SetUp() override {
        FriendsUiTest::SetUp();
        bool done = false;
        SPKitFacade::sharedInstance().callThisAfterISVAccountLoginSuccessWithIMLoginId(kAmei, password(kAmei), {},
                                                                                       [&] { done = true; });
        ASSERT_TRUE(test::waitUntil([&] { return done; }));
        // The HTTP side gets a token and an account id for the same person the kit signed in as.
        // The page uses both ways, and they must speak for one user.
        JQXUserInfoManagerShared::writeEncrypted(session_key::kAccessToken,
                                                 server().issueTokenForTesting(QStringLiteral("13900139000")));
        JQXUserInfoManagerShared::writeEncrypted(session_key::kAccountId, kAmei);
        other = std::make_unique<kits::LocalIMService>();
        other->syncInit(QStringLiteral("23245218"));
        otherKit = other->kitForApp();
        // The password is looked up now and stored in the function, so that the provider needs
        // neither the fixture nor the database when the kit calls it.
        otherKit->loginService().setLoginInfoProvider([pw = password(kYehang)] {
            return kits::IMLoginInfo{true, kYehang, pw, {}, {}};
        });
        // Empty until the callback has run, so the wait ends on any answer, an error included; the
        // code is then checked separately. The other waits in these tests use the same pattern.
        std::optional<rx::Error> signedIn;
        otherKit->loginService().asyncLogin([&](const rx::Error &e) { signedIn = e; });
        ASSERT_TRUE(test::waitUntil([&] { return signedIn.has_value(); }));
        ASSERT_EQ(signedIn->code, 0);
        test::processEvents();
        // The page's contacts are shared by its whole class and outlive a single page. They are
        // saved here and put back in TearDown(), so that what one test stores does not reach the
        // next.
        savedContacts = JQXPersonMaterialViewController::contacts();
    }
    // The second kit is let go before the service it came from, and both before the base class
    // takes its own set-up down.
    void TearDown() override {
        otherKit.reset();
        other.reset();
        JQXPersonMaterialViewController::contacts() = savedContacts;
        FriendsUiTest::TearDown();
    }
    // Makes the two friends from the messaging side: kYehang asks, the program's user accepts. The
    // last wait covers both kits, because each learns of the friendship on its own. An ASSERT
    // failing in here ends this helper only, and the caller goes on to its own checks.
    void befriendYehang() {
        std::optional<int> added;
        otherKit->contactService().addContact(kAmei, QString(), [&](int r) { added = r; });
        ASSERT_TRUE(test::waitUntil([&] { return added.has_value(); }));
        mine().contactService().answerRequest(kits::IMPerson(kYehang), true, QString(), [](const rx::Error &) {});
        ASSERT_TRUE(test::waitUntil(
            [&] { return otherKit->contactService().isFriend(kAmei) && mine().contactService().isFriend(kYehang); }));
    }
    // Finds the user's row by account and asks the server for the password that belongs to its id.
    // An unknown account gives an empty string.
    QString password(const QString &account) {
        server::Database &db = server().databaseForTesting();
        const auto row = db.selectOne(QStringLiteral("SELECT id FROM users WHERE account_id = ?"), {account});
        return row ? server::messagingPassword(db, row->value(QStringLiteral("id")).toLongLong()) : QString();
    }
    kits::IMKit &mine() { return *SPKitFacade::sharedInstance().imKit(); }
    // Replaces the whole navigation stack, so each call starts from a plain root with the person
    // page above it. The later checks for one or two controllers count from there. The wait uses
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    JQXPersonMaterialViewController *open(const QString &type, bool isfriend) {
        auto *p = new JQXPersonMaterialViewController;
        p->setAccountId(kYehang);
        p->setType(type);
        p->setIsfriend(isfriend);
        nav->setViewControllers({new ui::ViewController});
        nav->pushViewController(p, false);
        settle();
        EXPECT_TRUE(test::waitUntil([p] { return test::find(p->view(), QStringLiteral("sectionsView")) != nullptr; }));
        return p;
    }
    ui::Button *button(ui::ViewController *p, const char *name) {
        return test::find<ui::Button>(p->view(), QLatin1String(name));
    }

    std::unique_ptr<kits::LocalIMService> other;
    std::shared_ptr<kits::IMKit> otherKit;
    JQXPersonMaterialViewController::Contacts savedContacts;
};

TEST_F(FriendsRoad, AddingReachesTheOtherAndAfterAcceptingAMessageOpensTheConversation) {
    auto *page = open(QStringLiteral("3"), false);
    EXPECT_EQ(test::find<ui::Label>(page->view(), QStringLiteral("accountLabel"))->text(), "账号： yun****0007");
    // Taken before the request, since the system conversation may already hold entries; the wait
    // below asks only for more than this number.
    const int before = otherKit->contactService().contactSystemConversation()->count();
    ASSERT_EQ(button(page, "secondActionButton")->title(), "加为好友");
    ASSERT_TRUE(test::tap(button(page, "secondActionButton")));
    ASSERT_TRUE(
        test::waitUntil([&] { return otherKit->contactService().contactSystemConversation()->count() > before; }));
    EXPECT_EQ(test::currentTipText(), "请求发送成功，等待对方验证");

    std::optional<rx::Error> accepted;
    otherKit->contactService().answerRequest(kits::IMPerson(kAmei), true, QString(),
                                             [&](const rx::Error &e) { accepted = e; });
    // The answer goes back to the kit that accepted, while the user's own kit hears of it through
    // the service. Both have to be awaited before the page is opened as a friend's.
    ASSERT_TRUE(test::waitUntil([&] { return accepted.has_value() && mine().contactService().isFriend(kYehang); }));
    EXPECT_EQ(accepted->code, 0);

    page = open(QStringLiteral("3"), true);
    page->markChage();
    settle();
    auto *edit = qobject_cast<JQXEditRemarkViewController *>(nav->topViewController());
    ASSERT_TRUE(edit);
    test::find<ui::TextField>(edit->view(), QStringLiteral("remarkTextField"))->setText(QStringLiteral("夜航船"));
    edit->buttonClick();
    ASSERT_TRUE(test::waitUntil([&] { return nav->topViewController() == page; }));
    settle();
    // Coming back from the form does not mean the new remark is already drawn, so the label is
    // looked up again on each try and may be missing for a while.
    ASSERT_TRUE(test::waitUntil([&] {
        auto *mark = test::find<ui::Label>(page->view(), QStringLiteral("markNameLabel"));
        return mark && mark->text() == QStringLiteral("夜航船");
    }));
    ASSERT_EQ(button(page, "firstActionButton")->title(), "发送消息");
    ASSERT_TRUE(test::tap(button(page, "firstActionButton")));
    // Two controllers with a new one on top mean that the conversation took the person page's
    // place above the root.
    ASSERT_TRUE(
        test::waitUntil([&] { return nav->viewControllers().size() == 2 && nav->topViewController() != page; }));
    settle();
    // Counted again after settling, so that a second page pushed late by the same tap would be
    // noticed.
    EXPECT_EQ(nav->viewControllers().size(), 2);
}

TEST_F(FriendsRoad, BlackListingStopsTheirMessagesAndRemovingEndsTheFriendshipOnBothSides) {
    std::optional<int> added;
    otherKit->contactService().addContact(kAmei, QString(), [&](int r) { added = r; });
    ASSERT_TRUE(test::waitUntil([&] { return added.has_value(); }));
    std::optional<rx::Error> accepted;
    mine().contactService().answerRequest(kits::IMPerson(kYehang), true, QString(),
                                          [&](const rx::Error &e) { accepted = e; });
    ASSERT_TRUE(test::waitUntil([&] { return otherKit->contactService().isFriend(kAmei); }));

    auto *page = open(QStringLiteral("2"), true);
    ASSERT_EQ(button(page, "secondActionButton")->title(), "删除好友");
    ASSERT_TRUE(test::tap(button(page, "secondActionButton")));
    // Removing a friend is done by one side, but the friendship must end in both kits. After that
    // the page has nothing to show and leaves, so one controller remains.
    ASSERT_TRUE(test::waitUntil(
        [&] { return !mine().contactService().isFriend(kYehang) && !otherKit->contactService().isFriend(kAmei); }));
    settle();
    EXPECT_EQ(nav->viewControllers().size(), 1);

    // Opened anew as a stranger's page: with this type and no friendship the second button
    // blacklists instead of deleting.
    page = open(QStringLiteral("4"), false);
    ASSERT_EQ(button(page, "secondActionButton")->title(), "拉入黑名单");
    ASSERT_TRUE(test::tap(button(page, "secondActionButton")));
    ASSERT_TRUE(test::waitUntil([&] { return mine().contactService().isBlackContact(kYehang); }));
    EXPECT_EQ(test::currentTipText(), "成功拉入黑名单");
    std::optional<rx::Error> sent;
    otherKit->conversationService()
        .conversationForPerson(kits::IMPerson(kAmei))
        ->sendMessage(kits::IMMessageBody::makeText(QStringLiteral("在吗")), {}, nullptr,
                      [&](const rx::Error &e, const kits::IMMessagePtr &) { sent = e; });
    ASSERT_TRUE(test::waitUntil([&] { return sent.has_value(); }));
    // The sender has to be told with an error code. That the message also stays out of the user's
    // conversation is checked separately below.
    EXPECT_NE(sent->code, 0);
    test::processEvents();
    const auto theirs = mine().conversationService().fetchConversation(kits::IMPerson(kYehang).longId());
    // Either outcome is right: no conversation was ever made for the blacklisted sender, or there
    // is one without messages.
    EXPECT_TRUE(!theirs || theirs->count() == 0);
}

TEST_F(FriendsRoad, FromTheContactListThePersonPageLeadsToRemarkSpaceAndConversation) {
    // The space row further down opens a page that belongs to the circle part, so its pages are
    // installed before anything is tapped.
    CirclePages::install();
    auto *home = new JQXFriendCircleViewController;
    showRoot(home);
    ASSERT_TRUE(test::tap(test::find(home->view(), QStringLiteral("addressTabButton"))));
    auto *contacts = qobject_cast<SPContactListController *>(home->addressBookVC());
    ASSERT_TRUE(contacts);
    ui::IndexPath row(-1, -1);
    // The list fills while waiting, so each try goes through it again. Section 0 is left out of
    // the search; a section above 0 therefore doubles as the sign that the friend was found, the
    // start value being -1.
    ASSERT_TRUE(test::waitUntil([&] {
        for (int section = 1; section < contacts->numberOfSections(contacts->tableView()); ++section)
            for (int r = 0; r < contacts->numberOfRows(contacts->tableView(), section); ++r)
                if (contacts->personAt(ui::IndexPath(section, r)).personId == kXiaotao)
                    row = ui::IndexPath(section, r);
        return row.section > 0;
    }));
    ASSERT_TRUE(test::tap(test::cellAt(contacts->tableView(), row.section, row.row)));
    settle();
    auto *page = qobject_cast<JQXPersonMaterialViewController *>(top());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->type(), "2");
    ASSERT_TRUE(
        test::waitUntil([page] { return test::find(page->view(), QStringLiteral("sectionsView")) != nullptr; }));
    // Prefers the "plainText" property, since a label drawn in two colours does not hold its words
    // plainly in text(). A missing label gives an empty string, so the comparison fails instead of
    // crashing.
    auto text = [page](const char *name) {
        auto *l = test::find<ui::Label>(page->view(), QLatin1String(name));
        if (!l)
            return QString();
        const QVariant plain = l->property("plainText"); // the counts are drawn in two colours
        return plain.isValid() ? plain.toString() : l->text();
    };
    EXPECT_TRUE(text("accountLabel").endsWith("yun****0001"));
    // Her seeded figures: credit 98, 18 posts, 214 peaches, three pictures.
    EXPECT_EQ(test::find<ui::Button>(page->view(), QStringLiteral("creditBadgeButton"))->title(), "误入歧途");
    EXPECT_EQ(text("postsLabel"), "发帖 18");
    EXPECT_EQ(text("peachesLabel"), "收桃 214");
    EXPECT_EQ(page->pics().size(), 3);
    EXPECT_TRUE(test::find(page->view(), QStringLiteral("spacePicture2ImageView")));

    ASSERT_TRUE(test::tap(test::find(page->view(), QStringLiteral("remarkRowView"))));
    settle();
    ASSERT_TRUE(qobject_cast<JQXEditRemarkViewController *>(top()));
    nav->popViewController(false);
    settle();
    // The page asks for its data again when it reappears. Its answers are awaited before the next
    // tap, so that the row being tapped belongs to the reloaded page.
    awaitAnswers();
    awaitAnswers();
    ASSERT_TRUE(test::tap(test::find(page->view(), QStringLiteral("spaceRowView"))));
    settle();
    auto *space = qobject_cast<JQXPersonalCommunityViewController *>(top());
    ASSERT_TRUE(space);
    // The space is opened by the user's number, 10001, and not by the messaging account
    // yunduo10001 that the list row carried. The person page gets the number from its own info.
    EXPECT_EQ(space->uid(), "10001");
    EXPECT_EQ(space->navColor(), "2"); // the contact list's entry kind: the dark bar
    nav->popViewController(false);
    settle();
    awaitAnswers();
    awaitAnswers();
    ASSERT_TRUE(test::tap(button(page, "firstActionButton")));
    // As in the first test, the conversation replaces the person page; this time the page below it
    // is the one the user started from.
    ASSERT_TRUE(test::waitUntil([&] { return nav->viewControllers().size() == 2 && top() != page; }));
    EXPECT_EQ(nav->viewControllers().first(), home);
}

// The address book removes the friend from the messaging contacts, which ends the
// friendship in the one store, and then tells the partner call: both succeed.
TEST_F(FriendsRoad, TheAddressBookDeletesAFriendOnBothSides) {
    befriendYehang();
    auto *page = new JQXAddressBookViewController;
    page->setViewModel(new JQXAddressBookViewModel);
    showRoot(page);
    awaitAnswers();
    // Searches the groups for the friend and gives {-1, -1} when absent. It is run again after the
    // deletion, because groups and rows may have moved.
    auto find = [page]() -> std::pair<int, int> {
        for (int g = 0; g < page->data().size(); ++g)
            for (int r = 0; r < page->data().at(g).size(); ++r)
                if (page->data().at(g).at(r).accountId == kYehang)
                    return {g, r};
        return {-1, -1};
    };
    const auto [group, row] = find();
    ASSERT_GE(group, 0);
    page->deleteFriendAt(group, row);
    // The tip appears only after the whole deletion has gone through, so it is awaited. If it
    // never comes, the tip last shown is printed with the failure.
    ASSERT_TRUE(test::waitUntil([] { return test::currentTipText() == QStringLiteral("删除好友成功!"); }))
        << test::currentTipText().toStdString();
    EXPECT_EQ(find().first, -1);
    EXPECT_TRUE(test::waitUntil(
        [&] { return !mine().contactService().isFriend(kYehang) && !otherKit->contactService().isFriend(kAmei); }));
}

// The partner calls act as the kit would: the request reaches the other's "新的老乡",
// and a friendship ended over HTTP is heard by both kits.
TEST_F(FriendsRoad, ThePartnerCallsReachBothKits) {
    const int before = otherKit->contactService().contactSystemConversation()->count();
    JQXIMViewModel adding;
    int added = 0;
    rx::Disposable a = adding.updatedContentSignal().subscribe([&](const QVariant &) { ++added; });
    const QString token = JQXUserInfoManagerShared::sharedInstance().readToken();
    // Goes over HTTP with the user's token, not through the kit. The user is known by the token,
    // so the parameters name just the other person.
    adding.requestAddFriend({{QStringLiteral("token"), token}, {QStringLiteral("memberId"), kYehang}});
    ASSERT_TRUE(test::waitUntil([&] { return added == 1; }));
    EXPECT_EQ(adding.successModel().code, 10000);
    // The other person's kit was not involved in the call, yet must hear of the request; the count
    // taken at the start is the measure.
    ASSERT_TRUE(
        test::waitUntil([&] { return otherKit->contactService().contactSystemConversation()->count() > before; }));

    std::optional<rx::Error> accepted;
    otherKit->contactService().answerRequest(kits::IMPerson(kAmei), true, QString(),
                                             [&](const rx::Error &e) { accepted = e; });
    ASSERT_TRUE(test::waitUntil([&] { return accepted.has_value() && mine().contactService().isFriend(kYehang); }));

    JQXAddressBookViewModel book;
    QStringList tags;
    rx::Disposable d = book.updatedContentSignal().subscribe([&](const QVariant &v) { tags << v.toString(); });
    // Here accountId is the user and memberId the friend to be removed. The view model reports
    // once for the answer, so one tag ends the wait, and both kits must then have dropped the
    // friendship without being asked themselves.
    book.requestDeleteFriend({{QStringLiteral("token"), token},
                              {QStringLiteral("accountId"), kAmei},
                              {QStringLiteral("memberId"), kYehang}});
    ASSERT_TRUE(test::waitUntil([&] { return tags.size() == 1; }));
    EXPECT_TRUE(book.successModel().isSuccess());
    EXPECT_TRUE(test::waitUntil(
        [&] { return !mine().contactService().isFriend(kYehang) && !otherKit->contactService().isFriend(kAmei); }));
}

} // namespace
} // namespace friends_test
