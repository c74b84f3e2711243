// Tips, the activity overlay and the loading box that every page shows.
#include "ViewsFixture.h"

#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/JQXToolLoadingView.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Toast.h"

#include <QPointer>

#include <functional>

namespace test {
namespace {

// Time in milliseconds added to a tip's own display time before the tests expect it to be gone.
constexpr qint64 kFadeMs = 300;

// Drives the shared loading helper over the fixture's window and page. Tips, overlays and the box
// are reached through static calls, so what one test leaves on screen could meet the next.
class JQXLoadingTest : public ViewsTest {
protected:
    // The box and the current tip are taken down while the window still exists. The second that
    // follows lets running fades end before the base fixture removes the window.
    void TearDown() override {
        JQXLoading::JQXHideInWindow();
        if (ui::Toast *tip = ui::Toast::current())
            tip->close();
        advance(1000);
        ViewsTest::TearDown();
    }

    // What a finger at the middle of the widget would touch.
    QWidget *hitAt(QWidget *widget) {
        // childAt() takes window coordinates, so the widget's centre is mapped first. It skips
        // hidden widgets and those transparent to the mouse, so it finds what a touch would reach
        // and not merely what is painted on top.
        const QPoint p = widget->mapTo(window.get(), widget->rect().center());
        return window->childAt(p);
    }
};

// A tip that replaces another must not inherit its closing time. The second tip starts at 1.5 s,
// and the checks fall at 2.1 s, at 3.4 s and at 3.8 s, after its fade.
TEST_F(JQXLoadingTest, ANewerTipStaysItsFullTime) {
    JQXLoading::JQXToolTipInWindow(QStringLiteral("请检查您的网络,稍后再试"), page());
    advance(1500);
    JQXLoading::JQXToolTipInWindow(QStringLiteral("验证码已发送"), page());
    EXPECT_EQ(currentTipText(), "验证码已发送");

    // The first tip's close was due at 2 s; the second stays until 3.5 s.
    advance(600);
    EXPECT_EQ(currentTipText(), "验证码已发送");
    advance(1300);
    EXPECT_EQ(currentTipText(), "验证码已发送");
    advance(100 + kFadeMs);
    EXPECT_EQ(currentTipText(), QString());
}

// Every kind of tip the pages show, each over the button a user taps next.
struct TipKind {
    const char *name;
    // Receives the page, but only the in-view kind uses it; the other two kinds leave the choice
    // of window to the helper.
    std::function<void(QWidget *page)> show;
    bool overlay; // the text-only overlay, not the tool view's tip
};

// Gives test messages a readable name in place of the raw bytes of the struct.
void PrintTo(const TipKind &kind, std::ostream *os) {
    *os << kind.name;
}

// Takes over the clean-up of the base fixture, which matters here because each case ends with its
// tip still showing.
class TipTouchTest : public JQXLoadingTest, public ::testing::WithParamInterface<TipKind> {};

// A tip only informs: the tap made while it shows reaches the button beneath, and the
// tip stays its time.
TEST_P(TipTouchTest, ATapWhileTheTipShowsReachesTheButtonBeneath) {
    auto *button = new ui::Button(QStringLiteral("添加地址"), page());
    // The button fills the page, so it lies beneath a tip wherever on the page the tip is placed.
    button->setGeometry(0, 0, page()->width(), page()->height());
    button->show();
    int taps = 0;
    button->addAction([&] { ++taps; });

    const TipKind &kind = GetParam();
    // The two sorts of tip are found in different ways: the overlay by its presence on the window,
    // the tool view's tip by its text.
    auto showing = [&] { return kind.overlay ? isHudShowing(window.get()) : currentTipText() == "请添加地址"; };
    kind.show(page());
    // One second is well inside the 2 s of the tips, so the tap lands while the tip is surely up.
    advance(1000);
    ASSERT_TRUE(showing());
    // The hit test shows that the tip lets touches through; the tap then shows that the button
    // also acts on one.
    EXPECT_EQ(hitAt(button), button);
    ASSERT_TRUE(tap(button));
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(showing());
}

// The kinds differ in where the tip goes (given view or key window) and in which widget draws it.
// The case name doubles as the test's name suffix, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Tips, TipTouchTest,
    ::testing::Values(TipKind{"InTheView",
                              [](QWidget *view) { JQXLoading::JQXToolTipInWindow(QStringLiteral("请添加地址"), view); },
                              false},
                      TipKind{"InTheKeyWindow",
                              [](QWidget *) { JQXLoading::JQXToolTipInWindow(QStringLiteral("请添加地址")); }, false},
                      TipKind{"TextOverlay",
                              [](QWidget *) {
                                  JQXLoading::JQXToolTipInWindowTitle(QStringLiteral("请添加地址"),
                                                                      QStringLiteral("请等待审核"), 2);
                              },
                              true}),
    [](const auto &info) { return std::string(info.param.name); });

// The loading box is no tip: while it shows, the page beneath takes no touches.
TEST_F(JQXLoadingTest, TheLoadingBoxHoldsTheTouchesBeneath) {
    auto *button = new ui::Button(QStringLiteral("确定"), page());
    button->setGeometry(20, 300, 280, 40);
    button->show();
    JQXLoading::JQXLoadingInWindow(QStringLiteral("正在上传"), nullptr);
    // The box blocks touches even with no close block given, and hiding it gives the button back
    // at once, without any time advanced.
    EXPECT_NE(hitAt(button), button);
    JQXLoading::JQXHideInWindow();
    EXPECT_EQ(hitAt(button), button);
}

TEST_F(JQXLoadingTest, TipsWithoutAViewGoToTheKeyWindow) {
    JQXLoading::JQXToolTipInWindow(QStringLiteral("提示"));
    ASSERT_TRUE(ui::Toast::current());
    EXPECT_EQ(ui::Toast::current()->parentWidget(), window.get());

    // An explicit null view must act as the left-out argument does. The first tip is still up, so
    // this call also replaces it.
    JQXLoading::JQXToolTipInWindow(QStringLiteral("提示"), nullptr);
    EXPECT_EQ(ui::Toast::current()->parentWidget(), window.get());
}

TEST_F(JQXLoadingTest, ActivityOverlaysStackAndHideNewestFirst) {
    // Two overlays go onto the same page on purpose: a second call adds a new one and does not
    // reuse the first.
    ui::ProgressHUD *first = JQXLoading::showActivityViewFromHUDTitle(QStringLiteral("正在获取"), page());
    ui::ProgressHUD *second = JQXLoading::showActivityViewFromHUDTitle(QString(), page());
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    // Whatever the caller says, the overlay says the same.
    EXPECT_EQ(first->title(), JQXLoading::activityTitle());
    EXPECT_EQ(second->title(), "正在载入数据...");

    // Guarded pointers are needed because the overlays delete themselves after hiding; the raw
    // pointers would then dangle.
    QPointer<ui::ProgressHUD> guardFirst(first);
    QPointer<ui::ProgressHUD> guardSecond(second);
    JQXLoading::hideHUDAnimated(true, page());
    // The second overlay is still fading, yet it no longer counts as the page's overlay, so the
    // next hide call reaches the first one.
    EXPECT_EQ(ui::ProgressHUD::hudFor(page()), first);
    JQXLoading::hideHUDAnimated(false, page());
    EXPECT_FALSE(isHudShowing(page()));
    // One fade length is enough for both: the animated one has faded out by then, and the other
    // was hidden at once.
    advance(ui::ProgressHUD::kFadeMs);
    EXPECT_FALSE(guardFirst);
    EXPECT_FALSE(guardSecond);

    // Nothing left to hide: nothing happens.
    JQXLoading::hideHUDAnimated(true, page());
}

TEST_F(JQXLoadingTest, ActivityOverlayLoopsThePicturesFromTheLast) {
    ui::ProgressHUD *hud = JQXLoading::showActivityViewFromHUDTitle(QString(), page());
    ASSERT_TRUE(hud);
    auto *picture = hud->findChild<ui::ImageView *>(QStringLiteral("loadingImageView"));
    ASSERT_TRUE(picture);
    // The list starts with picture 24 and ends with picture 1, so the loop begins at the last
    // file.
    const QList<QPixmap> frames = picture->animationImages();
    ASSERT_EQ(frames.size(), 24);
    const QImage last(platform::Resources::imagePath(QStringLiteral("refresh24.jpg")));
    const QImage first(platform::Resources::imagePath(QStringLiteral("refresh1.jpg")));
    // QImage equality also compares the pixel format, and a pixmap may hold its picture in another
    // one, so it is converted before the comparison.
    EXPECT_EQ(frames.front().toImage().convertToFormat(last.format()), last);
    EXPECT_EQ(frames.back().toImage().convertToFormat(first.format()), first);
    EXPECT_TRUE(picture->isAnimating());
    // Five seconds on, the animation must still run: it repeats until the overlay is hidden.
    advance(5000);
    EXPECT_TRUE(picture->isAnimating());
}

TEST_F(JQXLoadingTest, TextOverlayHidesAfterItsTime) {
    ui::ProgressHUD *hud =
        JQXLoading::JQXToolTipInWindowTitle(QStringLiteral("提交成功"), QStringLiteral("请等待审核"), 1.5);
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->title(), "提交成功");
    EXPECT_EQ(hud->mode(), ui::ProgressHUD::Mode::Text);
    // 1.4 s is just short of the 1.5 s asked for. The remaining 100 ms end the display time, and
    // the fade comes on top.
    advance(1400);
    EXPECT_TRUE(isHudShowing(window.get()));
    advance(100 + ui::ProgressHUD::kFadeMs);
    EXPECT_FALSE(isHudShowing(window.get()));
}

