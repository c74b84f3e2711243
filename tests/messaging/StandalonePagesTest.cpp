// The stand-alone messaging front end, which the program keeps ready without opening
// it, tested directly: the contact profile, the black list, the guest login, the
// settings and the tab bar.
#include "MessagingUi.h"

#include "kits/im/ui/IMConversationListViewController.h"
#include "kits/im/ui/IMConversationViewController.h"
#include "kits/im/ui/IMTopToast.h"
#include "kits/im/ui/IMWebViewController.h"
#include "messaging/SPSectionTitleView.h"
#include "messaging/SPUtil.h"
#include "messaging/chat/SPTribeConversationViewController.h"
#include "messaging/standalone/SPBlackListViewController.h"
#include "messaging/standalone/SPContactProfileController.h"
#include "messaging/standalone/SPLoginController.h"
#include "messaging/standalone/SPSettingController.h"
#include "messaging/standalone/SPTabBarViewController.h"
#include "messaging/tribes/SPTribeSystemConversationViewController.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

#include <QApplication>
#include <QMouseEvent>

using namespace kits;

namespace messaging_test {
namespace {

const QString kStandalonePagesAmei = QStringLiteral("yunduo10002");

// --- the contact profile ---

struct ProfileRow {
    const char *name;
    bool isFriend;
    bool conversation;
    QStringList sections; // the rows after the header
};

class ContactProfile : public MessagingUiTest, public ::testing::WithParamInterface<ProfileRow> {
protected:
    // Friendship and conversation are set up before the page is made, so it is built from them and
    // not changed afterwards. Asking the service for the person's conversation is enough to create
    // it, so the result is not kept.
    SPContactProfileController *open(bool isFriend, bool withConversation) {
        if (isFriend)
            seedFriends({{kStandalonePagesAmei, QStringLiteral("蓉城阿妹")}});
        if (withConversation)
            kit().conversationService().conversationForPerson(IMPerson(kStandalonePagesAmei));
        auto *page = new SPContactProfileController(IMPerson(kStandalonePagesAmei), fakes.im->kitForApp());
        show(page);
        return page;
    }
    // Starts at 1 because section 0 is the coloured header. The first text in a list therefore
    // belongs to section 1, the second to section 2, and so on.
    QStringList texts(SPContactProfileController *page) {
        QStringList out;
        for (int s = 1; s < page->numberOfSections(page->tableView()); ++s)
            out << page->textAt(s);
        return out;
    }
};

// Two sections come and go, so section numbers depend on the person. Section 3 is the remark for a
// friend, but for a stranger with a conversation it is the clearing of the history, which is
// section 4 for a friend. The tests below choose their numbers accordingly.
TEST_P(ContactProfile, TheSectionsFollowFriendshipAndConversation) {
    SPContactProfileController *page = open(GetParam().isFriend, GetParam().conversation);
    EXPECT_EQ(texts(page), GetParam().sections);
    // Each section has exactly one row, the header included, so a section number alone is enough
    // to name a row.
    for (int n : page->rowCountArray())
        EXPECT_EQ(n, 1);
    EXPECT_LT(page->tableView()->rectForRow(ui::IndexPath(0, 0)).top(), 1) << "the coloured header starts at the top";
    EXPECT_EQ(page->tableView()->rectForRow(ui::IndexPath(0, 0)).height(), 250);
}

INSTANTIATE_TEST_SUITE_P(
    Persons, ContactProfile,
    ::testing::Values(
        ProfileRow{"FriendWithAConversation",
                   true,
                   true,
                   {QStringLiteral("加入黑名单"), QStringLiteral("接收后台推送"), QStringLiteral("备注名:无"),
                    QStringLiteral("清空聊天记录")}},
        ProfileRow{"Friend",
                   true,
                   false,
                   {QStringLiteral("加入黑名单"), QStringLiteral("接收后台推送"), QStringLiteral("备注名:无")}},
        ProfileRow{"StrangerWithAConversation",
                   false,
                   true,
                   {QStringLiteral("加入黑名单"), QStringLiteral("接收后台推送"), QStringLiteral("清空聊天记录")}},
        ProfileRow{"Stranger", false, false, {QStringLiteral("加入黑名单"), QStringLiteral("接收后台推送")}}),
    [](const auto &info) { return std::string(info.param.name); });

// This and the following tests use the parameterised fixture through TEST_F, so they have no
// parameter and must not call GetParam; they pass their own values to open().
TEST_F(ContactProfile, TheBlackListRowTogglesAndARefusalChangesNothing) {
    SPContactProfileController *page = open(true, true);
    // The row's text follows the service's answer, not the tap. A failed request leaves "加入黑名单" in
    // place and shows a toast, and the next selection therefore sends the same add request again.
    page->selectSection(1);
    channel().fail(QStringLiteral("blacklist.add"), 500);
    test::processEvents();
    EXPECT_EQ(page->textAt(1), QStringLiteral("加入黑名单"));
    ASSERT_TRUE(IMTopToast::current());
    EXPECT_EQ(IMTopToast::current()->content(), QStringLiteral("操作失败"));
    page->selectSection(1);
    EXPECT_EQ(channel().lastArgs(QStringLiteral("blacklist.add")).value(QStringLiteral("person")).toString(),
              kStandalonePagesAmei);
    channel().answer(QStringLiteral("blacklist.add"));
    test::processEvents();
    EXPECT_EQ(page->textAt(1), QStringLiteral("移出黑名单"));
    // The text now reads "移出黑名单", so the same row sends the opposite request, and its success
    // brings the first text back.
    page->selectSection(1);
    channel().answer(QStringLiteral("blacklist.remove"));
    test::processEvents();
    EXPECT_EQ(page->textAt(1), QStringLiteral("加入黑名单"));
}

TEST_F(ContactProfile, ARefusedPushChangeFlipsTheSwitchBack) {
    SPContactProfileController *page = open(true, false);
    auto *toggle = qobject_cast<ui::Switch *>(test::cellAt(page->tableView(), 2, 0)->accessoryView());
    ASSERT_TRUE(toggle);
    EXPECT_TRUE(toggle->isOn());
    // The switch turns itself off at the tap, before the service has agreed. The request carries
    // the new value, false, and its failure must put the switch back on.
    ASSERT_TRUE(test::tap(toggle));
    ASSERT_EQ(channel().pendingCount(QStringLiteral("settings.personPush")), 1);
    EXPECT_FALSE(channel().lastArgs(QStringLiteral("settings.personPush")).value(QStringLiteral("on")).toBool());
    channel().fail(QStringLiteral("settings.personPush"), 500);
    test::processEvents();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("失败"));
    // The switch is fetched from the cell again, so the check also holds if the row was rebuilt
    // after the failure.
    toggle = qobject_cast<ui::Switch *>(test::cellAt(page->tableView(), 2, 0)->accessoryView());
    EXPECT_TRUE(toggle->isOn());
}

TEST_F(ContactProfile, TheRemarkIsAskedForAndShownOnceKept) {
    SPContactProfileController *page = open(true, false);
    // For a friend without a conversation section 3 is the remark, the last row of the page.
    page->selectSection(3);
    ui::AlertController *alert = ui::AlertController::current();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), QStringLiteral("请输入备注名"));
    ASSERT_TRUE(test::typeText(alert->textFields().value(0), QStringLiteral("阿妹")));
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("确定")));
    // The new name appears in the row after this answer. Pressing the button in the alert sends
    // the request.
    channel().answer(QStringLiteral("remark.set"));
    test::processEvents();
    ASSERT_TRUE(IMTopToast::current());
    EXPECT_EQ(IMTopToast::current()->content(), QStringLiteral("修改成功"));
    EXPECT_EQ(page->textAt(3), QStringLiteral("备注名:阿妹"));
}

