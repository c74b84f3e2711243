// What the second tab's pages draw, for the demo account, a new account and long
// values: its four pages (chats, circle, contacts, tribes), its pop-up menu and share
// sheet, the person search, the friend requests, the tribe search and the new tribe,
// the code scanner, a conversation, its picture and its settings page, a tribe's conversation, its
// page, members, editor and code, and the tribe notices.
#include "../app/PageDrawing.h"

#include "DrawnAccounts.h"
#include "UiTest.h"
#include "app/JQXTableBarController.h"
#include "core/nav/Pages.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "friends/JQXChatInfoViewController.h"
#include "friends/JQXFriendCircleViewController.h"
#include "kits/im/IMKit.h"
#include "kits/im/ui/IMConversationViewController.h"
#include "kits/im/ui/IMPictureBrowser.h"
#include "messaging/SPKitFacade.h"
#include "messaging/chat/SPTribeConversationViewController.h"
#include "messaging/contacts/SPContactListController.h"
#include "messaging/contacts/SPSearchContactViewController.h"
#include "messaging/tribes/SPSearchTribeViewController.h"
#include "messaging/tribes/SPTribeListViewController.h"
#include "messaging/tribes/SPTribeProfileViewController.h"
#include "messaging/tribes/SPTribeSystemConversationViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"

using namespace drawing_test;