TEST_F(JQXLoadingTest, LoadingBoxClosesThroughItsButtonAndRunsTheBlock) {
    int closed = 0;
    JQXLoading::JQXLoadingInWindow(QStringLiteral("正在上传"), [&] { ++closed; });
    // The manager keeps one box and shows it again for later calls, so this pointer stays valid
    // for the second half of the test.
    JQXToolLoadingView *box = JQXLoading::sharedManager().getJQXToolLoadingView();
    EXPECT_EQ(box->parentWidget(), window.get());
    EXPECT_EQ(box->titleLabel()->text(), "正在上传");
    ASSERT_TRUE(tap(box->closeButton()));
    // The block runs with the tap itself, before the closing animation has ended.
    EXPECT_EQ(closed, 1);
    advance(JQXToolLoadingView::kAnimationMs);
    // A closed box is only taken off the window, not deleted.
    EXPECT_EQ(box->parentWidget(), nullptr);

    // Without a close block there is no close button; taking it down runs nothing.
    JQXLoading::JQXLoadingInWindow(QString(), nullptr);
    // The box is reused, so the button and title of the earlier call must be hidden again when
    // this call gives neither.
    EXPECT_TRUE(box->closeButton()->isHidden());
    EXPECT_TRUE(box->titleLabel()->isHidden());
    JQXLoading::JQXHideInWindow();
    // Hiding from code detaches the box at once, with no animation to wait for.
    EXPECT_EQ(box->parentWidget(), nullptr);
    // The block of the first showing must not run again for the second.
    EXPECT_EQ(closed, 1);
}

TEST_F(JQXLoadingTest, ATipTakesTheLoadingBoxDown) {
    JQXLoading::JQXLoadingInWindow(QStringLiteral("正在上传"), [] {});
    JQXToolLoadingView *box = JQXLoading::sharedManager().getJQXToolLoadingView();
    ASSERT_TRUE(box->isLoadingShowing());
    JQXLoading::JQXToolTipInWindow(QStringLiteral("上传失败"), page());
    // The box is down as soon as the tip is asked for, so a page can report a failure without
    // hiding the box first.
    EXPECT_FALSE(box->isLoadingShowing());
    EXPECT_EQ(currentTipText(), "上传失败");
}

} // namespace
} // namespace test
