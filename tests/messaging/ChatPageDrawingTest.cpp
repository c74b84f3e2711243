// What a conversation page draws: its title, the bubbles and their rows, the names in a
// tribe, the history it opens on, and which presses open a message's menu.
#include "MessagingUi.h"

#include "kits/im/ui/IMConversationListViewController.h"
#include "kits/im/ui/IMConversationViewController.h"
#include "messaging/chat/SPCustomMessages.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include <QApplication>
#include <QMouseEvent>

using namespace kits;

namespace messaging_test {
namespace {

const QString kChatPeer = QStringLiteral("yunduo10002");

class ChatPageDrawing : public MessagingUiTest {
protected:
    IMConversationPtr p2p() { return kit().conversationService().conversationForPerson(IMPerson(kChatPeer)); }
    // The conversation id is "tribe:" followed by the seeded tribe's id. The tribe is seeded
    // before the lookup, and its name is what the page title is checked against.
    IMConversationPtr tribeChat() {
        seedTribes({tribe(QStringLiteral("1003"), QStringLiteral("珠江夜航群"), 0)});
        return kit().conversationService().conversationForId(QStringLiteral("tribe:1003"));
    }
    // A message that arrived from the service, by 蓉城阿妹 unless told.
    IMMessagePtr arrive(const IMConversationPtr &c, const IMMessageBody &body, const QString &id,
                        const QString &from = kChatPeer) {
        auto m = std::make_shared<IMMessage>();
        m->messageId = id;
        m->author = IMPerson(from);
        m->body = body;
        // The id doubles as the timestamp, so "41" is sent at 41 and a higher id means a later
        // message. Ids must be numeric, since toLongLong() turns other text into 0.
        m->time = id.toLongLong();
        c->insertMessage(m, true);
        return m;
    }
    // The page as the facade makes it, on screen.
    IMConversationViewController *open(const IMConversationPtr &c) {
        // The cast yields null if the facade returns another kind of controller. Nothing is shown
        // then and null is passed on, so callers assert the result before using it.
        auto *page = qobject_cast<IMConversationViewController *>(
            SPKitFacade::sharedInstance().exampleMakeConversationViewControllerWithConversation(c));
        if (page) {
            show(page);
            settle();
        }
        return page;
    }
    // A message's row in the table is its index in the conversation, with everything in section 0.
    static int rowOf(const IMConversationPtr &c, const QString &id) { return c->indexOf(id); }
    // A one-to-one page showing one received text, message "41".
    IMConversationViewController *openWithText(const QString &text) {
        const IMConversationPtr c = p2p();
        arrive(c, IMMessageBody::makeText(text), QStringLiteral("41"));
        return open(c);
    }
};

TEST_F(ChatPageDrawing, ThePageIsTitledWithWhomItTalksTo) {
    // Seeded before the page opens, so the title has a name to show in place of the bare id.
    seedFriends({{kChatPeer, QStringLiteral("蓉城阿妹")}});
    IMConversationViewController *chat = open(p2p());
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->title(), QStringLiteral("蓉城阿妹"));
    IMConversationViewController *tribePage = open(tribeChat());
    ASSERT_TRUE(tribePage);
    EXPECT_EQ(tribePage->title(), QStringLiteral("珠江夜航群"));
}

TEST_F(ChatPageDrawing, AReceivedBubbleStandsOutFromWhatLiesAroundIt) {
    IMConversationViewController *page = openWithText(QStringLiteral("晚上吃火锅吗"));
    ASSERT_TRUE(page);
    IMBubbleView *bubble = page->bubbleViewFor(QStringLiteral("41"));
    ASSERT_TRUE(bubble);
    const QImage shot = page->view()->grab().toImage();
    // The bubble's position is relative to its parent, while the picture covers the whole page
    // view. Mapping its origin gives a rectangle that can be used to pick pixels from the picture.
    const QRect at(bubble->mapTo(page->view(), QPoint(0, 0)), bubble->size());
    // Both samples are taken at mid-height, four pixels to either side of the bubble's left edge,
    // which keeps them off the edge itself.
    const QColor inside = shot.pixelColor(at.left() + 4, at.center().y());
    const QColor beside = shot.pixelColor(at.left() - 4, at.center().y());
    EXPECT_NE(inside, beside) << "the bubble's fill differs from the row behind it";
}

TEST_F(ChatPageDrawing, APeachCardsRowHoldsTheWholeCardEvenWhenMeasuredBeforeTheCardsCame) {
    const IMConversationPtr c = p2p();
    arrive(c, SPCustomMessage::peach(QStringLiteral("5")), QStringLiteral("41"));
    arrive(c, IMMessageBody::makeText(QStringLiteral("收到了吗")), QStringLiteral("42"));
    IMConversationViewController *page = open(c);
    ASSERT_TRUE(page);
    IMBubbleView *card = page->bubbleViewFor(QStringLiteral("41"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->objectName(), QStringLiteral("peachBubbleView"));
    const qreal row = page->heightForRow(page->tableView(), ui::IndexPath(0, rowOf(c, QStringLiteral("41"))));
    // y() is the card's offset within its parent, so the sum is where its content ends. With an
    // offset of 8 and a content height of 100, the row would have to be at least 108 high.
    EXPECT_GE(row, card->contentSize().height() + card->y()) << "the row ends below the card";
    // The next message starts below the card, not over it.
    IMBubbleView *next = page->bubbleViewFor(QStringLiteral("42"));
    ASSERT_TRUE(next);
    // The two bubbles sit in different rows, so their own y() values can't be compared. Both are
    // mapped to the page view first: the top of the next bubble against the bottom of the card.
    EXPECT_GE(next->mapTo(page->view(), QPoint(0, 0)).y(), card->mapTo(page->view(), QPoint(0, card->height())).y());
}

TEST_F(ChatPageDrawing, ATribeMessageNamesItsSenderButNotTheUsersOwn) {
    const IMConversationPtr c = tribeChat();
    // The peer is seeded as a member but not as a friend, so the expected name has to come from
    // the tribe's member list.
    seedMembers(QStringLiteral("1003"), {member(kChatPeer, 3, QStringLiteral("阿妹")), member(kMe, 1)});
    arrive(c, IMMessageBody::makeText(QStringLiteral("大家好")), QStringLiteral("41"));
    IMMessagePtr own = arrive(c, IMMessageBody::makeText(QStringLiteral("欢迎")), QStringLiteral("42"), kMe);
    // arrive() doesn't set this flag. It is set before the page opens, so the row is first drawn
    // as the user's own message.
    own->outgoing = true;
    IMConversationViewController *page = open(c);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->senderNameFor(c->objectAt(rowOf(c, QStringLiteral("41")))), QStringLiteral("阿妹"));
    EXPECT_TRUE(page->senderNameFor(own).isEmpty());
    IMBubbleView *bubble = page->bubbleViewFor(QStringLiteral("41"));
    ASSERT_TRUE(bubble);
    // The label is not inside the bubble but beside it under the same parent, so the search starts
    // one level up.
    auto *name = bubble->parentWidget()->findChild<ui::Label *>(QStringLiteral("senderNameLabel"));
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->isVisible());
    EXPECT_EQ(name->text(), QStringLiteral("阿妹"));
    EXPECT_LE(name->frame().bottom(), bubble->y()) << "the name sits over the bubble";
}