TEST_F(ContactProfile, ClearingEmptiesTheLocalHistory) {
    SPContactProfileController *page = open(false, true);
    // This returns the conversation that open() created, the same one the page works on, so its
    // count shows what the page did.
    const IMConversationPtr c = kit().conversationService().conversationForPerson(IMPerson(kStandalonePagesAmei));
    auto m = std::make_shared<IMMessage>();
    m->messageId = QStringLiteral("41");
    m->author = IMPerson(kStandalonePagesAmei);
    m->body = IMMessageBody::makeText(QStringLiteral("你好"));
    c->insertMessage(m, true);
    ASSERT_EQ(c->count(), 1);
    // For a stranger section 3 is the clearing. No channel answer follows, since the messages are
    // removed locally and at once.
    page->selectSection(3);
    EXPECT_EQ(c->count(), 0);
    EXPECT_EQ(test::currentTipText(), QStringLiteral("成功"));
}

// --- the black list ---

TEST_F(MessagingUiTest, TheBlackListShowsItsPersonsOrTheHintAndASwipeTakesOneOff) {
    auto *page = new SPBlackListViewController;
    show(page);
    // Showing the page is enough to make it ask for the list; the test does not call for an update
    // here.
    ASSERT_EQ(channel().pendingCount(QStringLiteral("blacklist.list")), 1);
    channel().answer(
        QStringLiteral("blacklist.list"),
        {{QStringLiteral("persons"), QJsonArray{QJsonObject{{QStringLiteral("id"), kStandalonePagesAmei},
                                                            {QStringLiteral("nick"), QStringLiteral("蓉城阿妹")}}}}});
    test::processEvents();
    ASSERT_EQ(page->numberOfRows(page->tableView(), 0), 1);
    // The hint label may not exist yet or may exist hidden; both are right while there are rows.
    EXPECT_TRUE(!page->tipLabel() || !page->tipLabel()->isVisible());
    // Calls the table's delete handler directly, which is where a swipe ends.
    page->commitDelete(page->tableView(), ui::IndexPath(0, 0));
    EXPECT_EQ(channel().lastArgs(QStringLiteral("blacklist.remove")).value(QStringLiteral("person")).toString(),
              kStandalonePagesAmei);
    channel().answer(QStringLiteral("blacklist.remove"));
    test::processEvents();
    ASSERT_TRUE(IMTopToast::current());
    EXPECT_EQ(IMTopToast::current()->title(), QStringLiteral("移出黑名单成功"));
    // After a successful removal the page asks for the list again. The row disappears with this
    // second, empty answer, which also brings the hint.
    channel().answer(QStringLiteral("blacklist.list"), {{QStringLiteral("persons"), QJsonArray()}});
    test::processEvents();
    EXPECT_EQ(page->numberOfRows(page->tableView(), 0), 0);
    ASSERT_TRUE(page->tipLabel());
    EXPECT_TRUE(page->tipLabel()->isVisible());
    EXPECT_EQ(page->tipLabel()->text(), SPBlackListViewController::kHint);
    // In a page 600 high the hint's centre must lie at 290, give or take one. The geometry is
    // turned into a QRectF because the centre of a QRect is rounded to whole pixels.
    EXPECT_NEAR(QRectF(page->tipLabel()->geometry()).center().y(), page->view()->height() / 2.0 - 10, 1)
        << "the hint sits a little above the middle";
}

