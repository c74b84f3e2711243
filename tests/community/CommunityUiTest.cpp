/*
 * Builds the window the community cases act in and gives them shared steps. SetUp layers fake
 * kits, the messaging facade and a tab bar with one navigation controller on top of the server
 * fixture, and TearDown undoes this from the window down. Steps that change the page end with
 * settle() and awaitAnswers(), so a case continues with the transition over and no request in
 * flight. requestsTo() and field() then read what the server recorded.
 */
#include "CommunityUiTest.h"

#include "kits/im/FakeIMService.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <QApplication>
#include <QMouseEvent>

namespace community_test {

void CommunityUiTest::SetUp() {
    ServerTest::SetUp();
    fakes = kits::Kits::instance().useFakes();
    // Web pages open without starting the web engine.
    platform::Settings::instance().setOverride(QStringLiteral("web/engine"),
                                               QStringLiteral("/nonexistent/yd_web_engine"));
    // Must come after useFakes(), since the facade starts on whichever kit is in place.
    SPKitFacade::sharedInstance().callThisInDidFinishLaunching();
    window = std::make_unique<ui::Window>();
    tabs = new ui::TabBarController;
    nav = new ui::NavigationController(new ui::ViewController);
    tabs->setViewControllers({nav});
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    test::processEvents();
}

void CommunityUiTest::TearDown() {
    // The window goes first, while the kits and the server its pages use still exist.
    window.reset();
    test::processEvents();
    kits::Kits::instance().reset();
    ServerTest::TearDown();
}

// Writes the session values directly instead of walking through the login page; the token is
// issued by the test server, so its requests are recognised.
void CommunityUiTest::logIn() {
    JQXUserInfoManagerShared::writeEncrypted(session_key::kAccessToken, server().issueTokenForTesting(kDemoPhone));
    JQXUserInfoManagerShared::writeEncrypted(session_key::kAccountId, kDemoAccount);
    JQXUserInfoManagerShared::writeEncrypted(session_key::kUserId, kDemoUid);
    JQXUserInfoManagerShared::writeEncrypted(session_key::kAmount, kDemoPhone);
}

void CommunityUiTest::showRoot(ui::ViewController *page) {
    nav->setViewControllers({page});
    settle();
    awaitAnswers();
}

void CommunityUiTest::push(ui::ViewController *page) {
    nav->pushViewController(page, true);
    settle();
    awaitAnswers();
}

ui::ViewController *CommunityUiTest::top() const {
    return nav ? nav->topViewController() : nullptr;
}

ui::ViewController *CommunityUiTest::presentedTop() const {
    auto *presented = qobject_cast<ui::NavigationController *>(tabs ? tabs->presentedViewController() : nullptr);
    return presented ? presented->topViewController() : nullptr;
}

void CommunityUiTest::settle() {
    advance(ui::ViewController::kTransitionMs + 50);
}

void CommunityUiTest::awaitAnswers() {
    // Ends at once when nothing is in flight, so a request that starts later has to be set going
    // first, by processing events.
    EXPECT_TRUE(test::waitUntil([] { return net::requestsInFlight() == 0; }));
    test::processEvents();
    // Overlays hidden on an answer fade out before the next tap.
    advance(ui::ProgressHUD::kFadeMs + ui::Animation::kFrameMs);
}

void CommunityUiTest::tipGone() {
    advance(2500);
}

bool CommunityUiTest::waitForTip(const QString &text) {
    return test::waitUntil([&] { return test::currentTipText() == text; });
}

ui::TableViewCell *CommunityUiTest::cellAt(ui::TableView *table, int section, int row) {
    return test::cellAt(table, section, row);
}

void CommunityUiTest::drag(QWidget *strip, qreal dx, const std::function<void()> &whileHeld) {
    const QPointF start = QRectF(strip->rect()).center();
    auto send = [strip](QEvent::Type type, const QPointF &local) {
        QMouseEvent e(type, local, local, strip->mapToGlobal(local), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(strip, &e);
    };
    send(QEvent::MouseButtonPress, start);
    // Moves in quarters, for dx 200 at 50, 100, 150 and 200, so the strip sees a drag rather than
    // a jump. whileHeld then runs at the full distance, before the release.
    for (int step = 1; step <= 4; ++step)
        send(QEvent::MouseMove, start + QPointF(dx * step / 4, 0));
    if (whileHeld)
        whileHeld();
    send(QEvent::MouseButtonRelease, start + QPointF(dx, 0));
    advance(ui::ScrollView::kSettleMs + ui::Animation::kFrameMs);
}

QList<server::RecordedRequest> CommunityUiTest::requestsTo(const QString &route) const {
    QList<server::RecordedRequest> out;
    // The cast lets a const method call server(); the requests are only read.
    for (const auto &r : const_cast<CommunityUiTest *>(this)->server().requests()) {
        if (r.route() == route)
            out << r;
    }
    return out;
}

// The query is searched before the form and the first match wins. A missing field gives
// "<absent>", which stays distinct from one sent empty.
QString CommunityUiTest::field(const server::RecordedRequest &request, const QString &name) {
    for (const auto *list : {&request.query, &request.form}) {
        for (const auto &pair : *list) {
            if (pair.first == name)
                return pair.second;
        }
    }
    return QStringLiteral("<absent>");
}

} // namespace community_test