TEST_F(ChatPageDrawing, AChatThatGotMessagesWhileClosedOpensOnItsEarlierHistoryToo) {
    const IMConversationPtr c = p2p();
    arrive(c, IMMessageBody::makeText(QStringLiteral("离线一")), QStringLiteral("50"));
    arrive(c, IMMessageBody::makeText(QStringLiteral("离线二")), QStringLiteral("51"));
    // Forgets the requests made so far, so the history request answered below must come from
    // opening the page.
    channel().requests.clear();
    IMConversationViewController *page = open(c);
    ASSERT_TRUE(page);
    // Its time, 40, lies before the 50 and 51 already held, so it has to land at index 0 and bring
    // the count to 3.
    const QJsonObject older{
        {QStringLiteral("id"), QStringLiteral("40")},
        {QStringLiteral("sender"), kChatPeer},
        {QStringLiteral("time"), 40},
        {QStringLiteral("body"), QJsonObject{{QStringLiteral("type"), QStringLiteral("text")},
                                             {QStringLiteral("text"), QStringLiteral("昨天的话")}}}};
    ASSERT_TRUE(channel().answer(QStringLiteral("messages.history"), {{QStringLiteral("messages"), QJsonArray{older}}}))
        << "the page asked for what came before";
    settle();
    ASSERT_EQ(c->count(), 3);
    EXPECT_EQ(c->objectAt(0)->messageId, QStringLiteral("40"));
}

