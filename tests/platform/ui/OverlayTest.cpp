/*
 * Puts alerts, action sheets, tips and progress HUDs over one page and checks what they show, when
 * they go away and whether touches reach the page beneath. The page's login button is the probe: a
 * tap either raises its counter or makes the tap helper report that something covers it. Time
 * moves only through advance(), so closing times are checked to the millisecond. Overlays that
 * fade out stop counting as shown before their widgets are gone, so tests that look for the widget
 * first advance past the fade and then run the events.
 */
#include "UiFixture.h"

#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toast.h"
#include "platform/ui/View.h"

#include <gtest/gtest-spi.h>

using ui::AlertController;

namespace test {
namespace {

// Shows a "Home" page with the login button on it, ready for overlays to be put on top.
class OverlayTest : public UiFixture {
protected:
    void SetUp() override {
        // The base goes first, since show() needs what it sets up.
        UiFixture::SetUp();
        show(page("Home"));
        button = new ui::Button(QStringLiteral("登录"), pages["Home"]->view());
        button->setObjectName(QStringLiteral("loginButton"));
        button->setGeometry(20, 200, 280, 40);
        button->addAction([this] { ++buttonTaps; });
        button->show();
    }

    // The alert has no owner here. Once presented, it sees to its own deletion, so the tests do
    // not delete it.
    AlertController *alert(const QString &title, AlertController::Style style = AlertController::Style::Alert) {
        return new AlertController(title, QStringLiteral("正文"), style);
    }

    // Belongs to the Home page's view, so it dies with the window that shows the page.
    ui::Button *button = nullptr;
    int buttonTaps = 0;
};

TEST_F(OverlayTest, AlertShowsWithoutBlockingAndClosesBeforeItsHandler) {
    // Starts as true, so the false expected below can only have been written by the handler.
    bool showingInHandler = true;
    int pressed = 0;
    auto *a = alert(QStringLiteral("温馨提示"));
    a->addAction(QStringLiteral("确定"), AlertController::ActionStyle::Default, [&] {
        ++pressed;
        showingInHandler = AlertController::isAlertShowing();
    });
    a->present(window.get());

    // present() came back at once; the answer comes with the tap.
    EXPECT_TRUE(AlertController::isAlertShowing());
    // Would be 1 already if present() waited for an answer or ran the handler itself.
    EXPECT_EQ(pressed, 0);
    const auto info = currentAlert();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->title, "温馨提示");
    EXPECT_EQ(info->buttons, QStringList{QStringLiteral("确定")});