TEST_F(MessagingUiTest, ARefusedBlackListSaysSoAndKeepsItsRows) {
    auto *page = new SPBlackListViewController;
    show(page);
    channel().answer(
        QStringLiteral("blacklist.list"),
        {{QStringLiteral("persons"), QJsonArray{QJsonObject{{QStringLiteral("id"), kStandalonePagesAmei}}}}});
    test::processEvents();
    ASSERT_EQ(page->numberOfRows(page->tableView(), 0), 1);
    // A second request while one row is shown. Its failure must not be taken for an empty list:
    // the toast tells of it and the row stays.
    page->updateBlackList();
    channel().fail(QStringLiteral("blacklist.list"), 500);
    test::processEvents();
    ASSERT_TRUE(IMTopToast::current());
    EXPECT_EQ(IMTopToast::current()->title(), QStringLiteral("获取黑名单失败"));
    EXPECT_EQ(page->numberOfRows(page->tableView(), 0), 1);
}

// --- the login ---

class LoginPage : public MessagingUiTest {
protected:
    // Signs the fixture's account out first, so the login page starts with nobody signed in, and
    // lets the events of that sign-out pass before a test begins.
    void SetUp() override {
        MessagingUiTest::SetUp();
        SPKitFacade::sharedInstance().callThisBeforeISVAccountLogout();
        test::processEvents();
        // The kit holds no local data of the accounts tried here, unless a test says so.
        fakes.im->login().preLoginAnswer = false;
    }
    SPLoginController *open() {
        auto *page = new SPLoginController;
        show(page);
        return page;
    }
};

// With no earlier account the page makes up a guest id. The password stays empty, since no guest
// password is set here, and the user has to type one.
TEST_F(LoginPage, WithoutAnEarlierAccountAGuestIdIsOfferedWithoutASharedPassword) {
    SPLoginController *page = open();
    const QString id = page->textFieldUserID()->text();
    ASSERT_TRUE(id.startsWith(QStringLiteral("visitor")));
    // "visitor" has seven letters, so "visitor42" gives 42. Text that is no number gives 0, which
    // the lower bound of 1 also catches.
    const int number = id.mid(7).toInt();
    EXPECT_GE(number, 1);
    EXPECT_LE(number, 1000);
    EXPECT_TRUE(page->textFieldPassword()->text().isEmpty());
}

TEST_F(LoginPage, TheEarlierAccountIsFilledInAndItsPasswordKeptInTheKeychain) {
    // Both values are stored before the page is opened, because it fills its fields from them when
    // it loads.
    SPLoginController::setLastUserID(kStandalonePagesAmei);
    SPLoginController::setLastPassword(QStringLiteral("secret-2"));
    // The password must not be found among the plain settings, where the id may be kept but a
    // secret may not.
    EXPECT_FALSE(platform::UserDefaults::standard().contains(QStringLiteral("lastPassword")));
    SPLoginController *page = open();
    EXPECT_EQ(page->textFieldUserID()->text(), kStandalonePagesAmei);
    EXPECT_EQ(page->textFieldPassword()->text(), QStringLiteral("secret-2"));
}

