/*
 * Sends simulated key presses to a window and checks what they do to navigation, presented pages,
 * alerts and the window itself, and that no field picks up the focus when its holder leaves the
 * screen. The KeysTest fixture holds the shared steps: showNavigation() puts up an active window
 * with page A as the root, press() sends a key and runs out the transition on the test clock, and
 * answerWithKey() presents an alert and types where the focus is. The parameterised suites build
 * on it and supply keys, alert make-ups or ways of losing the focus as data. Alert handlers report
 * by writing their title to a string that the test reads afterwards.
 */
#include "UiFixture.h"

#include "platform/device/Shake.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using ui::AlertController;
using ui::NavigationController;
using ui::ViewController;

namespace test {
namespace {

struct BackKey {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
// GoogleTest finds this by argument type and prints the case's name in failure messages instead of
// its raw bytes.
void PrintTo(const BackKey &k, std::ostream *os) {
    *os << k.name;
}

class KeysTest : public UiFixture {
protected:
    NavigationController *showNavigation() {
        auto *nav = new NavigationController(page("A"));
        show(nav);
        // Qt has a focus widget only in the active window, so the focus checks and the choice of
        // key target in answerWithKey() depend on this.
        window->activateWindow();
        // EXPECT rather than ASSERT, because GoogleTest's fatal assertions need a function that
        // returns void.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get(), 2000));
        return nav;
    }
    using Actions = std::vector<std::pair<const char *, AlertController::ActionStyle>>;
    // Presents an alert (or sheet) whose actions write their title to `chosen`, then
    // presses `key` where the keyboard is (its text field, when it has one).
    QPointer<AlertController> answerWithKey(Qt::Key key, AlertController::Style style, const Actions &actions,
                                            bool withField, QString *chosen) {
        auto *alert = new AlertController(QStringLiteral("提示"), QStringLiteral("确定吗?"), style);
        for (const auto &[title, actionStyle] : actions) {
            const QString t = QString::fromUtf8(title);
            // The title is copied into the handler, which runs after this loop's variables are
            // gone. `chosen` is only pointed to, so it has to live as long as the alert can still
            // be answered.
            alert->addAction(t, actionStyle, [chosen, t] { *chosen = t; });
        }
        if (withField)
            alert->addTextField();
        // Turns null if the alert is deleted on closing, so callers take either null or not
        // showing as closed.
        QPointer<AlertController> shown(alert);
        alert->present(window.get());
        // With nothing focused the key goes to the window itself.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), key);
        processEvents();
        return shown;
    }
    // Sends the key to the window, then lets a pop or dismissal run its full transition, so the
    // controllers are in their final state when the caller looks.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window.get(), key, modifiers);
        advance(ViewController::kTransitionMs);
        processEvents();
    }
};

class BackKeyTest : public KeysTest, public ::testing::WithParamInterface<BackKey> {};

// The first press pops B. The second finds only the root and must neither remove it nor close the
// window.
TEST_P(BackKeyTest, PopsAPushedPageAndLeavesTheRootAlone) {
    NavigationController *nav = showNavigation();
    nav->pushViewController(page("B"), false);
    press(GetParam().key, GetParam().modifiers);
    EXPECT_EQ(names(nav->viewControllers()), "A");

    press(GetParam().key, GetParam().modifiers);
    EXPECT_EQ(names(nav->viewControllers()), "A");
    EXPECT_TRUE(window->isVisible());
}

// Back on a presented page goes through its left bar button, so the page's own handler decides how
// it closes; the counter proves that the handler ran once and the page did not just disappear.
TEST_P(BackKeyTest, ClosesAPresentedPageByItsCancelButton) {
    showNavigation();
    ViewController *sheet = page("Sheet");
    // Filled in before the button is made, because the handler reaches the page through this
    // variable, by reference.
    QPointer<ViewController> presented = sheet;
    int cancelled = 0;
    sheet->navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withTitle(
        QStringLiteral("取消"),
        [&] {
            ++cancelled;
            presented->dismissViewController(false);
        },
        QStringLiteral("cancelButton")));
    // The sheet is the root of its own navigation controller, so there is nothing to pop and the
    // key is left to the cancel button.
    pages["A"]->presentViewController(new NavigationController(sheet), false);

