/*
 * Puts the app's tab bar in a window against the test server and drives it with taps for the
 * classifieds tests. A test normally opens the tab, chooses a segment, fetches that segment's page
 * and taps a row, because each helper relies on the screen the one before it left. Transitions and
 * fades end by advancing the clock, whereas network answers are waited for until no request is in
 * flight, so a page needs both before its content can be checked.
 */
#include "ClassifiedsPageTest.h"

#include "classifieds/ClassifiedsPublishForm.h"
#include "classifieds/JQXRentHouseViewController.h"
#include "classifieds/JQXSecondhandViewController.h"
#include "classifieds/JQXSeekWorkViewController.h"
#include "core/net/NetworkCall.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "kits/ecommerce/LocalECommerceKit.h"
#include "messaging/SPKitFacade.h"
#include "platform/device/FileChooser.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Toast.h"

namespace classifieds_test {

// Looks through the query before the form and stops at the first match, so a name sent in both
// yields the query's value.
QString fieldOf(const server::RecordedRequest &request, const QString &name) {
    for (const auto *pairs : {&request.query, &request.form}) {
        for (const auto &pair : *pairs) {
            if (pair.first == name)
                return pair.second;
        }
    }
    return QString();
}

void ClassifiedsPageTest::SetUp() {
    ServerTest::SetUp();
    fakes = kits::Kits::instance().useFakes();
    SPKitFacade::sharedInstance().callThisInDidFinishLaunching();
    // Without a session the first tab would present the login page over everything.
    logIn();
    window = std::make_unique<ui::Window>();
    tabs = new JQXTableBarController;
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    test::processEvents();
}

void ClassifiedsPageTest::TearDown() {
    // The window goes before the kits are reset and the base fixture is torn down, so its pages
    // don't outlive what they use.
    window.reset();
    test::processEvents();
    // An answer that a test queued but never used would otherwise be waiting for the next test's
    // chooser.
    device::FileChooser::clearAnswersForTesting();
    kits::Kits::instance().reset();
    ServerTest::TearDown();
}

void ClassifiedsPageTest::useRealMediaStore() {
    kits::Kits::instance().setECommerce(std::make_unique<kits::LocalECommerceKit>());
    // The installed store is no longer the fake this named, so the entry is cleared.
    fakes.ecommerce = nullptr;
}

void ClassifiedsPageTest::logIn() {
    token = server().issueTokenForTesting(kDemoPhone);
    ASSERT_FALSE(token.isEmpty());
    JQXUserInfoManagerShared::writeEncrypted(session_key::kAccessToken, token);
}

void ClassifiedsPageTest::tipGone() {
    // The extra frame carries the clock past the end of the fade instead of exactly onto it.
    advance(2000 + ui::Toast::kFadeMs + ui::Animation::kFrameMs);
}

void ClassifiedsPageTest::hudGone() {
    advance(ui::ProgressHUD::kFadeMs + ui::Animation::kFrameMs);
}

// The wait can end at once when nothing is in flight, so call this after the action that sends the
// request. The events processed afterwards let pages act on what arrived; false means the wait
// gave up.
bool ClassifiedsPageTest::awaitAnswers() {
    const bool done = test::waitUntil([] { return net::requestsInFlight() == 0; });
    test::processEvents();
    return done;
}

// value() gives null for an index outside the list and qobject_cast passes null on, so a missing
// tab comes back as null. tabs itself reads null once the controller is destroyed.
ui::NavigationController *ClassifiedsPageTest::shakeNav() const {
    return tabs
               ? qobject_cast<ui::NavigationController *>(tabs->viewControllers().value(JQXTableBarController::kZodTab))
               : nullptr;
}

// Returns the root of the tab's navigation stack, not whatever page is on top of it.
JQXCityGroupViewController *ClassifiedsPageTest::openShakeTab() {
    EXPECT_TRUE(test::tap(tabs->tabBar()->itemView(JQXTableBarController::kZodTab)));
    settle();
    awaitAnswers();
    return shakeNav() ? qobject_cast<JQXCityGroupViewController *>(shakeNav()->viewControllers().value(0)) : nullptr;
}

// A failed ASSERT leaves only this helper, and the calling test goes on.
void ClassifiedsPageTest::chooseSegment(int index) {
    auto *tab = qobject_cast<JQXCityGroupViewController *>(shakeNav()->viewControllers().value(0));
    ASSERT_TRUE(tab);
    ui::SegmentedControl *segments = tab->segmentedControl();
    ASSERT_TRUE(test::tapAt(segments, segments->segmentRect(index).center()));
    test::processEvents();
}

// The page index equals the segment index: 1 for jobs, 2 for second-hand goods, 3 for rentals.
// Reordering the pages makes these casts return null.
JQXSeekWorkViewController *ClassifiedsPageTest::jobsPage() {
    auto *tab = qobject_cast<JQXCityGroupViewController *>(shakeNav()->viewControllers().value(0));
    return tab ? qobject_cast<JQXSeekWorkViewController *>(tab->pages().value(1)) : nullptr;
}

JQXSecondhandViewController *ClassifiedsPageTest::secondhandPage() {
    auto *tab = qobject_cast<JQXCityGroupViewController *>(shakeNav()->viewControllers().value(0));
    return tab ? qobject_cast<JQXSecondhandViewController *>(tab->pages().value(2)) : nullptr;
}

JQXRentHouseViewController *ClassifiedsPageTest::rentPage() {
    auto *tab = qobject_cast<JQXCityGroupViewController *>(shakeNav()->viewControllers().value(0));
    return tab ? qobject_cast<JQXRentHouseViewController *>(tab->pages().value(3)) : nullptr;
}

ui::TableViewCell *ClassifiedsPageTest::cellAt(ui::TableView *table, int row) {
    table->scrollToRow(ui::IndexPath(0, row));
    test::processEvents();
    return table->cellForRow(ui::IndexPath(0, row));
}

// Finishes the transition but doesn't wait for answers, so a test can inspect the opened page
// while its request is still pending.
bool ClassifiedsPageTest::tapRow(ui::TableView *table, int row) {
    ui::TableViewCell *cell = cellAt(table, row);
    if (!cell)
        return false;
    const bool tapped = test::tap(cell);
    settle();
    return tapped;
}

bool ClassifiedsPageTest::tapBack() {
    auto *back = test::find<ui::Button>(shakeNav()->navigationBar(), QStringLiteral("backButton"));
    const bool tapped = back && test::tap(back);
    settle();
    return tapped;
}

QList<server::RecordedRequest> ClassifiedsPageTest::requestsTo(const QString &route) {
    QList<server::RecordedRequest> out;
    const auto all = server().requests();
    for (const auto &r : all) {
        if (r.route() == route)
            out.append(r);
    }
    return out;
}

// Counts every recorded request to the route, not just new ones; to wait for one more, pass the
// earlier count plus one.
bool ClassifiedsPageTest::waitForRequests(const QString &route, int count) {
    return test::waitUntil([&] { return requestsTo(route).size() >= count; });
}

// The counter gives each call its own file, photo1.png then photo2.png, so two pictures of the
// same colour stay separate files.
QString ClassifiedsPageTest::pictureFile(const QColor &colour, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = m_pictures.filePath(QStringLiteral("photo%1.png").arg(++m_pictureCount));
    EXPECT_TRUE(image.save(path));
    return path;
}

bool ClassifiedsPageTest::tapSheetButton(const QString &title) {
    QWidget *button = test::findByText(window.get(), title);
    const bool tapped = button && test::tap(button);
    advance(300); // the sheet slides away
    return tapped;
}

void ClassifiedsPageTest::addPhotosFromAlbum(ClassifiedsPublishForm *form, const QList<QColor> &colours) {
    QStringList files;
    for (const QColor &colour : colours)
        files << pictureFile(colour);
    // Queued before the sheet is opened, since the chooser takes its answer as soon as the album
    // button is tapped.
    device::FileChooser::queueAnswerForTesting(files);
    ASSERT_TRUE(form->preview());
    ASSERT_TRUE(tapInForm(form, form->preview()));
    advance(300); // the sheet slides in
    ASSERT_TRUE(tapSheetButton(QStringLiteral("本地相册")));
    test::processEvents();
}

bool ClassifiedsPageTest::tapInForm(ClassifiedsPublishForm *form, QWidget *widget) {
    ui::ScrollView *scroll = form->scrollView();
    const QPoint inContent = widget->mapTo(scroll->contentView(), QPoint(0, 0));
    const qreal visibleTop = scroll->contentOffset().y();
    // Scrolls only when part of the widget is out of view. With a 600-high view at offset 0, a
    // 40-high widget at 900 ends at 940, beyond 600, so the offset becomes 900 - 300 = 600 and the
    // widget's top sits halfway down.
    if (inContent.y() < visibleTop || inContent.y() + widget->height() > visibleTop + scroll->height())
        scroll->setContentOffset(QPointF(0, inContent.y() - scroll->height() / 2.0));
    test::processEvents();
    return test::tap(widget);
}

} // namespace classifieds_test