TEST_F(ChatPageDrawing, TheListCallsANoticesSenderByName) {
    // The description starts with the sender's raw id, as in "yunduo10007邀请你加入群…". A preview that
    // shows a name must therefore have replaced that id. The id also serves as the time, so notice
    // "2" is later than "1".
    auto notice = [](const QString &id, const QString &sender) {
        return QJsonObject{{QStringLiteral("id"), id},
                           {QStringLiteral("sender"), sender},
                           {QStringLiteral("description"), sender + QStringLiteral("邀请你加入群“珠江夜航群”")},
                           {QStringLiteral("status"), 0},
                           {QStringLiteral("tribeName"), QStringLiteral("珠江夜航群")},
                           {QStringLiteral("tribeId"), QStringLiteral("1003")},
                           {QStringLiteral("time"), id.toInt()}};
    };
    // With this friend known beforehand, the first preview needs no profile reply.
    seedFriends({{QStringLiteral("yunduo10007"), QStringLiteral("珠江夜航")}});
    kit().tribeService().readNotices({notice(QStringLiteral("1"), QStringLiteral("yunduo10007"))});
    // The test owns the returned list and frees it at the end. No selection callback is needed, as
    // nothing is selected here.
    std::unique_ptr<IMConversationListViewController> list(
        SPKitFacade::sharedInstance().exampleMakeConversationListControllerWithSelectItemBlock(nullptr));
    ASSERT_TRUE(list);
    const IMConversationPtr notices = kit().tribeService().tribeSystemConversation();
    // The list shows the program's own "群系统信息" entry, which mirrors the notices.
    SPKitFacade::sharedInstance().exampleListenTribeSystemMessagesUpdate();
    const IMConversationPtr entry =
        kit().conversationService().fetchConversation(SPKitFacade::tribeSystemConversationId());
    ASSERT_TRUE(entry);
    const QString known = QStringLiteral("珠江夜航邀请你加入群“珠江夜航群”");
    EXPECT_EQ(list->previewFor(notices), known) << "a known name at once";
    EXPECT_EQ(list->previewFor(entry), known);

    // This sender was never seeded, so both previews fall back to the id. The later notice also
    // takes over the preview from the first one.
    kit().tribeService().readNotices({notice(QStringLiteral("2"), QStringLiteral("yunduo10005"))});
    const QString unknown = QStringLiteral("yunduo10005邀请你加入群“珠江夜航群”");
    EXPECT_EQ(list->previewFor(notices), unknown) << "the id until the name comes";
    EXPECT_EQ(list->previewFor(entry), unknown);
    // Gives the same reply to every waiting profile request, however many there are, and stops
    // once answer() returns false. The body is empty because the call in the condition does all
    // the work.
    while (channel().answer(
        QStringLiteral("profile"),
        {{QStringLiteral("person"), QJsonObject{{QStringLiteral("id"), QStringLiteral("yunduo10005")},
                                                {QStringLiteral("nick"), QStringLiteral("老街坊")}}}})) {
    }
    // Lets queued events run, so the new name can reach both previews before they are read.
    test::processEvents();
    const QString named = QStringLiteral("老街坊邀请你加入群“珠江夜航群”");
    EXPECT_EQ(list->previewFor(notices), named);
    EXPECT_EQ(list->previewFor(entry), named);
}

struct PressRow {
    std::string name;
    QPointF move; // where the finger goes before half a second passed
    bool menu;
};

// Adds the parameter to the drawing fixture, so the press cases can use openWithText() and the
// other helpers.
class MessagePress : public ChatPageDrawing, public ::testing::WithParamInterface<PressRow> {};

TEST_P(MessagePress, OnlyAStillPressOpensTheMenu) {
    IMConversationViewController *page = openWithText(QStringLiteral("长按我"));
    ASSERT_TRUE(page);
    IMBubbleView *bubble = page->bubbleViewFor(QStringLiteral("41"));
    ASSERT_TRUE(bubble);
    const QPointF at = QRectF(bubble->rect()).center();
    const QPointF global = bubble->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bubble, &press);
    // The list takes the moves of a press it scrolls with.
    ui::TableView *table = page->tableView();
    // The offset is added in screen coordinates because press and move go to different widgets. A
    // move of -40 thus means 40 pixels up from the press, wherever the table's own origin lies.
    const QPointF to = global + GetParam().move;
    // Qt reports no causing button for a move; the held left button appears only in the buttons
    // state.
    QMouseEvent move(QEvent::MouseMove, table->mapFromGlobal(to), to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(table, &move);
    // No release is sent, so the button still counts as held when the half second is over.
    advance(500);
    const auto sheet = test::currentAlert();
    // No alert at all, an alert that is not an action sheet, and a sheet without the delete entry
    // "删除" all count as no menu.
    const bool shown = sheet && sheet->actionSheet && sheet->buttons.contains(QStringLiteral("删除"));
    EXPECT_EQ(shown, GetParam().menu);
}

// The tremor of (2, 3) is under 4 pixels long and must still open the menu, while drags of 40 up
// and 60 down must not. The cases don't pin the exact limit between them. The names become test
// name suffixes, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Presses, MessagePress,
                         ::testing::Values(PressRow{"HeldStill", {0, 0}, true}, PressRow{"WithATremor", {2, 3}, true},
                                           PressRow{"DraggedToScroll", {0, -40}, false},
                                           PressRow{"PulledForHistory", {0, 60}, false}),
                         [](const auto &info) { return info.param.name; });

} // namespace
} // namespace messaging_test