namespace {

constexpr int kFriends = JQXTableBarController::kDizTab;
// The friend whose conversation is opened.
const QString kPeer = QStringLiteral("yunduo10002");

// What the messaging service gives the account as it signs in, which the fake kit does
// not: a friend's message, a person's request and a tribe; as long as they come with
// the long values.
class MessagingDrawingTest : public PageDrawingTest {
protected:
    void SetUp() override {
        PageDrawingTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        kits::IMKit *kit = SPKitFacade::sharedInstance().imKit();
        ASSERT_TRUE(kit);
        const bool longValues = GetParam().account == DrawnAccount::LongValues;
        const QString nick = longValues ? test::LongValues::nickname() : QStringLiteral("锦江春色");
        kit->contactService().readRequests(
            {QJsonObject{{QStringLiteral("id"), QStringLiteral("1")},
                         {QStringLiteral("from"), QJsonObject{{QStringLiteral("id"), QStringLiteral("yunduo10005")},
                                                              {QStringLiteral("nick"), nick}}},
                         {QStringLiteral("status"), 0},
                         {QStringLiteral("time"), 1000}}});
        kit->tribeService().readTribes(
            {QJsonObject{{QStringLiteral("id"), QStringLiteral("1001")},
                         {QStringLiteral("name"), longValues ? nick : QStringLiteral("山城老乡群")},
                         {QStringLiteral("type"), 0},
                         {QStringLiteral("notice"), QString()}}});
        auto message = std::make_shared<kits::IMMessage>();
        message->messageId = QStringLiteral("41");
        message->author = kits::IMPerson(kPeer);
        message->body =
            kits::IMMessageBody::makeText(longValues ? test::LongValues::address() : QStringLiteral("晚上吃火锅吗"));
        message->time = 41;
        const kits::IMConversationPtr chat = kit->conversationService().conversationForPerson(kits::IMPerson(kPeer));
        chat->insertMessage(message, true);
        QImage photo(400, 300, QImage::Format_RGB32);
        photo.fill(QColor(0x8a, 0xc0, 0x7e));
        auto picture = std::make_shared<kits::IMMessage>(*message);
        picture->messageId = QStringLiteral("43");
        picture->body = kits::IMMessageBody::makeImage(photo);
        picture->time = 43;
        chat->insertMessage(picture, true);
        auto said = std::make_shared<kits::IMMessage>(*message);
        said->messageId = QStringLiteral("42");
        said->time = 42;
        kit->conversationService().conversationForId(QStringLiteral("tribe:1001"))->insertMessage(said, true);
        // The tribe's members, the user its owner.
        const QString me = kit->loginService().currentPerson().personId;
        fakes.im->channel().autoAnswers.insert(
            QStringLiteral("tribe.members"),
            {{QStringLiteral("members"),
              QJsonArray{
                  QJsonObject{{QStringLiteral("id"), me},
                              {QStringLiteral("role"), 1},
                              {QStringLiteral("nick"), JQXUserInfoManagerShared::sharedInstance().readNickName()}},
                  QJsonObject{{QStringLiteral("id"), kPeer},
                              {QStringLiteral("role"), 3},
                              {QStringLiteral("nickname"), nick},
                              {QStringLiteral("nick"), nick}}}}});
    }
};

TEST_P(MessagingDrawingTest, DrawsWithoutFaults) {
    expectDrawnWell();
}

// The second tab with its strip's page `k` chosen.
bool stripPage(PageDrawingTest &t, int k) {
    if (!t.showTab(kFriends))
        return false;
    auto *page = t.pageOn<JQXFriendCircleViewController>(kFriends);
    if (!page)
        return false;
    page->pressBtn(k);
    t.settle();
    return t.answered() && page->selectedTab() == k;
}

// What the tab's control opens over its first page.
bool fromTab(PageDrawingTest &t, void (*act)(JQXFriendCircleViewController *)) {
    return stripPage(t, 0) && t.actOn(t.pageOn<JQXFriendCircleViewController>(kFriends), act);
}

ui::TableView *contactsTable(JQXFriendCircleViewController *tab) {
    auto *page = qobject_cast<SPContactListController *>(tab->addressBookVC());
    return page ? page->tableView() : nullptr;
}

ui::TableView *tribesTable(JQXFriendCircleViewController *tab) {
    auto *page = qobject_cast<SPTribeListViewController *>(tab->tribeVC());
    return page ? page->tableView() : nullptr;
}

// The row of strip page `k`'s list, tapped.
bool stripRow(PageDrawingTest &t, int k, ui::TableView *(*table)(JQXFriendCircleViewController *), int section,
              int row) {
    if (!stripPage(t, k))
        return false;
    ui::TableView *list = table(t.pageOn<JQXFriendCircleViewController>(kFriends));
    return list && t.tapThrough(test::cellAt(list, section, row));
}

// "创建群" on the tribes' sheet.
bool newTribe(PageDrawingTest &t) {
    if (!stripRow(t, 3, tribesTable, 0, 0) || !test::pressAlertButton(QStringLiteral("创建群")))
        return false;
    t.settle();
    return t.answered();
}

// The search with a person found.
bool searchContact(PageDrawingTest &t) {
    if (!t.push(kFriends, nav::makePage(pages::SearchContact, pages::SearchContactArgs{})))
        return false;
    auto *page = t.pageOn<SPSearchContactViewController>(kFriends);
    if (!page || !test::typeText(page->searchTextField(), QStringLiteral("yunduo10003")) ||
        !test::pressReturn(page->searchTextField()))
        return false;
    t.settle();
    return t.answered();
}

// A conversation with a friend, opened as its row opens it.
bool chat(PageDrawingTest &t) {
    SPKitFacade &facade = SPKitFacade::sharedInstance();
    if (!facade.imKit())
        return false;
    const kits::IMConversationPtr conversation =
        facade.imKit()->conversationService().conversationForPerson(kits::IMPerson(kPeer));
    return t.push(kFriends, facade.exampleMakeConversationViewControllerWithConversation(conversation));
}

// The friend's picture in the conversation, tapped: the picture browser.
bool chatPicture(PageDrawingTest &t) {
    if (!chat(t))
        return false;
    auto *page = qobject_cast<kits::IMConversationViewController *>(t.shownPage());
    return page && t.tapThrough(page->bubbleViewFor(QStringLiteral("43"))) &&
           qobject_cast<kits::IMPictureBrowser *>(t.shownPage());
}

// The conversation's settings button.
bool chatInfo(PageDrawingTest &t) {
    return chat(t) &&
           t.tapThrough(test::find<ui::Button>(t.navOf(kFriends)->view(), QStringLiteral("chatSettingsButton"))) &&
           t.pageOn<JQXChatInfoViewController>(kFriends);
}

// The chats' rows, beside every page of the tab's strip: the unread count sits on the
// picture's corner; the name and the latest message are one line each, which ends in
// "…" when longer, as do the names of the contacts' and the tribes' rows.
QStringList chatRows() {
    return QStringList{QStringLiteral("unreadBadgeLabel"), QStringLiteral("conversationTitleLabel"),
                       QStringLiteral("conversationContentLabel")} +
           elidedNicknames();
}

// The tribe search's scanner of tribe codes.
bool tribeScanner(PageDrawingTest &t) {
    return stripRow(t, 3, tribesTable, 0, 1) &&
           t.actOn(qobject_cast<SPSearchTribeViewController *>(t.shownPage()),
                   [](SPSearchTribeViewController *p) { p->presentQRCodeReaderViewController(); });
}

// The tribe's conversation, from its row in the tribes' list.
bool tribeChat(PageDrawingTest &t) {
    return stripRow(t, 3, tribesTable, 1, 0);
}

// The tribe notices' conversation, as its row among the chats opens it: an invitation
// waiting and one answered, from a tribe of the account's long name with the long values.
bool tribeNotices(PageDrawingTest &t) {
    SPKitFacade &facade = SPKitFacade::sharedInstance();
    kits::IMKit *kit = facade.imKit();
    if (!kit || !t.showTab(kFriends))
        return false;
    const QString tribe =
        t.GetParam().account == DrawnAccount::LongValues ? test::LongValues::nickname() : QStringLiteral("珠江夜航群");
    const auto notice = [&tribe](const QString &id, int status, qint64 time) {
        return QJsonObject{{QStringLiteral("id"), id},
                           {QStringLiteral("sender"), QStringLiteral("yunduo10004")},
                           {QStringLiteral("description"), QStringLiteral("yunduo10004邀请你加入群“%1”").arg(tribe)},
                           {QStringLiteral("status"), status},
                           {QStringLiteral("tribeName"), tribe},
                           {QStringLiteral("tribeId"), QStringLiteral("1003")},
                           {QStringLiteral("time"), time}};
    };
    kit->tribeService().readNotices({notice(QStringLiteral("7"), 3, 2000), notice(QStringLiteral("6"), 1, 1000)});
    t.settle();
    // The chats' row of the notices.
    const kits::IMConversationPtr row =
        kit->conversationService().customConversation(SPKitFacade::tribeSystemConversationId());
    facade.exampleOpenConversationViewControllerWithConversation(row, t.navOf(kFriends));
    t.settle();
    return t.answered() && qobject_cast<SPTribeSystemConversationViewController *>(t.shownPage());
}

// The tribe's page, from its conversation's bar button.
SPTribeProfileViewController *tribeProfile(PageDrawingTest &t) {
    if (!tribeChat(t) || !t.actOn(qobject_cast<SPTribeConversationViewController *>(t.shownPage()),
                                  [](SPTribeConversationViewController *p) { p->tribeProfileBarButtonItemPressed(); }))
        return nullptr;
    return qobject_cast<SPTribeProfileViewController *>(t.shownPage());
}

// A row of the tribe's page, which its owner sees: its members, its editor or its code.
bool fromTribeProfile(PageDrawingTest &t, int row) {
    return t.actOn(tribeProfile(t), [row](SPTribeProfileViewController *p) { p->selectRow(1, row); });
}

INSTANTIATE_TEST_SUITE_P(
    Pages, MessagingDrawingTest,
    ::testing::ValuesIn(forEveryAccount({
        {"Chats", [](PageDrawingTest &t) { return stripPage(t, 0); }, chatRows()},
        {"CirclePage", [](PageDrawingTest &t) { return stripPage(t, 1); }, chatRows()},
        {"Contacts", [](PageDrawingTest &t) { return stripPage(t, 2); }, chatRows()},
        {"Tribes", [](PageDrawingTest &t) { return stripPage(t, 3); }, chatRows()},
        {"SearchContact", searchContact},
        {"ChatInfo", chatInfo},
        {"PlusMenu",
         [](PageDrawingTest &t) {
             return fromTab(t, [](JQXFriendCircleViewController *p) { p->rightBarButtonClick(); });
         },
         chatRows()},
        {"ShareSheet",
         [](PageDrawingTest &t) { return fromTab(t, [](JQXFriendCircleViewController *p) { p->startShare(); }); },
         chatRows()},
        {"FriendRequests", [](PageDrawingTest &t) { return stripRow(t, 2, contactsTable, 0, 0); }, elidedNicknames()},
        {"TribeSearch", [](PageDrawingTest &t) { return stripRow(t, 3, tribesTable, 0, 1); }},
        {"NewTribeSheet", [](PageDrawingTest &t) { return stripRow(t, 3, tribesTable, 0, 0); }, chatRows()},
        {"NewTribe", newTribe},
        {"Chat", chat},
        {"ChatPicture", chatPicture},
        {"TribeScanner", tribeScanner},
        {"TribeChat", tribeChat},
        // A tribe's name is one line, as in the tribes' rows.
        {"TribeNotices", tribeNotices, {QStringLiteral("SPTribeSystemMessageCell/tribeNameLabel")}},
        // A tribe's and a member's name lie in one line of fixed room, which ends in "…"
        // when longer, as a person's nickname does.
        {"TribeProfile",
         [](PageDrawingTest &t) { return tribeProfile(t) != nullptr; },
         {QStringLiteral("tribeNameLabel")}},
        {"TribeMembers",
         [](PageDrawingTest &t) { return fromTribeProfile(t, 0); },
         {QStringLiteral("SPTribeMemberCell/nameLabel")}},
        {"TribeEditor", [](PageDrawingTest &t) { return fromTribeProfile(t, 1); }},
        {"TribeCode", [](PageDrawingTest &t) { return fromTribeProfile(t, 2); }, {QStringLiteral("nameLabel")}},
    })),
    rowName);

} // namespace
