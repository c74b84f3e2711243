// The messaging pages in the friends work's pages: what the "diz" tab hosts and what the
// person page does through the messaging kit.
#include "MessagingUi.h"

#include "core/nav/Pages.h"
#include "friends/JQXPersonMaterialViewController.h"
#include "kits/im/ui/IMConversationListViewController.h"
#include "kits/im/ui/IMConversationViewController.h"
#include "messaging/contacts/SPContactListController.h"
#include "messaging/contacts/SPSearchContactViewController.h"
#include "messaging/tribes/SPTribeListViewController.h"

#include <optional>

using namespace kits;

namespace messaging_test {
namespace {

// These tests open the messaging pages through the router and drive the person page's contact
// actions against a fake service channel. A request stays pending in the channel until the test
// calls answer() or fail(). The test then runs processEvents() so that callbacks, friends and
// cached names catch up before they are checked. Friends have to be seeded before an action or a
// name lookup relies on them.
const QString kAmei = QStringLiteral("yunduo10002");

using Contacts = JQXPersonMaterialViewController::Contacts;

TEST_F(MessagingUiTest, TheDizTabHostsTheMessagingPages) {
    const nav::PageRouter &router = nav::PageRouter::shared();
    ASSERT_TRUE(router.has(pages::ConversationList) && router.has(pages::Contacts) && router.has(pages::Tribes) &&
                router.has(pages::SearchContact));
    // makePage() hands back a raw pointer, so the unique_ptr deletes the page when the test ends,
    // even after a failed ASSERT.
    std::unique_ptr<ui::ViewController> contacts(nav::makePage(pages::Contacts));
    auto *list = qobject_cast<SPContactListController *>(contacts.get());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->mode(), 0u) << "the list with 新的老乡";
    std::unique_ptr<ui::ViewController> tribes(nav::makePage(pages::Tribes));
    EXPECT_TRUE(qobject_cast<SPTribeListViewController *>(tribes.get()));
    std::unique_ptr<ui::ViewController> search(nav::makePage(pages::SearchContact, pages::SearchContactArgs{}));
    EXPECT_TRUE(qobject_cast<SPSearchContactViewController *>(search.get()));
}

TEST_F(MessagingUiTest, TheHostedConversationListOpensTheChosenConversationInItsStack) {
    auto *list = qobject_cast<IMConversationListViewController *>(nav::makePage(pages::ConversationList));
    ASSERT_TRUE(list);
    show(list);
    const IMConversationPtr c = kit().conversationService().conversationForPerson(IMPerson(kAmei));
    // The conversation gets its time before the row is read, and processEvents() lets the list
    // take up the change, so row 0 can be expected to be this conversation.
    c->setLatestTime(1000);
    test::processEvents();
    ASSERT_EQ(list->shownConversations().value(0), c);
    ASSERT_TRUE(test::tap(test::cellAt(list->tableView(), 0, 0)));
    settle();
    auto *chat = top<IMConversationViewController>();
    ASSERT_TRUE(chat);
    // Both sides are shared pointers, so this checks for the same conversation object and not
    // merely an equal id.
    EXPECT_EQ(chat->conversation(), c);
}

// One row is one action with one outcome: run starts it, op is the channel operation it has to
// issue, and ok chooses between an answer and a refusal.
struct PersonActionRow {
    const char *name;
    std::function<void(const Contacts &, std::function<void(QString)>)> run;
    const char *op;
    bool ok;
};

class PersonPageActions : public MessagingUiTest, public ::testing::WithParamInterface<PersonActionRow> {};

TEST_P(PersonPageActions, GoThroughTheKitAndReportItsAnswer) {
    seedFriends({{kAmei, QStringLiteral("蓉城阿妹")}});
    // The optional tells "not called yet" from "called with an empty string", and the latter is
    // how success is reported.
    std::optional<QString> error;
    GetParam().run(JQXPersonMaterialViewController::contacts(), [&](QString e) { error = e; });
    const QString op = QString::fromUtf8(GetParam().op);
    // Exactly one request may be waiting. The ASSERT stops the test here, because answering a
    // request that was never made would prove nothing.
    ASSERT_EQ(channel().pendingCount(op), 1);
    EXPECT_EQ(channel().lastArgs(op).value(QStringLiteral("person")).toString(), kAmei);
    EXPECT_FALSE(error) << "the service answers first";
    if (GetParam().ok)
        channel().answer(op);
    else
        channel().fail(op, 500, QStringLiteral("refused"));
    test::processEvents();
    // The callback must have run by now, and the next line dereferences the optional, so this has
    // to be an ASSERT.
    ASSERT_TRUE(error);
    EXPECT_EQ(error->isEmpty(), GetParam().ok);
}

const auto kRemove = [](const Contacts &c, std::function<void(QString)> done) { c.remove(kAmei, std::move(done)); };
const auto kBlackList = [](const Contacts &c, std::function<void(QString)> done) {
    c.blackList(kAmei, std::move(done));
};
const auto kRename = [](const Contacts &c, std::function<void(QString)> done) {
    c.changeNickname(kAmei, QStringLiteral("阿妹"), std::move(done));
};

// Each action stands here twice with the same op, once answered and once refused. The lambda turns
// the row's name into the test's suffix, so names must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Actions, PersonPageActions,
                         ::testing::Values(PersonActionRow{"Remove", kRemove, "contacts.remove", true},
                                           PersonActionRow{"RemoveRefused", kRemove, "contacts.remove", false},
                                           PersonActionRow{"BlackList", kBlackList, "blacklist.add", true},
                                           PersonActionRow{"BlackListRefused", kBlackList, "blacklist.add", false},
                                           PersonActionRow{"Remark", kRename, "remark.set", true},
                                           PersonActionRow{"RemarkRefused", kRename, "remark.set", false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MessagingUiTest, ThePersonPageSeesTheRemarkAndOpensTheConversation) {
    seedFriends({{kAmei, QStringLiteral("蓉城阿妹")}});
    const Contacts &contacts = JQXPersonMaterialViewController::contacts();
    EXPECT_EQ(contacts.cachedDisplayName(kAmei), QStringLiteral("蓉城阿妹"));
    // A null callback is passed on purpose: the cached name has to change with the service's
    // answer even when nobody listens for it.
    contacts.changeNickname(kAmei, QStringLiteral("阿妹"), nullptr);
    channel().answer(QStringLiteral("remark.set"));
    test::processEvents();
    EXPECT_EQ(contacts.cachedDisplayName(kAmei), QStringLiteral("阿妹"));
    // An id that was not seeded yields an empty name rather than the id itself.
    EXPECT_TRUE(contacts.cachedDisplayName(QStringLiteral("yunduo19999")).isEmpty());

    contacts.remove(kAmei, nullptr);
    channel().answer(QStringLiteral("contacts.remove"));
    test::processEvents();
    EXPECT_FALSE(kit().contactService().isFriend(kAmei)) << "the kit's friends follow";

    // The person is no longer a friend at this point, yet the conversation still opens, under the
    // id "p2p:yunduo10002".
    contacts.openConversation(kAmei, nav());
    settle();
    auto *chat = top<IMConversationViewController>();
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->conversation()->conversationId(), QStringLiteral("p2p:") + kAmei);
}

} // namespace
} // namespace messaging_test