TEST_F(LoginPage, APasswordAnEarlierBuildLeftInTheClearMovesToTheKeychain) {
    platform::UserDefaults::standard().setString(QStringLiteral("old-secret"), QStringLiteral("lastPassword"));
    // The first read finds the clear text, returns it and moves it. The second read below gets the
    // same password although the plain setting is gone, so it must have been stored elsewhere by
    // then.
    EXPECT_EQ(SPLoginController::lastPassword(), QStringLiteral("old-secret"));
    EXPECT_FALSE(platform::UserDefaults::standard().contains(QStringLiteral("lastPassword")));
    EXPECT_EQ(SPLoginController::lastPassword(), QStringLiteral("old-secret"));
}

TEST_F(LoginPage, ASignInShowsTheTabBarAndIsRemembered) {
    SPLoginController *page = open();
    page->textFieldUserID()->setText(kStandalonePagesAmei);
    page->textFieldPassword()->setText(QStringLiteral("secret-2"));
    // Signing in during the fixture's own setup may have been counted too, so the test compares
    // with the count just before the tap.
    const int before = fakes.im->login().loginCalls;
    ASSERT_TRUE(test::tap(test::find<ui::Button>(page->view(), QStringLiteral("loginButton"))));
    ASSERT_EQ(fakes.im->login().loginCalls, before + 1);
    // The page hands over a provider of credentials and not the credentials themselves. Asking it
    // here shows which account it would sign in.
    EXPECT_EQ(fakes.im->login().askProvider().loginId, kStandalonePagesAmei);
    // The fake's state is set before the login is completed, so that code run by the completion
    // already sees a signed-in person.
    fakes.im->login().loggedIn = true;
    fakes.im->login().person = kStandalonePagesAmei;
    fakes.im->login().completeLogin();
    test::processEvents();
    // A successful sign-in replaces the window's root page, so the login page is not used after
    // this point. The id and password are then read back through the static functions.
    EXPECT_TRUE(qobject_cast<SPTabBarViewController *>(window()->rootViewController()));
    EXPECT_EQ(SPLoginController::lastUserID(), kStandalonePagesAmei);
    EXPECT_EQ(SPLoginController::lastPassword(), QStringLiteral("secret-2"));
}

TEST_F(LoginPage, LocalDataOfTheAccountOpensTheTabBarBeforeTheServiceAnswers) {
    fakes.im->login().preLoginAnswer = true;
    SPLoginController *page = open();
    page->textFieldUserID()->setText(kStandalonePagesAmei);
    page->textFieldPassword()->setText(QStringLiteral("secret-2"));
    // Calls the button's action directly. With preLoginAnswer true the kit says it has local data
    // of this account, which is enough to show the tab bar while the login is still pending.
    page->actionLogin();
    test::processEvents();
    EXPECT_TRUE(qobject_cast<SPTabBarViewController *>(window()->rootViewController()));
    EXPECT_TRUE(fakes.im->login().pendingLogin) << "the service's answer is still to come";
}

TEST_F(LoginPage, ARefusedSignInOffersAGuestWhoTypesThePassword) {
    SPLoginController *page = open();
    page->textFieldUserID()->setText(kStandalonePagesAmei);
    page->textFieldPassword()->setText(QStringLiteral("wrong"));
    page->actionLogin();
    fakes.im->login().completeLogin(imError(1, QStringLiteral("wrong password")));
    test::processEvents();
    const auto sheet = test::currentAlert();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->buttons, QStringList({QStringLiteral("游客登录"), QStringLiteral("取消")}));
    const int calls = fakes.im->login().loginCalls;
    // The guest choice changes the id and empties the password, so the refused password is not
    // tried for the guest. With the field empty no login call goes out and the page stays.
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("游客登录")));
    EXPECT_TRUE(page->textFieldUserID()->text().startsWith(QStringLiteral("visitor")));
    EXPECT_TRUE(page->textFieldPassword()->text().isEmpty());
    EXPECT_EQ(fakes.im->login().loginCalls, calls) << "no sign-in without a password";
    EXPECT_FALSE(qobject_cast<SPTabBarViewController *>(window()->rootViewController()));
}

struct FailedSignIn {
    const char *name;
    int code;
    bool offersGuest; // else the failure is told by a tip
};

class LoginFailures : public LoginPage, public ::testing::WithParamInterface<FailedSignIn> {};

