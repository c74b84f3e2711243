// The program's own input bar, which no page installs, tested directly under a kit
// conversation page; and the burn-after-reading plug-in.
#include "MessagingUi.h"

#include "kits/im/ui/IMConversationViewController.h"
#include "messaging/chat/SPInputViewPlugins.h"
#include "messaging/chat/SPMessageInputView.h"
#include "platform/device/Pasteboard.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include <QApplication>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QPlainTextEdit>

using namespace kits;

namespace messaging_test {
namespace {

// The input bar is driven here by key events, button taps and direct calls, while Host stands in
// for the page that owns it. Host logs the heights and edits the bar reports, and its mayEdit flag
// and its refusal of "x" decide what the bar may do. The InputBar fixture places the bar in a real
// conversation page, so a Return in the field ends as a message in that conversation. Panel hiding
// runs on a delay, so tests step the clock with advance() before they check it. The
// burn-after-reading tests use the same fixture but talk to the page's own input view.
class Host : public SPMessageInputViewDelegate {
public:
    IMConversationViewController *inputConversationPage() override { return page; }
    void inputViewBarHeightChanged(SPMessageInputView *, int height) override { barHeights << height; }
    void inputViewWantsToSendPastedImage(SPMessageInputView *, const QImage &image) override { pasted = image; }
    bool inputViewShouldBeginEditing(SPMessageInputView *) override { return mayEdit; }
    // The question is logged before it is answered, so refused edits appear in asked too. Typing
    // "x" after one character logs "1+0:x" and returns false.
    bool inputViewShouldChangeText(SPMessageInputView *, int from, int length, const QString &text) override {
        asked << QStringLiteral("%1+%2:%3").arg(from).arg(length).arg(text);
        return !text.contains(QLatin1Char('x'));
    }
    bool mayEdit = true;
    QStringList asked; // "from+length:replacement" of every change the bar asked about
    // A QPointer turns null by itself if the page is destroyed first.
    QPointer<IMConversationViewController> page;
    QList<int> barHeights;
    QImage pasted;
};

class InputBar : public MessagingUiTest {
protected:
    // The order matters: the base class supplies the kit and the fakes, the page needs the
    // conversation, and the bar needs the page's view as its parent. host.page is filled in before
    // the bar gets its delegate, so the bar cannot ask for a page that is not there yet.
    void SetUp() override {
        MessagingUiTest::SetUp();
        conversation = kit().conversationService().conversationForPerson(IMPerson(QStringLiteral("yunduo10002")));
        page = new IMConversationViewController(fakes.im->kitForApp(), conversation);
        show(page);
        host.page = page;
        bar = new SPMessageInputView(page->view());
        bar->setGeometry(0, 400, 375, bar->barHeight());
        bar->setDelegate(&host);
        bar->show();
        test::processEvents();
    }
    // The host lets go of the page before the base class tears things down, so a late call from
    // the bar finds null.
    void TearDown() override {
        host.page = nullptr;
        MessagingUiTest::TearDown();
    }
    // The events go straight to the inner QPlainTextEdit, and sendEvent() delivers them before it
    // returns, so results can be checked at once. Printable keys need their text as well as the
    // key code, because the edit inserts the event's text.
    void pressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = QString()) {
        QPlainTextEdit *edit = bar->inputTextView()->textEdit();
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(edit, &release);
    }
    // This reads the local conversation and not the channel, so a message counts as soon as it is
    // added, before the service has answered.
    QStringList sentTexts() const {
        QStringList out;
        for (int i = 0; i < conversation->count(); ++i)
            out << conversation->objectAt(i)->body.text;
        return out;
    }
    // Button tags use the same numbers as the input modes, so a result of {2} means that only the
    // button of mode 2 is lit.
    QList<int> selectedTags() const {
        QList<int> out;
        for (ui::Button *b : bar->buttons())
            if (b->isSelected())
                out << b->tag();
        return out;
    }

