// The peach road over HTTP and the messaging service: "送桃" in a chat, the wallet's
// "flowers/add", the peach message and its bubble on both sides.
#include "KitClient.h"
#include "UiTest.h"

#include "core/net/NetworkCall.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "kits/Kits.h"
#include "kits/im/ui/IMConversationViewController.h"
#include "kits/im/ui/IMInputView.h"
#include "messaging/SPKitFacade.h"
#include "messaging/chat/SPCustomMessages.h"
#include "messaging/chat/SPInputViewPlugins.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "server/ServerState.h"
#include "server/areas/messaging/MessagingService.h"
#include "wallet/JQXSendPeachViewController.h"

#include <QJsonDocument>
#include <algorithm>

using namespace kits;

namespace messaging_test {
namespace {

// Adds a second signed-in client, the receiver's, to the running program, so that a test can
// compare what Xiaotao's page shows with what the other side and the server hold.
class PeachRoad : public ProgramRoad {
protected:
    void SetUp() override {
        ProgramRoad::SetUp();
        amei = signedIn(kAmei);
    }
    void TearDown() override {
        // Released before the base fixture is taken down, in the reverse order of SetUp.
        amei.reset();
        ProgramRoad::TearDown();
    }
    // The text of the newest message of the page's conversation.
    static QString newestText(IMConversationViewController *page) {
        // A missing conversation and an empty one both give an empty string, so this can be polled
        // while a message is still on its way.
        const IMConversationPtr c = page->conversation();
        return c && c->count() > 0 ? c->objectAt(c->count() - 1)->body.text : QString();
    }
    // Gives `count` on the wallet's page and waits for the gift's answer.
    void give(JQXSendPeachViewController *send, const QString &count) {
        ASSERT_TRUE(test::typeText(send->textField(), count));
        ASSERT_TRUE(test::tap(send->btn()));
        // Waits for the call to end, not to succeed: a refused gift passes here too, and the
        // caller checks the outcome. A failed assertion only leaves this helper, not the test that
        // called it.
        ASSERT_TRUE(settle([&] { return net::requestsInFlight() == 0; }));
    }

    // Xiaotao's chat with 阿妹, its "送桃" tapped: the wallet's page on top.
    JQXSendPeachViewController *giveFromTheChat(IMConversationViewController *&page) {
        // The chat is handed back through `page`, the wallet's page as the result. Either can be
        // null if its page did not appear, so callers assert on the result before they use `page`.
        SPKitFacade::sharedInstance().exampleOpenConversationViewControllerWithPerson(IMPerson(kAmei), nav);
        animate();
        page = qobject_cast<IMConversationViewController *>(nav->topViewController());
        if (!page)
            return nullptr;
        EXPECT_TRUE(test::tap(test::find<ui::Button>(page->view(), QStringLiteral("morePluginsButton"))));
        QWidget *plugin = test::findByText(page->messageInputView(), QStringLiteral("送桃"));
        EXPECT_TRUE(test::tap(plugin));
        animate();
        return qobject_cast<JQXSendPeachViewController *>(nav->topViewController());
    }