// The failure's code decides what the user sees. Refused or missing credentials bring the sheet
// with the guest choice, while a broken or timed-out connection brings a tip about the network,
// since another account would not help there.
TEST_P(LoginFailures, RefusedCredentialsOfferAGuestAndOtherFailuresAreTold) {
    SPLoginController *page = open();
    page->textFieldUserID()->setText(kStandalonePagesAmei);
    page->textFieldPassword()->setText(QStringLiteral("secret-2"));
    page->actionLogin();
    fakes.im->login().completeLogin(imError(GetParam().code, QStringLiteral("failed")));
    test::processEvents();
    const auto sheet = test::currentAlert();
    EXPECT_EQ(sheet.has_value(), GetParam().offersGuest);
    if (!GetParam().offersGuest) {
        EXPECT_EQ(test::currentTipText(), QStringLiteral("登录失败，请检查网络"));
    }
    // Signing in puts up the waiting indicator, and a failure of either kind must take its key
    // away again; otherwise the indicator would go on covering the window.
    EXPECT_TRUE(SPUtil::sharedInstance().waitingIndicatorKeys().isEmpty());
    EXPECT_FALSE(qobject_cast<SPTabBarViewController *>(window()->rootViewController()));
}

// Codes 1 and 41, empty credentials and the service's refusal offer a guest; a cut-off and a
// timeout do not. Each name ends up in the test's name and must stay unique.
INSTANTIATE_TEST_SUITE_P(Codes, LoginFailures,
                         ::testing::Values(FailedSignIn{"KitRefusal", 1, true},
                                           FailedSignIn{"NoCredentials", kIMLoginErrorEmptyCredentials, true},
                                           FailedSignIn{"KitRefusal41", 41, true},
                                           FailedSignIn{"ServiceRefusal", kIMLoginErrorRefused, true},
                                           FailedSignIn{"CutOff", kIMErrorCutOff, false},
                                           FailedSignIn{"TimedOut", kIMErrorTimedOut, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(LoginPage, AGuestPasswordOfTheServiceSignsTheGuestInAtOnce) {
    // With a guest password set, the guest needs to type nothing: one call of the action fills the
    // field and starts the login, so the count goes up by exactly one.
    platform::Settings::instance().setOverride(QStringLiteral("messaging/guestPassword"), QStringLiteral("guest-pw"));
    SPLoginController *page = open();
    const int calls = fakes.im->login().loginCalls;
    page->actionVisitor();
    EXPECT_EQ(fakes.im->login().loginCalls, calls + 1);
    EXPECT_EQ(page->textFieldPassword()->text(), QStringLiteral("guest-pw"));
}

// --- the settings ---

class SettingsPage : public MessagingUiTest {
protected:
    void SetUp() override {
        MessagingUiTest::SetUp();
        // Choosing an environment ends the program. The replacement counts the calls instead, so
        // the test run goes on and the tests can check how often it would have ended.
        SPSettingController::setQuitForTesting([this] { ++quits; });
        page = new SPSettingController;
        show(page);
    }
    void TearDown() override {
        // The function is static and captures this fixture, so it must be removed before the
        // fixture is destroyed.
        SPSettingController::setQuitForTesting(nullptr);
        MessagingUiTest::TearDown();
    }
    // The sheet is two steps away: the about page must have finished sliding in before its title
    // button can be found and tapped.
    void openEnvironmentSheet() {
        page->actionAbout();
        settle();
        ASSERT_TRUE(test::tap(test::find<ui::Button>(nav()->view(), QStringLiteral("aboutTitleButton"))));
    }
    int quits = 0;
    // The page belongs to the window it is shown in; this pointer does not own it.
    SPSettingController *page = nullptr;
};

// The groups have one, four and one rows. Other tests here tap rows by these positions, so a
// changed order breaks them as well.
TEST_F(SettingsPage, TheRowsComeInThreeGroupsWithTheVersionUnderTheSecond) {
    QList<QStringList> titles;
    for (const auto &section : page->arraySections()) {
        QStringList row;
        for (const SPSettingItem &item : section)
            row << item.itemTitle;
        titles << row;
    }
    EXPECT_EQ(titles, (QList<QStringList>{{QStringLiteral("黑名单")},
                                          {QStringLiteral("联系我们"), QStringLiteral("功能介绍"),
                                           QStringLiteral("反馈"), QStringLiteral("关于")},
                                          {QStringLiteral("注销")}}));
    // Section 1 is the second group, the only one of the two checked here with a footer; section 0
    // gives an empty text.
    const QString footer = page->titleForFooter(page->tableView(), 1);
    EXPECT_TRUE(footer.startsWith(QStringLiteral("Demo:")));
    EXPECT_TRUE(footer.contains(QStringLiteral("-Core:")));
    EXPECT_TRUE(footer.contains(QStringLiteral("-Kit:")));
    EXPECT_TRUE(page->titleForFooter(page->tableView(), 0).isEmpty());
    auto *footerView = qobject_cast<SPSectionTitleView *>(page->tableView()->footerViewForSection(1));
    ASSERT_TRUE(footerView) << "the version is written small and grey on the light ground";
    EXPECT_EQ(footerView->titleLabel()->text(), footer);
    EXPECT_EQ(footerView->titleLabel()->font().pixelSize(), 12);
    EXPECT_EQ(footerView->backgroundColor(), QColor(0xf2, 0xf2, 0xf2));
    // A group's last row draws its bottom line from the edge, the others indent it.
    ui::TableViewCell *middle = test::cellAt(page->tableView(), 1, 1);
    // The second group has four rows, so row 3 is its last. Its bottom line starts at 0, while
    // that of row 1 starts at 14. Of the rows looked at, row 0 has a line on top and row 1 has
    // none.
    ui::TableViewCell *last = test::cellAt(page->tableView(), 1, 3);
    EXPECT_EQ(test::find<QWidget>(middle, QStringLiteral("bottomLine"))->x(), 14);
    EXPECT_EQ(test::find<QWidget>(last, QStringLiteral("bottomLine"))->x(), 0);
    EXPECT_TRUE(test::find<QWidget>(test::cellAt(page->tableView(), 1, 0), QStringLiteral("topLine")));
    EXPECT_FALSE(test::find<QWidget>(middle, QStringLiteral("topLine")));
}

TEST_F(SettingsPage, RowsOpenTheBlackListAndTheIntroduction) {
    ASSERT_TRUE(test::tap(test::cellAt(page->tableView(), 0, 0)));
    settle();
    EXPECT_TRUE(top<SPBlackListViewController>());
    // The settings must be on top again before the next row is tapped, since the black list covers
    // them.
    nav()->popViewController(false);
    settle();
    ASSERT_TRUE(test::tap(test::cellAt(page->tableView(), 1, 1)));
    settle();
    auto *web = top<IMWebViewController>();
    ASSERT_TRUE(web);
    EXPECT_EQ(web->title(), QStringLiteral("功能介绍"));
}

TEST_F(SettingsPage, CancellingTheEnvironmentSheetChangesNothing) {
    openEnvironmentSheet();
    const auto sheet = test::currentAlert();
    ASSERT_TRUE(sheet);
    // Five environments and the cancel button.
    EXPECT_EQ(sheet->buttons.size(), 6);
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("取消")));
    // Cancelling must neither end the program nor write the setting, so the next start uses the
    // same environment as before.
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(platform::UserDefaults::standard().contains(QStringLiteral("lastEnvironment")));
}

TEST_F(SettingsPage, AChosenEnvironmentIsKeptThenTheProgramEnds) {
    openEnvironmentSheet();
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("沙箱环境")));
    // One choice has three effects: the kit gets value 5, the same 5 is written to the user
    // defaults for the next start, and the program is asked to end once.
    EXPECT_EQ(fakes.im->environment, 5);
    EXPECT_EQ(platform::UserDefaults::standard().objectForKey(QStringLiteral("lastEnvironment")).toInt(), 5);
    EXPECT_EQ(quits, 1);
}

