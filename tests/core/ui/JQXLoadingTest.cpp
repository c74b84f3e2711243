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

namespace test {
namespace {

constexpr qint64 kFadeMs = 300;

class JQXLoadingTest : public ViewsTest {
protected:
    void TearDown() override {
        JQXLoading::JQXHideInWindow();
        if (ui::Toast *tip = ui::Toast::current())
            tip->close();
        advance(1000);
        ViewsTest::TearDown();
    }

    // What a finger at the middle of the widget would touch.
    QWidget *hitAt(QWidget *widget) {
        const QPoint p = widget->mapTo(window.get(), widget->rect().center());
        return window->childAt(p);
    }
};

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

TEST_F(JQXLoadingTest, TheHostTakesNoTouchesWhileATipShows) {
    auto *button = new ui::Button(QStringLiteral("确定"), page());
    button->setObjectName(QStringLiteral("confirmButton"));
    button->setGeometry(20, 300, 280, 40);
    button->show();
    int taps = 0;
    button->addAction([&] { ++taps; });

    JQXLoading::JQXToolTipInWindow(QStringLiteral("注册成功!"), 1.0, page());
    EXPECT_NE(hitAt(button), button);

    advance(1000 + kFadeMs);
    EXPECT_EQ(currentTipText(), QString());
    ASSERT_TRUE(tap(button));
    EXPECT_EQ(taps, 1);
}

TEST_F(JQXLoadingTest, TipsWithoutAViewGoToTheKeyWindow) {
    JQXLoading::JQXToolTipInWindow(QStringLiteral("提示"));
    ASSERT_TRUE(ui::Toast::current());
    EXPECT_EQ(ui::Toast::current()->parentWidget(), window.get());

    JQXLoading::JQXToolTipInWindow(QStringLiteral("提示"), nullptr);
    EXPECT_EQ(ui::Toast::current()->parentWidget(), window.get());
}

TEST_F(JQXLoadingTest, ActivityOverlaysStackAndHideNewestFirst) {
    ui::ProgressHUD *first = JQXLoading::showActivityViewFromHUDTitle(QStringLiteral("正在获取"), page());
    ui::ProgressHUD *second = JQXLoading::showActivityViewFromHUDTitle(QString(), page());
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    // Whatever the caller says, the overlay says the same.
    EXPECT_EQ(first->title(), JQXLoading::activityTitle());
    EXPECT_EQ(second->title(), "正在载入数据...");

    QPointer<ui::ProgressHUD> guardFirst(first);
    QPointer<ui::ProgressHUD> guardSecond(second);
    JQXLoading::hideHUDAnimated(true, page());
    EXPECT_EQ(ui::ProgressHUD::hudFor(page()), first);
    JQXLoading::hideHUDAnimated(false, page());
    EXPECT_FALSE(isHudShowing(page()));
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
    const QList<QPixmap> frames = picture->animationImages();
    ASSERT_EQ(frames.size(), 24);
    const QImage last(platform::Resources::imagePath(QStringLiteral("refresh24.jpg")));
    const QImage first(platform::Resources::imagePath(QStringLiteral("refresh1.jpg")));
    EXPECT_EQ(frames.front().toImage().convertToFormat(last.format()), last);
    EXPECT_EQ(frames.back().toImage().convertToFormat(first.format()), first);
    EXPECT_TRUE(picture->isAnimating());
    advance(5000);
    EXPECT_TRUE(picture->isAnimating());
}

TEST_F(JQXLoadingTest, TextOverlayHidesAfterItsTime) {
    ui::ProgressHUD *hud =
        JQXLoading::JQXToolTipInWindowTitle(QStringLiteral("提交成功"), QStringLiteral("请等待审核"), 1.5);
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->title(), "提交成功");
    EXPECT_EQ(hud->mode(), ui::ProgressHUD::Mode::Text);
    advance(1400);
    EXPECT_TRUE(isHudShowing(window.get()));
    advance(100 + ui::ProgressHUD::kFadeMs);
    EXPECT_FALSE(isHudShowing(window.get()));
}

TEST_F(JQXLoadingTest, LoadingBoxClosesThroughItsButtonAndRunsTheBlock) {
    int closed = 0;
    JQXLoading::JQXLoadingInWindow(QStringLiteral("正在上传"), [&] { ++closed; });
    JQXToolLoadingView *box = JQXLoading::sharedManager().getJQXToolLoadingView();
    EXPECT_EQ(box->parentWidget(), window.get());
    EXPECT_EQ(box->titleLabel()->text(), "正在上传");
    ASSERT_TRUE(tap(box->closeButton()));
    EXPECT_EQ(closed, 1);
    advance(JQXToolLoadingView::kAnimationMs);
    EXPECT_EQ(box->parentWidget(), nullptr);

    // Without a close block there is no close button; taking it down runs nothing.
    JQXLoading::JQXLoadingInWindow(QString(), nullptr);
    EXPECT_TRUE(box->closeButton()->isHidden());
    EXPECT_TRUE(box->titleLabel()->isHidden());
    JQXLoading::JQXHideInWindow();
    EXPECT_EQ(box->parentWidget(), nullptr);
    EXPECT_EQ(closed, 1);
}

TEST_F(JQXLoadingTest, ATipTakesTheLoadingBoxDown) {
    JQXLoading::JQXLoadingInWindow(QStringLiteral("正在上传"), [] {});
    JQXToolLoadingView *box = JQXLoading::sharedManager().getJQXToolLoadingView();
    ASSERT_TRUE(box->isLoadingShowing());
    JQXLoading::JQXToolTipInWindow(QStringLiteral("上传失败"), page());
    EXPECT_FALSE(box->isLoadingShowing());
    EXPECT_EQ(currentTipText(), "上传失败");
}

} // namespace
} // namespace test