    std::unique_ptr<KitClient> amei;
};

TEST_F(PeachRoad, AnAcceptedGiftSendsThePeachMessageThatBothSidesShowAsPlusTheCount) {
    IMConversationViewController *page = nullptr;
    JQXSendPeachViewController *send = giveFromTheChat(page);
    ASSERT_TRUE(send);
    EXPECT_EQ(send->personID(), kAmei);
    ASSERT_TRUE(test::typeText(send->textField(), QStringLiteral("5")));
    ASSERT_TRUE(test::tap(send->btn()));
    // An idle network alone does not show that the wallet's page has closed, so both conditions
    // are waited for.
    ASSERT_TRUE(settle([&] { return net::requestsInFlight() == 0 && nav->topViewController() != send; }));
    animate();
    EXPECT_EQ(nav->topViewController(), page) << "the wallet's page closes after the gift";
    // Pictures of the chat may still be fetched after the gift: the gift is the last call
    // that is not a picture.
    const auto requests = server().requests();
    // The search runs backwards from the newest request: with flowers/add, a.jpg, b.jpg it passes
    // two pictures and stops at the gift. It works on a copy, so requests recorded meanwhile
    // cannot disturb the iterators.
    const auto gift = std::find_if(requests.rbegin(), requests.rend(),
                                   [](const auto &r) { return !r.path.endsWith(QStringLiteral(".jpg")); });
    ASSERT_NE(gift, requests.rend());
    EXPECT_EQ(gift->path, QStringLiteral("flowers/add"));

    // Both sides hold the peach message, content as sent.
    const IMConversationPtr theirs =
        amei->kit().conversationService().fetchConversation(QStringLiteral("p2p:") + kXiaotao);
    // The message reaches this conversation some time after the sender's page has closed. Checking
    // the body type as well as the count keeps an earlier text message from ending the wait.
    ASSERT_TRUE(settle([&] {
        return theirs && theirs->count() > 0 && theirs->objectAt(theirs->count() - 1)->body.type == IMBodyType::Custom;
    }));
    const IMMessagePtr received = theirs->objectAt(theirs->count() - 1);
    EXPECT_EQ(received->author.personId, kXiaotao);
    // Parsed objects are compared, so the order of the keys does not matter. The count of peaches
    // travels as a string in "personId": the 5 typed above arrives as "5" and is drawn as "+5".
    EXPECT_EQ(QJsonDocument::fromJson(received->body.content.toUtf8()).object(),
              QJsonObject({{QStringLiteral("customizeMessageType"), QStringLiteral("CallingCard")},
                           {QStringLiteral("personId"), QStringLiteral("5")}}));
    EXPECT_EQ(received->body.text, QStringLiteral("[送桃]"));

    // That the receiver has the message does not mean the sender's copy is already marked as sent,
    // so this is a wait of its own.
    ASSERT_TRUE(settle([&] {
        const IMConversationPtr mine = page->conversation();
        return mine->count() > 0 && mine->objectAt(mine->count() - 1)->status == IMMessage::Status::Sent;
    }));
    test::processEvents();
    const IMMessagePtr sent = page->conversation()->objectAt(page->conversation()->count() - 1);
    auto *mine = qobject_cast<SPCallingCardBubbleChatView *>(page->bubbleViewFor(sent->messageId));
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->numLabel()->text(), QStringLiteral("+5"));
    EXPECT_EQ(mine->bubbleImageName(), QStringLiteral("IM_talk_right_tao"));

    // The receiver's chat page draws it with the same hooks, on the left.
    auto receiverKit = amei->service().kitForApp();
    // Built on the receiver's kit, so the message that was an outgoing one on Xiaotao's page is an
    // incoming one here and takes the left-hand picture.
    auto *theirPage = new IMConversationViewController(receiverKit, theirs);
    // Both hooks are set before the page is shown, so that its first bubbles are already made
    // through them.
    theirPage->setBubbleViewModelHook([](const IMMessagePtr &m) { return SPBubbleChoice::modelForMessage(m); });
    theirPage->setBubbleViewHook([](IMBubbleViewModel *model) { return SPBubbleChoice::viewForModel(model); });
    nav->pushViewController(theirPage, false);
    test::processEvents();
    auto *theirBubble = qobject_cast<SPCallingCardBubbleChatView *>(theirPage->bubbleViewFor(received->messageId));
    ASSERT_TRUE(theirBubble);
    EXPECT_EQ(theirBubble->numLabel()->text(), QStringLiteral("+5"));
    EXPECT_EQ(theirBubble->bubbleImageName(), QStringLiteral("IM_talk_left_tao"));
}

TEST_F(PeachRoad, ARefusedGiftSendsNothing) {
    const auto sentByXiaotao = [this] {
        const auto row = server().databaseForTesting().selectOne(
            QStringLiteral("SELECT COUNT(*) AS n FROM im_messages WHERE sender = ?"), {kXiaotao});
        // COUNT(*) yields a row even when nothing matches, so -1 stands for a failed query and not
        // for an empty table.
        return row ? row->value(QStringLiteral("n")).toInt() : -1;
    };
    // Counted before the chat opens, so that anything sent on the way to the gift would show up in
    // the comparison as well.
    const int sentBefore = sentByXiaotao();
    IMConversationViewController *page = nullptr;
    JQXSendPeachViewController *send = giveFromTheChat(page);
    ASSERT_TRUE(send);
    const int shownBefore = page->conversation()->count();
    // An amount the server has to refuse; the checks below depend on that refusal.
    give(send, QStringLiteral("999999999"));
    test::processEvents();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("发送失败"));
    EXPECT_EQ(nav->topViewController(), send) << "the page stays";
    EXPECT_EQ(page->conversation()->count(), shownBefore) << "no peach message, not even a failed one";
    EXPECT_EQ(sentByXiaotao(), sentBefore) << "the service got nothing to pass on";
}

