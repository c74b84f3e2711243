// What the second tab's pages draw, for the demo account, a new account and long
// values: its four pages (chats, circle, contacts, tribes), the person search and a
// conversation's settings page.
#include "../app/PageDrawing.h"

#include "UiTest.h"
#include "app/JQXTableBarController.h"
#include "core/nav/Pages.h"
#include "friends/JQXChatInfoViewController.h"
#include "friends/JQXFriendCircleViewController.h"
#include "kits/im/IMKit.h"
#include "messaging/SPKitFacade.h"
#include "messaging/contacts/SPSearchContactViewController.h"
#include "platform/ui/Button.h"

using namespace drawing_test;

namespace {

constexpr int kFriends = JQXTableBarController::kDizTab;

class MessagingDrawingTest : public PageDrawingTest {};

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

// A conversation with a friend, opened as its row opens it, then its settings button.
bool chatInfo(PageDrawingTest &t) {
    SPKitFacade &facade = SPKitFacade::sharedInstance();
    if (!facade.imKit())
        return false;
    const kits::IMConversationPtr chat =
        facade.imKit()->conversationService().conversationForPerson(kits::IMPerson(QStringLiteral("yunduo10002")));
    if (!t.push(kFriends, facade.exampleMakeConversationViewControllerWithConversation(chat)))
        return false;
    return t.tapThrough(test::find<ui::Button>(t.navOf(kFriends)->view(), QStringLiteral("chatSettingsButton"))) &&
           t.pageOn<JQXChatInfoViewController>(kFriends);
}

INSTANTIATE_TEST_SUITE_P(Pages, MessagingDrawingTest,
                         ::testing::ValuesIn(forEveryAccount({
                             {"Chats", [](PageDrawingTest &t) { return stripPage(t, 0); }},
                             {"CirclePage", [](PageDrawingTest &t) { return stripPage(t, 1); }, elidedNicknames()},
                             {"Contacts", [](PageDrawingTest &t) { return stripPage(t, 2); }},
                             {"Tribes", [](PageDrawingTest &t) { return stripPage(t, 3); }},
                             {"SearchContact", searchContact},
                             {"ChatInfo", chatInfo},
                         })),
                         rowName);

} // namespace