TEST_F(SettingsPage, SigningOutAsksFirst) {
    page->actionLogout();
    ASSERT_TRUE(test::currentAlert());
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("取消")));
    // The first round cancels and must not reach the kit. The second confirms, so a count of
    // exactly 1 shows that the sign-out came from the confirmation.
    EXPECT_EQ(fakes.im->login().logoutCalls, 0);
    page->actionLogout();
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("退出当前帐号")));
    EXPECT_EQ(fakes.im->login().logoutCalls, 1);
}

// --- the tab bar ---

class TabBarPage : public MessagingUiTest {
protected:
    // The tab controller becomes the root of the fixture's window in place of the page that was
    // there, and pending events are let through so that its tabs are filled before a test looks at
    // them.
    SPTabBarViewController *open() {
        auto *tabs = new SPTabBarViewController;
        window()->setRootViewController(tabs);
        test::processEvents();
        return tabs;
    }
    // Gives null for an index outside the tabs, or for a tab that is not a navigation controller.
    static ui::NavigationController *tabAt(SPTabBarViewController *tabs, int i) {
        return qobject_cast<ui::NavigationController *>(tabs->viewControllers().value(i));
    }
};

TEST_F(TabBarPage, FourTabsAndTheFirstCarriesTheUnreadCount) {
    SPTabBarViewController *tabs = open();
    QStringList titles;
    for (ui::ViewController *vc : tabs->viewControllers())
        titles << vc->tabBarItem()->title();
    EXPECT_EQ(titles, QStringList({QStringLiteral("消息"), QStringLiteral("联系人"), QStringLiteral("群列表"),
                                   QStringLiteral("更多")}));
    // With nothing unread the badge is empty text, not "0". Marking the conversation as read later
    // brings it back to that.
    EXPECT_TRUE(tabAt(tabs, 0)->tabBarItem()->badgeValue().isEmpty());
    const IMConversationPtr c = kit().conversationService().conversationForPerson(IMPerson(kStandalonePagesAmei));
    c->setLatestTime(1000); // a conversation with something in it
    // The count comes in as the service would report it, and the badge follows after the events
    // are processed: 12 becomes the text "12".
    c->setUnreadFromService(12);
    test::processEvents();
    EXPECT_EQ(tabAt(tabs, 0)->tabBarItem()->badgeValue(), QStringLiteral("12"));
    c->markAsRead();
    test::processEvents();
    EXPECT_TRUE(tabAt(tabs, 0)->tabBarItem()->badgeValue().isEmpty());
}