TEST_F(PeachRoad, AMessageThatFailsAfterAnAcceptedGiftLeavesALocalNote) {
    IMConversationViewController *page = nullptr;
    JQXSendPeachViewController *send = giveFromTheChat(page);
    ASSERT_TRUE(send);
    // The line to the messaging service goes while the gift is on its way.
    ASSERT_TRUE(test::typeText(send->textField(), QStringLiteral("5")));
    ASSERT_TRUE(test::tap(send->btn()));
    // The gift goes over HTTP and does not need this line, so it is still accepted. Only the peach
    // message that follows the acceptance finds no connection and fails.
    server().stateForTesting().area<server::MessagingService>().dropConnections(kXiaotao);
    ASSERT_TRUE(settle(
        [&] { return net::requestsInFlight() == 0 && newestText(page) == SPInputViewPluginCallingCard::kFailedNote; }));
    // The wait above ends once the note is the newest entry, so the failed message sits just
    // before it: with n entries the note is at n - 1 and the message at n - 2.
    const IMMessagePtr peach = page->conversation()->objectAt(page->conversation()->count() - 2);
    EXPECT_EQ(peach->body.type, IMBodyType::Custom);
    EXPECT_EQ(peach->status, IMMessage::Status::Failed);
}

TEST_F(PeachRoad, TheGreetingGiftSendsItsMessageAndNotesTheOutcomeASecondLater) {
    SPKitFacade::sharedInstance().exampleOpenConversationViewControllerWithPerson(IMPerson(kAmei), nav);
    animate();
    auto *page = qobject_cast<IMConversationViewController *>(nav->topViewController());
    ASSERT_TRUE(page);
    auto greeting = std::make_unique<SPInputViewPluginGreeting>();
    greeting->setPersonID(kAmei);
    // The plain pointer is taken before the input view becomes the owner; afterwards `greeting` is
    // empty, and the plugin can only be reached through this pointer.
    SPInputViewPluginGreeting *plugin = greeting.get();
    page->messageInputView()->addPlugin(std::move(greeting));
    plugin->pluginDidClicked();
    animate();
    auto *send = qobject_cast<JQXSendPeachViewController *>(nav->topViewController());
    ASSERT_TRUE(send);
    EXPECT_EQ(send->personID(), kAmei);
    give(send, QStringLiteral("3"));
    ASSERT_TRUE(settle([&] {
        const IMConversationPtr c = page->conversation();
        return c->count() > 0 && c->objectAt(c->count() - 1)->status == IMMessage::Status::Sent;
    }));
    // The message is picked up now, while it is still the newest entry; once the note arrives it
    // takes the last place.
    const IMMessagePtr sent = page->conversation()->objectAt(page->conversation()->count() - 1);
    EXPECT_EQ(SPCustomMessage::typeOf(sent->body.content), QStringLiteral("Greeting"));
    EXPECT_TRUE(sent->body.text.endsWith(QStringLiteral("给您送了3个蟠桃")));
    // The clock stops 10 ms short of the delay and then covers the rest, so a note that comes too
    // early and one that comes too late both fail.
    advance(SPInputViewPluginGreeting::kNoteDelayMs - 10);
    EXPECT_EQ(newestText(page), sent->body.text) << "no note before the second is up";
    advance(10);
    EXPECT_EQ(newestText(page), QStringLiteral("送了3个桃子"));
    EXPECT_EQ(page->conversation()->objectAt(page->conversation()->count() - 1)->body.type, IMBodyType::SystemNote);
}

} // namespace
} // namespace messaging_test