    ASSERT_TRUE(pressAlertButton(QStringLiteral("确定")));
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(showingInHandler);
    EXPECT_FALSE(AlertController::isAlertShowing());
    EXPECT_FALSE(currentAlert());
}

TEST_F(OverlayTest, HandlerCanShowTheSameAlertAgain) {
    // A retry loop: each press puts up a fresh alert.
    int attempts = 0;
    // The handler calls this function again by reference, so it has to outlive the alerts pressed
    // below; as a local of the test it does.
    std::function<void()> showRetry = [&] {
        auto *a = alert(QStringLiteral("程序初始化失败，请重新登录"));
        a->addAction(QStringLiteral("请重新登录"), AlertController::ActionStyle::Cancel, [&] {
            ++attempts;
            showRetry();
        });
        a->present(window.get());
    };
    showRetry();
    ASSERT_TRUE(pressAlertButton(QStringLiteral("请重新登录")));
    ASSERT_TRUE(pressAlertButton(QStringLiteral("请重新登录")));
    // Two presses answer the first two alerts, and the third is now up.
    EXPECT_EQ(attempts, 2);
    EXPECT_TRUE(AlertController::isAlertShowing());
    // Lets the closed alerts be deleted. Their clean-up must not take the third alert, or the
    // record that one is showing, with it.
    processEvents();
    EXPECT_TRUE(AlertController::isAlertShowing());
}

TEST_F(OverlayTest, AlertCoversThePageBeneath) {
    auto *a = alert(QStringLiteral("提示"));
    a->addAction(QStringLiteral("取消"), AlertController::ActionStyle::Cancel);
    a->present(window.get());

    // tap() reports a covered target as a test failure. The macro swallows that failure and itself
    // fails if none came, so this line proves the alert blocks the button.
    EXPECT_NONFATAL_FAILURE(tap(button), "covered by");
    EXPECT_EQ(buttonTaps, 0);
    ASSERT_TRUE(pressAlertButton(QStringLiteral("取消")));
    ASSERT_TRUE(tap(button));
    EXPECT_EQ(buttonTaps, 1);
}

// Tests the helper itself: a wrong title or an absent alert must fail a test loudly instead of
// passing unnoticed.
TEST_F(OverlayTest, PressingAMissingButtonOrWithNoAlertFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(pressAlertButton(QStringLiteral("确定")), "no alert is showing");
    auto *a = alert(QStringLiteral("提示"));
    a->addAction(QStringLiteral("取消"), AlertController::ActionStyle::Cancel);
    a->present(window.get());
    EXPECT_NONFATAL_FAILURE(pressAlertButton(QStringLiteral("确定")), "has no button");
}

TEST_F(OverlayTest, TwoButtonAlertPutsCancelOnTheLeft) {
    auto *a = alert(QStringLiteral("发现新版本"));
    a->addAction(QStringLiteral("现在更新"));
    // Added second on purpose: its place on the left must come from its style, not from the order
    // of adding.
    a->addAction(QStringLiteral("稍后再说"), AlertController::ActionStyle::Cancel);
    a->present(window.get());
    EXPECT_LT(a->buttonForAction(QStringLiteral("稍后再说"))->x(), a->buttonForAction(QStringLiteral("现在更新"))->x());
}

TEST_F(OverlayTest, AlertTextFieldIsReadableInTheHandler) {
    QString typed;
    auto *a = alert(QStringLiteral("备注"));
    a->addTextField([](ui::TextField *f) { f->setPlaceholder(QStringLiteral("请输入备注")); });
    // Reads the field through the alert, so the alert must still exist while its handler runs,
    // although it has already stopped counting as showing.
    a->addAction(QStringLiteral("确定"), AlertController::ActionStyle::Default,
                 [&typed, a] { typed = a->textFields().value(0)->text(); });
    a->present(window.get());
    ASSERT_TRUE(typeText(a->textFields().value(0), QStringLiteral("老乡")));
    ASSERT_TRUE(pressAlertButton(QStringLiteral("确定")));
    EXPECT_EQ(typed, "老乡");
}

struct SheetCase {
    const char *name;
    bool withCancel;
    // The handlers that ran, joined by commas; empty when the sheet closes without running one.
    const char *expected;
};
void PrintTo(const SheetCase &c, std::ostream *os) {
    *os << c.name;
}

class ActionSheetTest : public OverlayTest, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(ActionSheetTest, TapOutsideTheSheetCancelsIt) {
    QStringList chosen;
    auto *sheet = alert(QString(), AlertController::Style::ActionSheet);
    sheet->addAction(QStringLiteral("拍照"), AlertController::ActionStyle::Default, [&] { chosen << "camera"; });
    sheet->addAction(QStringLiteral("本地相册"), AlertController::ActionStyle::Default, [&] { chosen << "album"; });
    if (GetParam().withCancel)
        sheet->addAction(QStringLiteral("取消"), AlertController::ActionStyle::Cancel, [&] { chosen << "cancel"; });
    sheet->present(window.get());
    // A sheet is not an alert: a forced-logout alert may still come up over it.
    EXPECT_FALSE(AlertController::isAlertShowing());
    // currentAlert() reports sheets as well, unlike isAlertShowing(); `actionSheet` tells the two
    // apart.
    ASSERT_TRUE(currentAlert());
    EXPECT_TRUE(currentAlert()->actionSheet);