TEST_F(TabBarPage, AnEmptyListShowsTheLogo) {
    SPTabBarViewController *tabs = open();
    ASSERT_TRUE(tabs->conversationList());
    EXPECT_TRUE(test::find<QWidget>(tabs->conversationList()->view(), QStringLiteral("emptyListView")));
}

// The conversation's id decides which page is opened: a web page for the questions, the notices
// page for the tribe system conversation, and the chat page for an ordinary person.
TEST_F(TabBarPage, CustomConversationsOpenTheirWebPagesAndTheTribeNotices) {
    SPTabBarViewController *tabs = open();
    tabs->selectConversation(
        kit().conversationService().customConversation(SPTabBarViewController::kQuestionsConversationId));
    settle();
    auto *web = qobject_cast<IMWebViewController *>(tabAt(tabs, 0)->topViewController());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->title(), QStringLiteral("常见问题"));
    // Each page is taken off before the next conversation is selected, so what is found on top
    // comes from that selection and not from the one before.
    tabAt(tabs, 0)->popViewController(false);
    settle();
    tabs->selectConversation(kit().conversationService().customConversation(SPKitFacade::tribeSystemConversationId()));
    settle();
    EXPECT_TRUE(qobject_cast<SPTribeSystemConversationViewController *>(tabAt(tabs, 0)->topViewController()));
    tabAt(tabs, 0)->popViewController(false);
    settle();
    tabs->selectConversation(kit().conversationService().conversationForPerson(IMPerson(kStandalonePagesAmei)));
    settle();
    auto *chat = qobject_cast<IMConversationViewController *>(tabAt(tabs, 0)->topViewController());
    ASSERT_TRUE(chat);
    // A person's conversation id is "p2p:" followed by the person's id, here "p2p:yunduo10002".
    EXPECT_EQ(chat->conversation()->conversationId(), QStringLiteral("p2p:") + kStandalonePagesAmei);
}

// --- previews on a long press ---

