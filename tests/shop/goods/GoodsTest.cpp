/*
 * Moves a test onto the "家乡味" tab's stack, by a real tap or by selecting the tab, and can put
 * canned JSON in the shop service's place. Each helper settles before it returns, so a test can
 * look at the page right after the call.
 */
#include "GoodsTest.h"

#include "platform/foundation/Settings.h"
#include "platform/ui/TabBar.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponse>

namespace goods_test {

void GoodsTest::TearDown() {
    AddressTest::TearDown();
    // Ends the handler that reads m_shopBodies; that table is declared after the server, so it
    // would otherwise be destroyed first.
    m_cannedShop.reset();
}

ui::NavigationController *GoodsTest::tasteNav() const {
    return tabs() ? qobject_cast<ui::NavigationController *>(
                        tabs()->viewControllers().value(JQXTableBarController::kHometasteTab))
                  : nullptr;
}

void GoodsTest::showTasteTab() {
    if (tabs()->selectedIndex() != JQXTableBarController::kHometasteTab) {
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(test::tap(tabs()->tabBar()->itemView(JQXTableBarController::kHometasteTab)));
        settle();
    }
}

void GoodsTest::push(ui::ViewController *page) {
    if (tabs()->selectedIndex() != JQXTableBarController::kHometasteTab) {
        tabs()->setSelectedIndex(JQXTableBarController::kHometasteTab);
        settle();
        // Without a session the tab's first showing brings the login gate: closed here.
        if (tabs()->presentedViewController()) {
            tabs()->dismissViewController(false);
            settle();
        }
    }
    page->setHidesBottomBarWhenPushed(true);
    tasteNav()->pushViewController(page, true);
    settle();
}

void GoodsTest::answerShopWith(const QHash<QString, QByteArray> &bodies) {
    m_shopBodies = bodies;
    // The route looks bodies up per request, so a later call only swaps the table and keeps server
    // and port.
    if (m_cannedShop)
        return;
    m_cannedShop = std::make_unique<QHttpServer>();
    // A QUrl placeholder takes the rest of the path, slashes included, so "cart/list" arrives
    // whole.
    m_cannedShop->route(QStringLiteral("/shop/<arg>"), [this](const QUrl &path, const QHttpServerRequest &) {
        const auto it = m_shopBodies.constFind(path.path());
        if (it == m_shopBodies.constEnd())
            return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
        return QHttpServerResponse(QByteArrayLiteral("application/json"), *it);
    });
    // Port 0 lets the system choose a free one.
    const quint16 port = m_cannedShop->listen(QHostAddress::LocalHost, 0);
    ASSERT_NE(port, 0);
    platform::Settings::instance().setOverride(QStringLiteral("hosts/shop"),
                                               QStringLiteral("http://127.0.0.1:%1/shop/").arg(port));
}

} // namespace goods_test