    // The sheet's view reaches beyond its buttons, and this point near its top lies outside them.
    ASSERT_TRUE(tapAt(sheet->view(), QPointF(160, 40)));
    // Joining the whole list also catches a handler that runs twice, which would give
    // "cancel,cancel".
    EXPECT_EQ(chosen.join(QLatin1Char(',')).toStdString(), GetParam().expected);
    EXPECT_FALSE(currentAlert());
}

INSTANTIATE_TEST_SUITE_P(Overlays, ActionSheetTest,
                         ::testing::Values(SheetCase{"WithCancel", true, "cancel"},
                                           SheetCase{"WithoutCancel", false, ""}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(OverlayTest, ActionSheetButtonRunsItsHandler) {
    QString chosen;
    auto *sheet = alert(QString(), AlertController::Style::ActionSheet);
    sheet->addAction(QStringLiteral("删除帖子"), AlertController::ActionStyle::Destructive, [&] { chosen = "delete"; });
    sheet->addAction(QStringLiteral("取消"), AlertController::ActionStyle::Cancel, [&] { chosen = "cancel"; });
    // Presented from a page here, not from a window as in the other tests.
    sheet->present(pages["Home"]);
    ASSERT_TRUE(pressAlertButton(QStringLiteral("删除帖子")));
    EXPECT_EQ(chosen, "delete");
}

TEST_F(OverlayTest, AlertWithoutAnyWindowNeverShows) {
    // Leaves no window at all, so present() has none to fall back on.
    window.reset();
    bool ran = false;
    auto *a = alert(QStringLiteral("提示"));
    a->addAction(QStringLiteral("确定"), AlertController::ActionStyle::Default, [&] { ran = true; });
    QPointer<AlertController> guard(a);
    // The cast picks the overload that takes a window; a bare nullptr would fit the one for pages
    // just as well.
    a->present(static_cast<ui::Window *>(nullptr));
    EXPECT_FALSE(AlertController::isAlertShowing());
    processEvents();
    // An alert that could not be shown still deletes itself, without running a handler.
    EXPECT_TRUE(guard.isNull());
    EXPECT_FALSE(ran);
}

TEST_F(OverlayTest, WindowGoingAwayTakesItsAlertAlong) {
    auto *a = alert(QStringLiteral("提示"));
    a->addAction(QStringLiteral("确定"));
    a->present(window.get());
    // No events are run after this: the alert has to stop counting as showing as soon as its
    // window is gone.
    window.reset();
    EXPECT_FALSE(AlertController::isAlertShowing());
    EXPECT_FALSE(currentAlert());
}

// Tips: one at a time, each a new text with its full time.
struct TipStep {
    // Milliseconds from the start of the case, not from the step before.
    qint64 at;
    QString show;   // shown at that time when not empty
    qint64 ms = 0;  // its time
    QString expect; // the tip on screen at that time, after showing
};
struct TipCase {
    const char *name;
    QList<TipStep> steps;
};
void PrintTo(const TipCase &c, std::ostream *os) {
    *os << c.name;
}

class TipTest : public OverlayTest, public ::testing::WithParamInterface<TipCase> {};

// In "SecondOutlivesTheFirstClose" A would close at 1500, but B replaces it at 1000 and runs until
// 2500. Seeing B at 1600 proves that A's close was withdrawn.
TEST_P(TipTest, NewTipReplacesTheOldAndWithdrawsItsClose) {
    qint64 now = 0;
    for (const TipStep &step : GetParam().steps) {
        // Turns the absolute time into the distance from the last step, so steps must be listed in
        // rising order.
        advance(step.at - now);
        now = step.at;
        if (!step.show.isEmpty())
            ui::Toast::showTip(step.show, pages["Home"]->view(), step.ms);
        // A tip is gone from here at exactly its end, while its widget may still be fading.
        EXPECT_EQ(currentTipText().toStdString(), step.expect.toStdString()) << "at " << step.at << " ms";
    }
}

// "TipDuringTheFadeComesBack" shows B at 1100, 100 ms after A's close, and B still gets its full
// 1000 ms, up to 2100. The step at 3100 in "ShortSecondEndsAtItsOwnTime" looks past 3000, when A
// would have closed.
INSTANTIATE_TEST_SUITE_P(
    Overlays, TipTest,
    ::testing::Values(
        TipCase{"OwnTime", {{0, "网络不给力", 2000, "网络不给力"}, {1999, {}, 0, "网络不给力"}, {2000, {}, 0, ""}}},
        TipCase{
            "SecondOutlivesTheFirstClose",
            {{0, "A", 1500, "A"}, {1000, "B", 1500, "B"}, {1600, {}, 0, "B"}, {2499, {}, 0, "B"}, {2500, {}, 0, ""}}},
        TipCase{"ShortSecondEndsAtItsOwnTime",
                {{0, "A", 3000, "A"}, {100, "B", 500, "B"}, {600, {}, 0, ""}, {3100, {}, 0, ""}}},
        TipCase{"TipDuringTheFadeComesBack",
                {{0, "A", 1000, "A"}, {1100, "B", 1000, "B"}, {2000, {}, 0, "B"}, {2100, {}, 0, ""}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(OverlayTest, ClosedTipLeavesTheViewAndLetsTouchesThrough) {
    ui::Toast::showTip(QStringLiteral("保存成功"), pages["Home"]->view(), 1000);
    // The tip is still up at this point, and the tap has to land all the same.
    ASSERT_TRUE(tap(button));
    EXPECT_EQ(buttonTaps, 1);
    // The tip's own time and then its fade; the widget is deleted by the events that follow.
    advance(1000 + ui::Toast::kFadeMs);
    processEvents();
    EXPECT_EQ(find<ui::Toast>(window.get(), "toast"), nullptr);
}

TEST_F(OverlayTest, TipInTheKeyWindowWhenNoViewIsGiven) {
    ui::Toast::showTip(QStringLiteral("请检查您的网络,稍后再试"));
    EXPECT_EQ(currentTipText(), "请检查您的网络,稍后再试");
    EXPECT_EQ(ui::Toast::current()->parentWidget(), window.get());
}

TEST_F(OverlayTest, HudIsOnePerViewAndBlocksItWhileShowing) {
    QWidget *home = pages["Home"]->view();
    ui::ProgressHUD::show(home, QStringLiteral("正在获取"));
    // A second show() on the same view leaves a single HUD with the new title, so the one hide()
    // below is enough.
    ui::ProgressHUD::show(home, QStringLiteral("正在发布"));
    EXPECT_TRUE(isHudShowing(home));
    EXPECT_EQ(ui::ProgressHUD::hudFor(home)->title(), "正在发布");
    EXPECT_NONFATAL_FAILURE(tap(button), "covered by");

    EXPECT_TRUE(ui::ProgressHUD::hide(home, true));
    EXPECT_FALSE(isHudShowing(home));
    // The HUD is still fading here but no longer counts, so there is nothing left to hide and the
    // answer is false.
    EXPECT_FALSE(ui::ProgressHUD::hide(home, true));
    advance(ui::ProgressHUD::kFadeMs);
    processEvents();
    EXPECT_EQ(find<ui::ProgressHUD>(window.get(), "progressHUD"), nullptr);
    ASSERT_TRUE(tap(button));
    EXPECT_EQ(buttonTaps, 1);
}

TEST_F(OverlayTest, StackedHudsNeedAHideEachTopmostFirst) {
    QWidget *home = pages["Home"]->view();
    // Unlike show(), add() puts up another HUD each time, and hudFor() gives the one added last.
    ui::ProgressHUD *first = ui::ProgressHUD::add(home, QStringLiteral("正在获取"));
    ui::ProgressHUD *second = ui::ProgressHUD::add(home, QStringLiteral("正在发布"));
    EXPECT_EQ(ui::ProgressHUD::hudFor(home), second);
    ui::ProgressHUD::hide(home, false);
    EXPECT_EQ(ui::ProgressHUD::hudFor(home), first);
    ui::ProgressHUD::hide(home, false);
    EXPECT_FALSE(isHudShowing(home));
}

TEST_F(OverlayTest, HudShownAgainDuringItsFadeIsANewOne) {
    QWidget *home = pages["Home"]->view();
    ui::ProgressHUD::show(home);
    ui::ProgressHUD::hide(home, true);
    // Must not hand back the fading HUD, because that one is deleted when its fade ends and would
    // take the new text with it.
    ui::ProgressHUD *again = ui::ProgressHUD::show(home, QStringLiteral("正在载入数据..."));
    QPointer<ui::ProgressHUD> guard(again);
    advance(ui::ProgressHUD::kFadeMs);
    processEvents();
    EXPECT_FALSE(guard.isNull());
    EXPECT_TRUE(isHudShowing(home));
}

// A text alone is a message: it informs, and the tap meant for the page beneath lands.
TEST_F(OverlayTest, ATextMessageLetsTouchesThrough) {
    QWidget *home = pages["Home"]->view();
    ui::ProgressHUD *hud = ui::ProgressHUD::add(home, QStringLiteral("请添加地址"));
    EXPECT_NONFATAL_FAILURE(tap(button), "covered by");
    // The same HUD covered the button a moment ago; the change of mode alone lets the tap through.
    hud->setMode(ui::ProgressHUD::Mode::Text);
    hud->hideAfter(1500);
    ASSERT_TRUE(tap(button));
    EXPECT_EQ(buttonTaps, 1);
    EXPECT_TRUE(isHudShowing(home));
}

TEST_F(OverlayTest, HudHidesItselfAfterItsTime) {
    QWidget *home = pages["Home"]->view();
    ui::ProgressHUD *hud = ui::ProgressHUD::show(home, QStringLiteral("已复制"));
    hud->setMode(ui::ProgressHUD::Mode::Text);
    hud->hideAfter(1500);
    // One millisecond short of the time, then the last one, so both sides of the limit are
    // checked.
    advance(1499);
    EXPECT_TRUE(isHudShowing(home));
    advance(1);
    EXPECT_FALSE(isHudShowing(home));
}

} // namespace
} // namespace test