    press(GetParam().key, GetParam().modifiers);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(pages["A"]->presentedViewController(), nullptr);
}

// B could be popped here, so an unchanged "A B" shows that the alert kept the key from the
// navigation below it.
TEST_P(BackKeyTest, DoesNothingUnderAnAlert) {
    NavigationController *nav = showNavigation();
    nav->pushViewController(page("B"), false);
    auto *alert = new AlertController(QStringLiteral("提示"), QString());
    alert->addAction(QStringLiteral("好"));
    alert->present(window.get());

    press(GetParam().key, GetParam().modifiers);
    EXPECT_EQ(names(nav->viewControllers()), "A B");
}

INSTANTIATE_TEST_SUITE_P(Keys, BackKeyTest,
                         ::testing::Values(BackKey{"Escape", Qt::Key_Escape, Qt::NoModifier},
                                           BackKey{"AltLeft", Qt::Key_Left, Qt::AltModifier}),
                         [](const auto &info) { return std::string(info.param.name); });

struct EnterCase {
    const char *name;
    std::vector<std::pair<const char *, AlertController::ActionStyle>> actions;
    bool withField;
    const char *chosen; // nullptr: Enter chooses nothing
};
void PrintTo(const EnterCase &c, std::ostream *os) {
    *os << c.name;
}

class AlertEnterTest : public KeysTest, public ::testing::WithParamInterface<EnterCase> {};

// A chosen action must also close the alert, while an Enter that chooses nothing must leave it
// open.
TEST_P(AlertEnterTest, EnterPressesTheDefaultButton) {
    const EnterCase &c = GetParam();
    showNavigation();
    QString chosen;
    const QPointer<AlertController> shown =
        answerWithKey(Qt::Key_Return, AlertController::Style::Alert, c.actions, c.withField, &chosen);
    if (c.chosen) {
        EXPECT_EQ(chosen, QString::fromUtf8(c.chosen));
        EXPECT_TRUE(!shown || !shown->isShowing());
    } else {
        EXPECT_TRUE(chosen.isEmpty());
        // Stops here if the alert is gone, since the next lines use the pointer.
        ASSERT_TRUE(shown);
        EXPECT_TRUE(shown->isShowing());
        // Enter left this alert open, so the test closes it itself.
        shown->dismiss();
    }
}

using Style = AlertController::ActionStyle;
// Enter takes the Default action if there is one and otherwise Cancel, even when that is the only
// button. A Destructive action is not taken, so an alert with nothing else stays open.
// FromItsTextField adds a text field, and the key must still reach the default button.
INSTANTIATE_TEST_SUITE_P(
    Keys, AlertEnterTest,
    ::testing::Values(
        EnterCase{"CancelAndConfirm", {{"取消", Style::Cancel}, {"确定", Style::Default}}, false, "确定"},
        EnterCase{"OneButton", {{"知道了", Style::Cancel}}, false, "知道了"},
        EnterCase{"DestructiveIsNeverDefault", {{"取消", Style::Cancel}, {"删除", Style::Destructive}}, false, "取消"},
        EnterCase{"OnlyDestructive", {{"删除", Style::Destructive}}, false, nullptr},
        EnterCase{"FromItsTextField", {{"取消", Style::Cancel}, {"好", Style::Default}}, true, "好"}),
    [](const auto &info) { return std::string(info.param.name); });

struct EscapeCase {
    const char *name;
    AlertController::Style style;
    std::vector<std::pair<const char *, AlertController::ActionStyle>> actions;
    bool withField;
    const char *chosen; // nullptr: no handler runs
    // Kept apart from `chosen` because a sheet without a Cancel closes although no handler runs.
    bool closes;
};
void PrintTo(const EscapeCase &c, std::ostream *os) {
    *os << c.name;
}

class AlertEscapeTest : public KeysTest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(AlertEscapeTest, EscapeCancelsWhatHasACancelAndLeavesThePageUnder) {
    const EscapeCase &c = GetParam();
    NavigationController *nav = showNavigation();
    nav->pushViewController(page("B"), false);
    QString chosen;
    const QPointer<AlertController> shown = answerWithKey(Qt::Key_Escape, c.style, c.actions, c.withField, &chosen);
    // An untouched string equals QString(), so a null expectation checks that no handler wrote its
    // title.
    EXPECT_EQ(chosen, c.chosen ? QString::fromUtf8(c.chosen) : QString());
    EXPECT_EQ(!shown || !shown->isShowing(), c.closes);
    EXPECT_EQ(names(nav->viewControllers()), "A B") << "the key went to the page under it";
    if (shown && shown->isShowing())
        shown->dismiss();
}

// Escape runs the Cancel action if there is one, whatever its position in the list. Without one
// the style decides: an alert stays until it is answered, while an action sheet closes and runs
// nothing.
INSTANTIATE_TEST_SUITE_P(Keys, AlertEscapeTest,
                         ::testing::Values(EscapeCase{"AlertCancel",
                                                      AlertController::Style::Alert,
                                                      {{"确定", Style::Default}, {"取消", Style::Cancel}},
                                                      false,
                                                      "取消",
                                                      true},
                                           EscapeCase{"FromItsTextField",
                                                      AlertController::Style::Alert,
                                                      {{"取消", Style::Cancel}, {"好", Style::Default}},
                                                      true,
                                                      "取消",
                                                      true},
                                           EscapeCase{"AlertWithoutCancelStays",
                                                      AlertController::Style::Alert,
                                                      {{"好", Style::Default}},
                                                      false,
                                                      nullptr,
                                                      false},
                                           EscapeCase{"SheetCancel",
                                                      AlertController::Style::ActionSheet,
                                                      {{"拍照", Style::Default}, {"取消", Style::Cancel}},
                                                      false,
                                                      "取消",
                                                      true},
                                           EscapeCase{"SheetWithoutCancelCloses",
                                                      AlertController::Style::ActionSheet,
                                                      {{"拍照", Style::Default}},
                                                      false,
                                                      nullptr,
                                                      true}),
                         [](const auto &info) { return std::string(info.param.name); });

// What holds the focus leaves with the view it lies in: no field of the window takes it
// up by itself (beginning to edit, its text selected) when a page is pushed over its own
// or a pop-up that held it closes.
enum class Leaving { PagePushedOver, PopUpClosed };
// Serves both the failure messages and the test names, and GoogleTest allows only letters, digits
// and underscores in the latter.
const char *nameOf(Leaving how) {
    return how == Leaving::PagePushedOver ? "PagePushedOver" : "PopUpClosed";
}
void PrintTo(Leaving how, std::ostream *os) {
    *os << nameOf(how);
}

class FocusLeavingTest : public KeysTest, public ::testing::WithParamInterface<Leaving> {
protected:
    static ui::TextField *field(QWidget *in, int y) {
        auto *f = new ui::TextField(in);
        // There has to be some text, or hasSelectedText() would be false whatever happened to the
        // focus.
        f->setText(QStringLiteral("李雷"));
        f->setGeometry(20, y, 280, 40);
        f->show();
        return f;
    }
};

// When a focused widget is hidden, Qt by default passes the focus along the tab order. `next` is
// the field it could reach: on the arriving page in one case, on the page under the pop-up in the
// other.
TEST_P(FocusLeavingTest, NoFieldTakesItUpByItself) {
    NavigationController *nav = showNavigation();
    QWidget *form = nav->topViewController()->view();
    QWidget *focused = nullptr;
    ui::TextField *next = nullptr;
    if (GetParam() == Leaving::PagePushedOver) {
        ui::TextField *own = field(form, 100);
        own->becomeFirstResponder();
        focused = own->lineEdit();
        ViewController *b = page(QStringLiteral("B"));
        // Added before the push, so the field is already a candidate when the old page gives up
        // the focus.
        next = field(b->view(), 300);
        ASSERT_TRUE(focused->hasFocus());
        nav->pushViewController(b, true);
        advance(ViewController::kTransitionMs);
    } else {
        next = field(form, 100);
        auto *popup = new ui::View(form);
        // Starts at y = 300, below the field that ends at 140, so the field stays visible.
        popup->setGeometry(0, 300, 320, 200);
        auto *wheel = new ui::View(popup);
        wheel->setFocusPolicy(Qt::StrongFocus);
        wheel->setGeometry(0, 0, 320, 200);
        popup->show();
        // Takes the focus with the reason a click or touch would give, without sending a mouse
        // event.
        wheel->setFocus(Qt::MouseFocusReason);
        focused = wheel;
        ASSERT_TRUE(focused->hasFocus());
        // Hides the focused child along with its parent, so the focus is lost without anyone
        // clearing it.
        popup->hide();
    }
    processEvents();
    // A hidden field could not hold the focus, and the checks below would then pass without
    // meaning anything.
    ASSERT_TRUE(next->isVisible());
    EXPECT_FALSE(next->lineEdit()->hasFocus());
    EXPECT_FALSE(next->lineEdit()->hasSelectedText());
    // The old holder must have let go too; focus left on a hidden widget would still satisfy the
    // two checks above.
    EXPECT_FALSE(focused->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(Focus, FocusLeavingTest, ::testing::Values(Leaving::PagePushedOver, Leaving::PopUpClosed),
                         [](const auto &info) { return std::string(nameOf(info.param)); });

TEST_F(KeysTest, CtrlWClosesTheWindowAndTheShakeKeyStaysTheShake) {
    showNavigation();
    int shakes = 0;
    rx::Disposable watch = device::Shake::instance().observe([&](const device::Shake::Motion &) { ++shakes; });
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    // Checked without turning the loop: the shake has to be reported while the key press is being
    // handled.
    EXPECT_EQ(shakes, 1);

    QTest::keyClick(window.get(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
    // The Shake instance outlives this test and the observer writes to the local `shakes`, so it
    // is detached before that goes away.
    watch.dispose();
}

} // namespace
} // namespace test