class Previews : public TabBarPage {
protected:
    void SetUp() override {
        TabBarPage::SetUp();
        tabs = open();
        list = tabs->conversationList();
        ASSERT_TRUE(list);
        // Without this registration a long press would bring nothing, and the tests that expect no
        // preview would pass for the wrong reason.
        ASSERT_TRUE(list->isRegisteredForPreviewing());
    }
    // A latest time makes the conversation one with something in it, so the list shows it. The
    // events must pass before its row is asked for.
    IMConversationPtr listed(const QString &person, qint64 time) {
        const IMConversationPtr c = kit().conversationService().conversationForPerson(IMPerson(person));
        c->setLatestTime(time);
        test::processEvents();
        return c;
    }
    // Looks in what the list shows at the moment, which a search can narrow, and gives -1 for a
    // conversation that is not there.
    int rowOf(const IMConversationPtr &c) const { return int(list->shownConversations().indexOf(c)); }
    // A finger held on the row until the preview comes.
    ui::ViewController *longPress(int row) {
        ui::TableViewCell *cell = test::cellAt(list->tableView(), 0, row);
        if (!cell)
            return nullptr;
        const QPointF centre = QRectF(cell->rect()).center();
        // The press is sent without a release, because a release would turn it into a tap. The
        // events go straight to the cell, and the clock is then moved by hand.
        QMouseEvent press(QEvent::MouseButtonPress, centre, cell->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(cell, &press);
        // Checks both sides of the half second: nothing after 499 ms, the preview after 500. An
        // earlier preview must have ended before this is called, or the first check would find it.
        advance(499);
        EXPECT_FALSE(list->previewedViewController()) << "not before half a second";
        advance(1);
        return list->previewedViewController();
    }
    QPointer<SPTabBarViewController> tabs;
    QPointer<IMConversationListViewController> list;
};

TEST_F(Previews, APreviewShowsThePageWithoutItsInputAndOffersPinningAndDeleting) {
    const IMConversationPtr c = listed(kStandalonePagesAmei, 2000);
    // The row is looked up anew before each press, since pinning and unpinning may move the
    // conversation in the list.
    auto *page = qobject_cast<IMConversationViewController *>(longPress(rowOf(c)));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->conversation(), c);
    EXPECT_TRUE(page->isInputViewHidden());
    EXPECT_EQ(list->previewActionTitles(), QStringList({QStringLiteral("置顶"), QStringLiteral("删除")}));
    list->runPreviewAction(QStringLiteral("置顶"));
    // A pinned conversation has a time of pinning and an unpinned one has 0. The first action's
    // title depends on this, so it reads "取消置顶" at the next press.
    EXPECT_GE(c->onTopTime(), 1);
    ASSERT_TRUE(longPress(rowOf(c)));
    EXPECT_EQ(list->previewActionTitles().first(), QStringLiteral("取消置顶"));
    list->runPreviewAction(QStringLiteral("取消置顶"));
    EXPECT_EQ(c->onTopTime(), 0);
    ASSERT_TRUE(longPress(rowOf(c)));
    list->runPreviewAction(QStringLiteral("删除"));
    test::processEvents();
    // The conversation must be gone from the kit as well as from the list. The test's own shared
    // pointer keeps the object alive, so its id can still be read.
    EXPECT_FALSE(kit().conversationService().fetchConversation(c->conversationId()));
    EXPECT_EQ(rowOf(c), -1);
}

TEST_F(Previews, PressingThePreviewOpensThePageWithItsInput) {
    const IMConversationPtr c = listed(kStandalonePagesAmei, 2000);
    auto *page = qobject_cast<IMConversationViewController *>(longPress(rowOf(c)));
    ASSERT_TRUE(page);
    list->commitPreview();
    settle();
    // The page pushed is the very object that was previewed, not a new one, so its hidden input
    // has to be brought back.
    EXPECT_EQ(tabAt(tabs, 0)->topViewController(), page);
    EXPECT_FALSE(page->isInputViewHidden());
}

TEST_F(Previews, ATribeGetsItsOwnPageAndNothingIsPreviewedWhileSearching) {
    // The tribe is made known to the kit before its conversation is asked for by id, "tribe:" plus
    // the tribe's id.
    kit().tribeService().readTribes({QJsonObject{{QStringLiteral("id"), QStringLiteral("1001")},
                                                 {QStringLiteral("name"), QStringLiteral("山城老乡群")},
                                                 {QStringLiteral("type"), 0}}});
    const IMConversationPtr tribe = kit().conversationService().conversationForId(QStringLiteral("tribe:1001"));
    tribe->setLatestTime(2000);
    test::processEvents();
    ASSERT_GE(rowOf(tribe), 0);
    auto *page = qobject_cast<SPTribeConversationViewController *>(longPress(rowOf(tribe)));
    ASSERT_TRUE(page) << "a tribe's preview is its tribe page";
    EXPECT_TRUE(page->isInputViewHidden());
    // Ends the first preview, so the long press during the search starts with none and its null
    // result can be trusted to be its own.
    list->dismissPreview();
    test::processEvents();

    // The search field has words in it: a long press previews nothing.
    ASSERT_TRUE(test::typeText(list->searchField(), QStringLiteral("山城")));
    test::processEvents();
    // The tribe's name begins with the words typed, so the row stays. This matters because
    // longPress also gives null when there is no cell, which would look like the result wanted
    // here.
    ASSERT_GE(rowOf(tribe), 0) << "the search still lists the tribe";
    EXPECT_FALSE(longPress(rowOf(tribe)));
}

TEST_F(Previews, CustomConversationsHaveNoPreview) {
    const IMConversationPtr custom =
        kit().conversationService().customConversation(SPTabBarViewController::kQuestionsConversationId);
    custom->setLatestTime(3000);
    test::processEvents();
    // The conversation must have a row, so that the null below means a preview was refused and not
    // that there was nothing to press.
    ASSERT_GE(rowOf(custom), 0);
    EXPECT_FALSE(longPress(rowOf(custom)));
}

} // namespace
} // namespace messaging_test
