/*
 * Opens one page for one account and checks how it is drawn. SetUp logs the row's account in
 * through the login gate, or skips the row; expectDrawnWell then runs the row's open function,
 * which drives the fixture through showTab, push and tapThrough. When these succeed they let the
 * page settle and wait for its answers, so the check meets a finished page. The check runs at the
 * top and again after scrolling, on the window handed to drawInFront if there is one, else on what
 * the tabs show or present.
 */
#include "PageDrawing.h"

#include "app/JQXTableBarController.h"
#include "community/JQXCommunityInfoViewController.h"
#include "community/JQXCommunityInfoViewModel.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/pages/LoginGate.h"
#include "platform/ui/CollectionViewBase.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"

#include <QRegularExpression>

#include <algorithm>

namespace drawing_test {

// Rows come out page by page, the three accounts in a fixed order within each: two pages give six
// rows, the first three of them for the first page.
std::vector<DrawnRow> forEveryAccount(const std::vector<DrawnPage> &pages) {
    std::vector<DrawnRow> rows;
    for (const DrawnPage &page : pages)
        for (DrawnAccount account : {DrawnAccount::Demo, DrawnAccount::New, DrawnAccount::LongValues})
            rows.push_back(DrawnRow{page, account});
    return rows;
}

QStringList elidedNicknames() {
    // The profile's and the space's headers are views of no class of their own.
    return {QStringLiteral("nickNameLabel"), QStringLiteral("JQXSearchCell/nameLabel"),
            QStringLiteral("JQXCommunityInfoCell/nameLabel"), QStringLiteral("JQXCommunityDetailCell/replierNameLabel"),
            QStringLiteral("SPContactCell/titleLabel")};
}

std::string rowName(const ::testing::TestParamInfo<DrawnRow> &info) {
    return info.param.name();
}

void PageDrawingTest::SetUp() {
    AddressTest::SetUp();
    const DrawnRow &row = GetParam();
    // The skip leaves SetUp at once, so a skipped row makes no account and no login; TearDown
    // still runs and finds m_front null.
    for (const auto &[account, fault] : row.page.skipped)
        if (account == row.account)
            GTEST_SKIP() << fault;
    switch (row.account) {
    case DrawnAccount::New:
        // Registered, then logged in on the gate: the session and the messaging sign-in
        // that a login makes.
        ASSERT_TRUE(registerAccount(test::kNewMobile, test::kNewPassword));
        presentLoginGate(tabs());
        settle();
        logInThroughGate(test::kNewMobile, test::kNewPassword);
        break;
    case DrawnAccount::LongValues:
        // The long values are in the service before the login, which is then the demo account's
        // own, shared by falling through.
        ASSERT_TRUE(test::giveLongValues(server(), test::kDemoMobile));
        [[fallthrough]];
    case DrawnAccount::Demo:
        presentLoginGate(tabs());
        settle();
        logInThroughGate();
        break;
    }
}

void PageDrawingTest::TearDown() {
    // The pointer is null when no window was handed over or when it has already been destroyed,
    // and deleting null does nothing.
    delete m_front.data();
    AddressTest::TearDown();
}

void PageDrawingTest::drawInFront(QWidget *window) {
    m_front = window;
}

bool PageDrawingTest::showTab(int tab) {
    // A pushed page hides the tab bar: its tab is already the one shown. A tab's first
    // page, shown since before the login, is come to from another tab, as a user would.
    if (tabs()->selectedIndex() == tab && navOf(tab)->viewControllers().size() == 1) {
        // The remainder wraps the last tab to the first: with four tabs, tab 3 steps to (3 + 1) %
        // 4 = 0 and is then tapped from there.
        tabs()->setSelectedIndex((tab + 1) % int(tabs()->viewControllers().size()));
        settle();
    }
    // With a page already pushed on this tab the index still matches, so no tap is tried on the
    // hidden bar.
    if (tabs()->selectedIndex() != tab && !test::tap(tabs()->tabBar()->itemView(tab)))
        return false;
    settle();
    return answered();
}

bool PageDrawingTest::push(int tab, ui::ViewController *page) {
    // The tab is shown and answered first, so the push happens on the visible stack; a null page
    // returns before the tab changes.
    if (!page || !showTab(tab))
        return false;
    page->setHidesBottomBarWhenPushed(true);
    navOf(tab)->pushViewController(page, false);
    settle();
    return answered();
}

bool PageDrawingTest::tapThrough(QWidget *widget) {
    if (!widget || !test::tap(widget))
        return false;
    settle();
    return answered();
}

JQXCommunityInfoViewController *PageDrawingTest::openCommunity() {
    JQXHomeFeelAttentionModel community;
    community.aid = QStringLiteral("1");
    community.name = QStringLiteral("山城老乡会");
    auto *page = new JQXCommunityInfoViewController;
    // The view model is set before the community and the attention flag, and all three before the
    // push shows the page.
    page->setViewModel(new JQXCommunityInfoViewModel);
    page->setAttentModel(community);
    page->setIsAttention(true);
    return push(JQXTableBarController::kRezTab, page) ? page : nullptr;
}

ui::NavigationController *PageDrawingTest::navOf(int tab) const {
    // An index outside the tabs yields null from value(), and the cast passes null on.
    return qobject_cast<ui::NavigationController *>(tabs()->viewControllers().value(tab));
}

ui::ViewController *PageDrawingTest::topOf(int tab) const {
    ui::NavigationController *nav = navOf(tab);
    return nav ? nav->topViewController() : nullptr;
}

ui::ViewController *PageDrawingTest::shownPage() const {
    ui::ViewController *shown = tabs()->selectedViewController();
    // Follows presentations to the last one, since a presented page may itself present another; if
    // that is a navigation controller, its top page is the one seen.
    while (shown && shown->presentedViewController())
        shown = shown->presentedViewController();
    if (!shown)
        return nullptr;
    if (auto *nav = qobject_cast<ui::NavigationController *>(shown))
        return nav->topViewController();
    return shown;
}

// The result speaks for the answers alone. Pictures are waited for afterwards, because an answer
// may name new ones, and a picture that never finishes does not turn the result false.
bool PageDrawingTest::answered() {
    const bool done = awaitAnswers();
    test::waitUntil([this] {
        const auto pictures = window->findChildren<ui::ImageView *>();
        return std::none_of(pictures.begin(), pictures.end(), [](ui::ImageView *v) { return v->isLoading(); });
    });
    test::processEvents();
    hudGone();
    return done;
}

QString PageDrawingTest::accountId() const {
    return JQXUserInfoManagerShared::sharedInstance().readAccountId();
}

QString PageDrawingTest::userId() const {
    return JQXUserInfoManagerShared::sharedInstance().readUid();
}

// Asks for an offset far beyond a page's length instead of working out each end, and keeps the
// horizontal offset. Hidden views stay where they are. The wait at the end covers rows and
// pictures that scrolling brings in.
void PageDrawingTest::scrollToEnd(QWidget *page) {
    for (auto *list : page->findChildren<ui::CollectionViewBase *>())
        if (list->isVisible())
            list->setContentOffset(QPointF(list->contentOffset().x(), 1e6));
    for (auto *scroll : page->findChildren<ui::ScrollView *>())
        if (scroll->isVisible())
            scroll->setContentOffset(QPointF(scroll->contentOffset().x(), 1e6));
    test::processEvents();
    answered();
}

QStringList PageDrawingTest::faults() const {
    // The bar's back button starts 10 points left of the bar.
    test::DrawingCheck check{{QStringLiteral("NavigatonBarView/navgationBarLeftButton")}};
    for (const QString &name : GetParam().page.allowed)
        check.allowed.insert(name);
    if (m_front)
        return check.faults(m_front);
    // A presented page covers the tabs: what lies under it is not drawn.
    ui::ViewController *front = tabs();
    while (front->presentedViewController())
        front = front->presentedViewController();
    // With nothing presented the whole window is checked, so the tab bar counts too; otherwise
    // just the view of the last presented page.
    return check.faults(front == tabs() ? static_cast<QWidget *>(window.get()) : front->view());
}

void PageDrawingTest::expectDrawnWell() {
    // Starts listening before the page opens, so warnings from building and loading it are caught
    // as well.
    test::WarningCatcher warnings;
    ASSERT_TRUE(GetParam().page.open(*this)) << "the page did not open";
    tipGone();
    ui::ViewController *page = shownPage();
    ASSERT_TRUE(page);
    // A window in front replaces the page for the blank check and the scrolling, as it does in
    // faults().
    QWidget *drawn = m_front ? m_front.data() : page->view();
    EXPECT_TRUE(test::hasVisibleContent(drawn)) << "a blank page";
    QStringList faults = this->faults();
    EXPECT_TRUE(faults.isEmpty()) << "at the top:\n" << faults.join(QLatin1Char('\n')).toStdString();
    scrollToEnd(drawn);
    faults = this->faults();
    EXPECT_TRUE(faults.isEmpty()) << "at the end:\n" << faults.join(QLatin1Char('\n')).toStdString();
    // A box's music finds no sound server where the tests run.
    const QStringList said = warnings.warnings().filter(QRegularExpression(QStringLiteral("^(?!PulseAudioService)")));
    EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1Char('\n')).toStdString();
}

} // namespace drawing_test