    IMConversationPtr conversation;
    QPointer<IMConversationViewController> page;
    Host host;
    QPointer<SPMessageInputView> bar;
};

QString run(int n, QChar c = QLatin1Char('a')) {
    return QString(n, c);
}

// Only the piece that goes out is listed; the test derives the rest by cutting that many
// characters off the front of text.
struct SplitRow {
    const char *name;
    QString text;
    QString sent;
};

class TextSplitting : public InputBar, public ::testing::WithParamInterface<SplitRow> {};

TEST_P(TextSplitting, ReturnSendsTheFirstPieceAndKeepsTheRest) {
    const SplitRow &row = GetParam();
    // The splitting rule is checked on its own first, so a failure shows whether the rule or the
    // key handling is at fault.
    EXPECT_EQ(SPMessageInputView::firstPiece(row.text), row.sent);
    bar->setText(row.text);
    pressKey(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(sentTexts(), QStringList{row.sent});
    EXPECT_EQ(bar->text(), row.text.mid(row.sent.size()));
    // The key event carries "\r", which must trigger the send and not end up in the field.
    EXPECT_FALSE(bar->text().contains(QLatin1Char('\r')));
}

// Text beyond 140 characters is cut only after a full stop in the line that crosses the limit. In
// the fourth row the first line and its break take 101 characters, the second line crosses 140,
// and its "。" is character 151, so 151 go out and 50 stay. With no stop in the crossing line
// nothing is cut: 141, 201 and 182 characters go out whole.
INSTANTIATE_TEST_SUITE_P(Texts, TextSplitting,
                         ::testing::Values(SplitRow{"Short", QStringLiteral("老乡好"), QStringLiteral("老乡好")},
                                           SplitRow{"Exactly140", run(140), run(140)},
                                           SplitRow{"141WithoutBreaksOrStops", run(141), run(141)},
                                           SplitRow{"CutAfterTheCrossingSentence",
                                                    run(100) + QStringLiteral("\n") + run(49, QLatin1Char('b')) +
                                                        QStringLiteral("。") + run(50, QLatin1Char('c')),
                                                    run(100) + QStringLiteral("\n") + run(49, QLatin1Char('b')) +
                                                        QStringLiteral("。")},
                                           SplitRow{"ALineWithoutStopsIsNeverCut",
                                                    run(100) + QStringLiteral("\n") + run(100, QLatin1Char('b')),
                                                    run(100) + QStringLiteral("\n") + run(100, QLatin1Char('b'))},
                                           SplitRow{"WholeLinesWhileTheyFit",
                                                    run(60) + QStringLiteral("\n") + run(60, QLatin1Char('b')) +
                                                        QStringLiteral("\n") + run(60, QLatin1Char('c')),
                                                    run(60) + QStringLiteral("\n") + run(60, QLatin1Char('b')) +
                                                        QStringLiteral("\n") + run(60, QLatin1Char('c'))}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(InputBar, TheRestGoesWithTheNextReturn) {
    const QString text =
        run(100) + QStringLiteral("\n") + run(49, QLatin1Char('b')) + QStringLiteral("。") + run(50, QLatin1Char('c'));
    bar->setText(text);
    pressKey(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // The first Return sent 151 characters and left the 50 "c" in the field; this one sends them
    // and empties it.
    pressKey(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(sentTexts().size(), 2);
    EXPECT_EQ(sentTexts().value(1), run(50, QLatin1Char('c')));
    EXPECT_TRUE(bar->text().isEmpty());
}

TEST_F(InputBar, ReturnInAnEmptyFieldSendsAndInsertsNothing) {
    pressKey(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_TRUE(sentTexts().isEmpty());
    EXPECT_TRUE(bar->text().isEmpty());
    // The channel is checked as well as the conversation, so an empty message cannot slip out
    // without being listed.
    EXPECT_EQ(channel().count(QStringLiteral("message.send")), 0);
}

TEST_F(InputBar, TheBarNeverGrowsBeyondItsMaximum) {
    const int start = bar->barHeight();
    QStringList lines;
    // Thirty lines are far more than the maximum height can show, so the limit is what sets the
    // bar's height.
    for (int i = 0; i < 30; ++i)
        lines << QStringLiteral("第%1行").arg(i);
    bar->setText(lines.join(QLatin1Char('\n')));
    test::processEvents();
    EXPECT_GT(bar->barHeight(), start);
    EXPECT_EQ(bar->barHeight(), SPMessageInputView::kBarMaximumHeight);
    EXPECT_EQ(host.barHeights.last(), SPMessageInputView::kBarMaximumHeight);
    // The bottom edge is taken while the bar is at its tallest. If it is unchanged after the bar
    // shrinks, the top edge is the one that moved.
    const int bottom = bar->geometry().bottom();
    bar->setText(QString());
    test::processEvents();
    EXPECT_EQ(bar->barHeight(), start);
    EXPECT_EQ(bar->geometry().bottom(), bottom) << "the bar grows and shrinks upward";
}

TEST_F(InputBar, HidingTheFieldShrinksTheBarAndShowingItFitsTheTextAgain) {
    const int start = bar->barHeight();
    bar->setText(QStringLiteral("一\n二\n三"));
    test::processEvents();
    const int fitted = bar->barHeight();
    ASSERT_GT(fitted, start);
    bar->setInputTextViewHidden(true);
    EXPECT_TRUE(bar->inputTextView()->isHidden());
    // A hidden field counts as a control of height 0, so the bar falls back to the height it needs
    // around nothing.
    EXPECT_EQ(bar->barHeight(), bar->heightOfBarThatFitsActiveInputControlHeight(0));
    bar->setInputTextViewHidden(false);
    EXPECT_EQ(bar->barHeight(), fitted) << "three lines still stand in the field";
}

TEST_F(InputBar, AModeButtonSelectsOnlyItselfAndItsOwnModeChangesNothing) {
    // Buttons 0, 1 and 2 stand for modes 1, 2 and 3. The second tap on button 0 below shows that a
    // mode button does not toggle: the mode stays 1 and does not fall back to 0.
    ASSERT_TRUE(test::tap(bar->buttons().value(0)));
    EXPECT_EQ(bar->inputMode(), 1);
    EXPECT_EQ(selectedTags(), QList<int>{1});
    EXPECT_EQ(bar->inputControl(), bar->inputTextView());
    ASSERT_TRUE(test::tap(bar->buttons().value(0)));
    EXPECT_EQ(bar->inputMode(), 1);

    ASSERT_TRUE(test::tap(bar->buttons().value(1)));
    EXPECT_EQ(bar->inputMode(), 2);
    EXPECT_EQ(selectedTags(), QList<int>{2});
    // In mode 2 the recording view takes the text field's place as the input control; in mode 3
    // the field remains and the panel is added.
    EXPECT_EQ(bar->inputControl(), bar->recordKit()->recordView());

    // The emoticons open the panel under the text field.
    ASSERT_TRUE(test::tap(bar->buttons().value(2)));
    EXPECT_EQ(bar->inputMode(), 3);
    EXPECT_EQ(selectedTags(), QList<int>{3});
    EXPECT_EQ(bar->inputControl(), bar->inputTextView());
    EXPECT_FALSE(bar->isPanelHidden());
    EXPECT_EQ(bar->keyboardHeight(), SPMessageInputView::kPanelHeight);
}

TEST_F(InputBar, FocusOnTheFieldStartsTypingUnlessThePageRefuses) {
    QPlainTextEdit *edit = bar->inputTextView()->textEdit();
    // Starting from the open panel makes the refusal visible: the mode has to stay 3, where a bar
    // at rest would show 0.
    bar->setInputMode(3);
    ASSERT_FALSE(bar->isPanelHidden());
    host.mayEdit = false;
    edit->setFocus(Qt::MouseFocusReason); // what a click into the field does
    EXPECT_EQ(bar->inputMode(), 3) << "the page keeps the keyboard away";
    // Qt has already given the edit the focus when the page is asked, so a refusal has to take it
    // away again.
    EXPECT_FALSE(edit->hasFocus());

    host.mayEdit = true;
    edit->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(bar->inputMode(), 1);
    EXPECT_EQ(selectedTags(), QList<int>{1});
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(bar->keyboardHeight(), 0) << "no on-screen keyboard takes the panel's place";
    // The height drops to 0 at once, but the panel itself is hidden only after 250 ms.
    advance(250);
    EXPECT_TRUE(bar->isPanelHidden());
}

TEST_F(InputBar, GivingTheKeyboardUpClosesWhateverInputShows) {
    // Typing, recording and emoticons each show something different, yet all three have to end in
    // the same state: mode 0, no button lit, and the text field as the input control.
    for (int mode : {1, 2, 3}) {
        bar->setInputMode(mode);
        EXPECT_TRUE(bar->resignFirstResponder());
        EXPECT_EQ(bar->inputMode(), 0);
        EXPECT_TRUE(selectedTags().isEmpty());
        EXPECT_EQ(bar->inputControl(), bar->inputTextView());
        EXPECT_FALSE(bar->isFirstResponder());
        advance(250);
        EXPECT_TRUE(bar->isPanelHidden()) << "after mode " << mode;
    }
}

TEST_F(InputBar, EveryEditButALineBreakIsAskedAndARefusedOneDoesNotHappen) {
    bar->becomeFirstResponder();
    pressKey(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    pressKey(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    // The refused "x" never entered the field, so "b" is asked about at position 1 again, as
    // "1+0:b".
    pressKey(Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    EXPECT_EQ(bar->text(), QStringLiteral("ab")) << "the page refused the x";
    // A deletion is asked about as a replacement by nothing: one character from position 1 gives
    // "1+1:".
    pressKey(Qt::Key_Backspace);
    EXPECT_EQ(bar->text(), QStringLiteral("a"));
    pressKey(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(host.asked, (QStringList{QStringLiteral("0+0:a"), QStringLiteral("1+0:x"), QStringLiteral("1+0:b"),
                                       QStringLiteral("1+1:")}))
        << "the line break sends without asking";
}

TEST_F(InputBar, APlugInWithoutAPanelLeavesModeAndSelectionAsTheyWere) {
    // Mode 2 is chosen first so that an unchanged mode can be told from a reset to 0.
    ASSERT_TRUE(test::tap(bar->buttons().value(1)));
    ASSERT_EQ(bar->inputMode(), 2);
    bar->setInputMode(6); // the location picker locates at once, without a panel
    EXPECT_EQ(bar->inputMode(), 2);
    EXPECT_EQ(selectedTags(), QList<int>{2});
    EXPECT_TRUE(bar->isPanelHidden());
}

TEST_F(InputBar, TheClosedPanelHidesAQuarterSecondLaterUnlessReopened) {
    bar->setInputMode(3);
    ASSERT_FALSE(bar->isPanelHidden());
    bar->setInputMode(0);
    EXPECT_EQ(bar->keyboardHeight(), 0);
    // 200 ms is short of the delay and the 50 ms below complete it, which pins the hiding to 250
    // ms.
    advance(200);
    EXPECT_FALSE(bar->isPanelHidden()) << "still sliding away";
    advance(50);
    EXPECT_TRUE(bar->isPanelHidden());

    bar->setInputMode(3);
    bar->setInputMode(0);
    bar->setInputMode(3);
    // 300 ms is longer than the delay, so a hide left over from the brief mode 0 would have struck
    // by now.
    advance(300);
    EXPECT_FALSE(bar->isPanelHidden()) << "a show in between cancels the hiding";
}

TEST_F(InputBar, PastingAPictureAsksToSendIt) {
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    device::Pasteboard::generalPasteboard().setImage(picture);
    ASSERT_TRUE(bar->canPaste());
    // The field takes the focus first, and Ctrl+V then goes through its own key handling, not
    // through a direct call to paste().
    bar->inputTextView()->becomeFirstResponder();
    pressKey(Qt::Key_V, Qt::ControlModifier);
    // Host takes the picture over itself, so only its arrival is checked here; the question to the
    // user belongs to the next test.
    EXPECT_EQ(host.pasted.size(), picture.size());
    EXPECT_TRUE(bar->text().isEmpty());
}

TEST_F(InputBar, APastedPictureGoesOnceTheUserConfirms) {
    // A page that takes the bar as it comes: the conversation page asks, then sends.
    class PageOnly : public SPMessageInputViewDelegate {
    public:
        IMConversationViewController *inputConversationPage() override { return page; }
        QPointer<IMConversationViewController> page;
    } plain;
    plain.page = page;
    // This delegate does not override the picture callback, so the inherited default handles the
    // paste.
    bar->setDelegate(&plain);
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    device::Pasteboard::generalPasteboard().setImage(picture);
    // Cancel comes first and send second. One message after both rounds therefore proves that the
    // cancelled paste sent nothing and did not block the next one.
    for (const char *answer : {"取消", "发送"}) {
        bar->paste();
        ASSERT_TRUE(ui::AlertController::current());
        EXPECT_EQ(ui::AlertController::current()->title(), QStringLiteral("发送这张图片？"));
        ASSERT_TRUE(test::pressAlertButton(QString::fromUtf8(answer)));
        test::processEvents();
    }
    ASSERT_EQ(channel().count(QStringLiteral("message.send")), 1) << "only the confirmed paste is sent";
    EXPECT_EQ(channel()
                  .lastArgs(QStringLiteral("message.send"))
                  .value(QStringLiteral("body"))
                  .toObject()
                  .value(QStringLiteral("type"))
                  .toString(),
              QStringLiteral("image"));
    // plain dies with this test body while the bar lives on until TearDown(), so the bar must not
    // keep pointing to it.
    bar->setDelegate(&host);
}

TEST_F(InputBar, VoiceAndPluginEditingMoveThePagesInputStatus) {
    // The recording callbacks are called directly, so no microphone is needed. Status 2 stands
    // while recording runs, and cancelling brings it back to 0.
    bar->recordKitDidStart();
    EXPECT_EQ(page->inputStatus(), 2);
    bar->recordKitDidCancel();
    EXPECT_EQ(page->inputStatus(), 0);
}

TEST(InputBarPictures, TintingKeepsTransparencyAndSize) {
    QImage source(4, 4, QImage::Format_ARGB32_Premultiplied);
    source.fill(Qt::transparent);
    // One opaque pixel among transparent ones shows both halves of the rule: black takes the tint
    // in full, and the empty pixels stay empty.
    source.setPixelColor(1, 1, Qt::black);
    const QImage tinted = SPMessageInputView::colorizeImage(source, QColor(0x00, 0xb4, 0xff));
    EXPECT_EQ(tinted.size(), source.size());
    EXPECT_EQ(tinted.pixelColor(1, 1), QColor(0x00, 0xb4, 0xff));
    EXPECT_EQ(tinted.pixelColor(0, 0).alpha(), 0);
    // A null image stays null, and an invalid colour, which is what QColor() gives, returns the
    // source unchanged.
    EXPECT_TRUE(SPMessageInputView::colorizeImage(QImage(), Qt::red).isNull());
    EXPECT_EQ(SPMessageInputView::colorizeImage(source, QColor()), source);
}

// --- burn after reading ---

struct BurnRow {
    const char *name;
    const char *typed;
    bool answered; // the service's answer when one is asked
    const char *tip;
};

class BurnAfterReading : public InputBar, public ::testing::WithParamInterface<BurnRow> {};

TEST_P(BurnAfterReading, TheTextGoesAsATransparentMessageAndTheOutcomeIsTipped) {
    SPInputViewPluginTransparent plugin;
    // The plug-in works on the page's own input view and not on the fixture's bar.
    plugin.setDelegate(page->messageInputView());
    plugin.pluginDidClicked();
    ui::AlertController *alert = ui::AlertController::current();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), QStringLiteral("输入阅后即焚内容"));
    ASSERT_TRUE(test::typeText(alert->textFields().value(0), QString::fromUtf8(GetParam().typed)));
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("确定")));
    // Empty input is turned down before anything reaches the channel, so there is no request to
    // answer and only the tip remains to check.
    if (QString::fromUtf8(GetParam().typed).isEmpty()) {
        EXPECT_EQ(channel().count(QStringLiteral("message.send")), 0);
    } else {
        // The request is still unanswered here, so its arguments can be examined before the
        // outcome is chosen.
        ASSERT_EQ(channel().pendingCount(QStringLiteral("message.send")), 1);
        const QJsonObject args = channel().lastArgs(QStringLiteral("message.send"));
        const QJsonObject body = args.value(QStringLiteral("body")).toObject();
        EXPECT_TRUE(body.value(QStringLiteral("transparent")).toBool());
        EXPECT_EQ(args.value(QStringLiteral("push"))
                      .toObject()
                      .value(QStringLiteral("info"))
                      .toObject()
                      .value(QStringLiteral("title"))
                      .toString(),
                  QStringLiteral("请务必阅后即焚"));
        const IMMessagePtr sent = conversation->objectAt(conversation->count() - 1);
        // The visible text is a fixed notice. What the user typed travels only in the JSON
        // content.
        EXPECT_EQ(sent->body.text, QStringLiteral("阅后即焚"));
        // The content is parsed before comparing, so key order and spacing do not matter.
        EXPECT_EQ(QJsonDocument::fromJson(sent->body.content.toUtf8()).object(),
                  QJsonObject({{QStringLiteral("customizeMessageType"), QStringLiteral("yuehoujifen")},
                               {QStringLiteral("text"), QString::fromUtf8(GetParam().typed)}}));
        if (GetParam().answered)
            channel().answer(QStringLiteral("message.send"), {{QStringLiteral("id"), QStringLiteral("90")}});
        else
            channel().fail(QStringLiteral("message.send"), 500);
        // The plug-in learns the outcome through the event loop, so the tip can be read only after
        // this.
        test::processEvents();
    }
    EXPECT_EQ(test::currentTipText(), QString::fromUtf8(GetParam().tip));
}

// The Empty row's false is never read, because that branch asks the service nothing.
INSTANTIATE_TEST_SUITE_P(Outcomes, BurnAfterReading,
                         ::testing::Values(BurnRow{"Sent", "看完就烧", true, "发送成功"},
                                           BurnRow{"Failed", "看完就烧", false, "发送失败"},
                                           BurnRow{"Empty", "", false, "内容为空"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace messaging_test
