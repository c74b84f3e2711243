/*
 * Renders pages into three PNG files to be looked at, and asserts nothing. The first shows the
 * agreement page, the second the same page under a HUD and a long tip, and the third the root page
 * with a title, the no-data view and an upload HUD. The steps share one window and build on each
 * other, so their order decides what each picture holds.
 */
#include "AppTest.h"
#include "UiTest.h"
#include "app/JQXBaseViewController.h"
#include "core/ui/JQXLoading.h"
#include "core/ui/JQXNoDataView.h"
#include "me/JQXUserAgreementViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include <QWebEngineView>
namespace test {
TEST_F(AppTest, ZzShot) {
    ui::Window w;
    auto *root = new JQXBaseViewController;
    auto *nav = new ui::NavigationController(root);
    w.setRootViewController(nav);
    w.makeKeyAndVisible();
    nav->setNavigationBarHidden(true);
    processEvents();
    auto *page = new JQXUserAgreementViewController;
    nav->pushViewController(page, false);
    processEvents();
    bool loaded = false;
    QObject::connect(page->webView(), &QWebEngineView::loadFinished, [&](bool) { loaded = true; });
    waitUntil([&] { return loaded; }, 10000);
    // The condition is never true, so this simply waits out its 1500 ms before the picture is
    // taken.
    waitUntil([] { return false; }, 1500);
    w.grab().save("/tmp/views1-gen/shot1.png");
    JQXLoading::showActivityViewFromHUDTitle("x", page->view());
    JQXLoading::JQXToolTipInWindow(QStringLiteral("验证码发送过于频繁，请稍后再试，这是一条较长的提示文字"), w.findChild<QWidget*>() ? page->view() : nullptr);
    advance(300);
    w.grab().save("/tmp/views1-gen/shot2.png");
    nav->popViewController(false);
    advance(3000);
    root->configNavgationBar(QStringLiteral("我的订单"));
    JQXNoDataView::getNoDataViewWithSuperView(root->view(), true, [] {});
    JQXLoading::JQXLoadingInWindow(QStringLiteral("正在上传"), [] {});
    advance(400);
    w.grab().save("/tmp/views1-gen/shot3.png");
}
}
