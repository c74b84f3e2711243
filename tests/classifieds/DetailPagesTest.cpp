// The job and second-hand details: their pagers on the virtual clock, their call
// buttons, their sizes and what they show for refusals and failures.
#include "ClassifiedsPageTest.h"

#include "classifieds/ClassifiedsCall.h"
#include "classifieds/JQXSecondHandDetailViewController.h"
#include "classifieds/JQXSecondhandViewController.h"
#include "classifieds/JQXSeekWorkViewController.h"
#include "classifieds/JQXWorkDetailViewController.h"
#include "platform/device/Phone.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TableView.h"

#include <QTest>

using namespace classifieds_test;

namespace {

// Opens detail pages through their lists, as a user would, and replaces the phone dialler with a
// recorder, so tests compare the addresses in dialled and no call is placed.
class DetailPagesTest : public ClassifiedsPageTest {
protected:
    void SetUp() override {
        ClassifiedsPageTest::SetUp();
        device::Phone::setOpenerForTesting([this](const QUrl &url) { dialled << url.toString(); });
    }
    void TearDown() override {
        // The opener holds a pointer to this fixture, so it must be removed before the fixture is
        // destroyed.
        device::Phone::setOpenerForTesting(nullptr);
        ClassifiedsPageTest::TearDown();
    }

    // The seeded jobs of 西安 come newest first: row 0 is job 4 (five pictures), row 1
    // job 3 (none), row 2 job 2 (one), row 3 job 1 (three).
    JQXWorkDetailViewController *openJob(int row) {
        if (!openShakeTab())
            return nullptr;
        chooseSegment(1);
        if (!tapRow(jobsPage()->tableView(), row))
            return nullptr;
        // The row tap only finishes the push; the detail's own request has to be answered before
        // jobdetail() or an error tip can be checked.
        awaitAnswers();
        return topPage<JQXWorkDetailViewController>();
    }
    // Offers of 西安, newest first: row 9 is offer 3 (three pictures), row 10 would be
    // offer 2 (one), row 0 offer 12 (three).
    JQXSecondHandDetailViewController *openOffer(int row) {
        // Gives null when the tab, the row or the expected page is missing, so callers assert the
        // result before using it.
        if (!openShakeTab())
            return nullptr;
        chooseSegment(2);
        if (!tapRow(secondhandPage()->tableView(), row))
            return nullptr;
        awaitAnswers();
        return topPage<JQXSecondHandDetailViewController>();
    }
    // One timer period, then the slide.
    void turn(qint64 periodMs) {
        // The first advance fires the timer, which starts the slide, and the second lets the slide
        // come to rest; in between, the offset lies between two pages. Each call therefore takes
        // longer than periodMs, which matters when many turns are chained.
        advance(periodMs);
        advance(ui::ScrollView::kSettleMs + ui::Animation::kFrameMs);
    }
    // Rounds to the nearest page: an offset of 640 in a pager 320 wide is page 2.
    static int page(ui::ScrollView *pager) { return qRound(pager->contentOffset().x() / pager->width()); }

    QStringList dialled;
};

TEST_F(DetailPagesTest, TheJobCarouselTurnsEveryThreeSecondsAndWrapsToTheFirstPicture) {
    JQXWorkDetailViewController *detail = openJob(3);
    ASSERT_TRUE(detail && detail->jobdetail());
    ui::ScrollView *pager = detail->scrollView();
    ASSERT_TRUE(pager);
    EXPECT_EQ(detail->pageControl()->numberOfPages(), 3);
    EXPECT_EQ(pager->contentSize().width(), 4 * pager->width()) << "three pictures and the wrap page";
    EXPECT_EQ(page(pager), 0);
    // Stops one millisecond short of the period; the turn(1) below supplies the last one, which
    // pins the interval exactly.
    advance(JQXWorkDetailViewController::kCarouselMs - 1);
    EXPECT_EQ(page(pager), 0);
    turn(1);
    EXPECT_EQ(page(pager), 1);
    EXPECT_EQ(detail->pageControl()->currentPage(), 1);
    turn(JQXWorkDetailViewController::kCarouselMs);
    EXPECT_EQ(page(pager), 2);
    // The slide goes on to the fourth page, at three pager widths, and the offset then returns to
    // 0. Without that return page() would read 3 here.
    turn(JQXWorkDetailViewController::kCarouselMs);
    EXPECT_EQ(page(pager), 0) << "slid onto the wrap page, then back to the first";
    EXPECT_EQ(detail->pageControl()->currentPage(), 0);
    turn(JQXWorkDetailViewController::kCarouselMs);
    EXPECT_EQ(page(pager), 1);
}

TEST_F(DetailPagesTest, TheJobCarouselRestsWhileAFingerIsOnIt) {
    JQXWorkDetailViewController *detail = openJob(3);
    ASSERT_TRUE(detail && detail->scrollView());
    ui::ScrollView *pager = detail->scrollView();
    // Starts the touch partway into a period, so a timer that merely resumed after the release
    // would turn the page too early for the check below.
    advance(1000);
    QTest::mousePress(pager, Qt::LeftButton, {}, QPoint(100, 50));
    EXPECT_FALSE(detail->isCarouselRunning());
    advance(3 * JQXWorkDetailViewController::kCarouselMs);
    EXPECT_EQ(page(pager), 0);
    // Released at the point where it was pressed, so no drag moves the pager and only the timer
    // can change the page.
    QTest::mouseRelease(pager, Qt::LeftButton, {}, QPoint(100, 50));
    advance(JQXWorkDetailViewController::kCarouselMs - 1);
    EXPECT_EQ(page(pager), 0) << "a full period after the finger lifts";
    turn(1);
    EXPECT_EQ(page(pager), 1);
}

// There are no dots, yet the content stays one pager wide, so a turn has nowhere to go.
TEST_F(DetailPagesTest, AJobWithoutPicturesHasOneStillPage) {
    JQXWorkDetailViewController *detail = openJob(1);
    ASSERT_TRUE(detail && detail->scrollView());
    EXPECT_EQ(detail->pageControl()->numberOfPages(), 0);
    EXPECT_EQ(detail->scrollView()->contentSize().width(), detail->scrollView()->width());
    turn(JQXWorkDetailViewController::kCarouselMs);
    EXPECT_EQ(detail->scrollView()->contentOffset().x(), 0);
}

// Scrolled to its end, the introduction's last line lies clear of the floating button.
TEST_F(DetailPagesTest, TheJobPageEndsWithTheIntroductionAndStopsItsTimerWhenItGoes) {
    JQXWorkDetailViewController *detail = openJob(0);
    ASSERT_TRUE(detail && detail->bottomview());
    ui::ScrollView *page = detail->globalScrolleview();
    // The lower bound of 0 covers a page shorter than its viewport: content of 500 in a height of
    // 600 would otherwise give an offset of -100.
    page->setContentOffset(QPointF(0, std::max<qreal>(0, page->contentSize().height() - page->height())));
    test::processEvents();
    auto *intro = test::find<ui::Label>(detail->bottomview(), QStringLiteral("compDescLabel"));
    ASSERT_TRUE(intro);
    // Mapped into the view's coordinates, because the label moves with the scrolled content while
    // the button it is compared with does not.
    const QRect text(intro->mapTo(detail->view(), QPoint(0, 0)), intro->size());
    EXPECT_LE(text.bottom(), detail->callButton()->geometry().top());
    EXPECT_LE(text.bottom(), page->geometry().bottom());
    EXPECT_TRUE(detail->isCarouselRunning());
    QPointer<JQXWorkDetailViewController> gone(detail);
    // Counted while the carousel is running, so the lower count after leaving shows that the page
    // took its timer with it.
    const std::size_t before = clock().pendingCount();
    ASSERT_TRUE(tapBack());
    test::processEvents();
    // Processing events by hand without a running event loop doesn't carry out deferred deletions,
    // so they are delivered explicitly before gone is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(gone);
    EXPECT_LT(clock().pendingCount(), before);
    EXPECT_TRUE(tabs->tabBar()->isVisible());
}

// Every text of the job keeps the left margin on its right side too.
class JobTextMargins : public DetailPagesTest, public ::testing::WithParamInterface<const char *> {};

// Takes the label's own left margin as the least allowed on the right: in a view 375 wide, a label
// starting at 12 must end at 363 or before.
TEST_P(JobTextMargins, KeepTheirRightMargin) {
    JQXWorkDetailViewController *detail = openJob(0);
    ASSERT_TRUE(detail && detail->jobdetail());
    auto *label = test::find<ui::Label>(detail->globalScrolleview(), QLatin1String(GetParam()));
    ASSERT_TRUE(label);
    const int left = label->mapTo(detail->view(), QPoint(0, 0)).x();
    const int right = label->mapTo(detail->view(), QPoint(label->width(), 0)).x();
    EXPECT_GE(left, 10);
    EXPECT_LE(right, detail->view()->width() - left);
}

// The label's object name is also the test's name suffix, so it may hold only characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Texts, JobTextMargins,
                         ::testing::Values("jobDescLabel", "compNameLabel", "compAddressLabel", "contactEmailLabel",
                                           "compDescLabel"),
                         [](const ::testing::TestParamInfo<const char *> &info) { return std::string(info.param); });

// Cancelling comes first, while dialled is still empty, so an address recorded by the cancel
// button would be noticed. The alert shows the number as written, 029-80010660, but the dialled
// address drops the hyphen.
TEST_F(DetailPagesTest, CallingTheRecruiterAsksFirstAndDialsTheNumber) {
    JQXWorkDetailViewController *detail = openJob(3);
    ASSERT_TRUE(detail);
    ASSERT_TRUE(detail->callButton()->isEnabled());
    ASSERT_TRUE(test::tap(detail->callButton()));
    auto alert = test::currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "招聘电话");
    EXPECT_EQ(alert->message, "029-80010660");
    EXPECT_EQ(alert->buttons, QStringList({"取消", "呼叫"}));
    ASSERT_TRUE(test::pressAlertButton("取消"));
    EXPECT_TRUE(dialled.isEmpty());
    ASSERT_TRUE(test::tap(detail->callButton()));
    ASSERT_TRUE(test::pressAlertButton("呼叫"));
    EXPECT_EQ(dialled, QStringList({"tel:02980010660"}));
}

TEST_F(DetailPagesTest, CallButtonsRestUntilThereIsANumber) {
    // Only the two detail routes are slowed, so the lists still get their rows and can be tapped.
    server().setFault("main/companyJob/findCompJobDetail", {server::FaultKind::Slow});
    server().setFault("test/shopUsed/findShopUsedDetail", {server::FaultKind::Slow});
    ASSERT_TRUE(openShakeTab());
    chooseSegment(1);
    ASSERT_TRUE(tapRow(jobsPage()->tableView(), 0));
    auto *job = topPage<JQXWorkDetailViewController>();
    ASSERT_TRUE(job);
    EXPECT_FALSE(job->callButton()->isEnabled());
    EXPECT_FALSE(job->jobdetail());
    // The segmented control belongs to the tab's root page, so the job has to be popped before
    // another segment can be chosen.
    ASSERT_TRUE(tapBack());
    chooseSegment(2);
    ASSERT_TRUE(tapRow(secondhandPage()->tableView(), 0));
    auto *offer = topPage<JQXSecondHandDetailViewController>();
    ASSERT_TRUE(offer);
    EXPECT_FALSE(offer->callButton()->isEnabled());
}

// One input with the result expected from dialableNumber(); name becomes the test's suffix and
// must be unique.
struct NumberRow {
    const char *name;
    QString text;
    QString number; // empty: not dialable
};

// Derives from the plain parameterised test, since the function under test needs neither a window
// nor a server.
class CallNumbers : public ::testing::TestWithParam<NumberRow> {};

TEST_P(CallNumbers, TakeOnlyDigitsPlusMinusAndBlanks) {
    // A null and an empty QString compare equal, so either result passes for text that can't be
    // dialled.
    EXPECT_EQ(classifieds::dialableNumber(GetParam().text), GetParam().number);
}

// Blanks at the ends are trimmed while inner ones stay, as the mobile number shows. One character
// outside the allowed set rejects the whole text, so "10086;rm -rf ~" gives nothing, not 10086.
// Allowed signs without a digit, as in "+- ", give nothing either.
INSTANTIATE_TEST_SUITE_P(Texts, CallNumbers,
                         ::testing::Values(NumberRow{"landline", "029-80010660", "029-80010660"},
                                           NumberRow{"mobileWithCountry", " +86 138 0013 8000 ", "+86 138 0013 8000"},
                                           NumberRow{"empty", "", ""}, NumberRow{"blank", "  ", ""},
                                           NumberRow{"signsOnly", "+- ", ""}, NumberRow{"shell", "10086;rm -rf ~", ""},
                                           NumberRow{"url", "tel://10086", ""}, NumberRow{"letters", "call me", ""},
                                           NumberRow{"hash", "*100#", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

// The route does two jobs: it names the request that fails and decides which page the test opens.
struct DetailFaultRow {
    const char *name;
    const char *route;
    server::FaultKind kind;
    QString tip;
};

class DetailFaults : public DetailPagesTest, public ::testing::WithParamInterface<DetailFaultRow> {};

TEST_P(DetailFaults, ShowATipAndStayEmpty) {
    server::Fault fault{GetParam().kind};
    // Set for every kind of fault, but only a refusal is expected to show it; a server error or an
    // unreadable body shows the general network tip instead.
    fault.message = QStringLiteral("操作失败");
    server().setFault(QString::fromLatin1(GetParam().route), fault);
    // Any route without "companyJob" takes the offer branch, so a row for a third page would need
    // a branch of its own.
    if (QString::fromLatin1(GetParam().route).contains("companyJob")) {
        JQXWorkDetailViewController *detail = openJob(0);
        ASSERT_TRUE(detail);
        EXPECT_FALSE(detail->jobdetail());
        EXPECT_FALSE(detail->callButton()->isEnabled());
    } else {
        JQXSecondHandDetailViewController *detail = openOffer(0);
        ASSERT_TRUE(detail);
        EXPECT_FALSE(detail->seconddetail());
        EXPECT_TRUE(detail->titleLabel()->text().isEmpty());
    }
    // Read straight after the page opens, because advancing the clock further could let the tip
    // run out.
    EXPECT_EQ(test::currentTipText(), GetParam().tip);
}

// Each page gets one answer that refuses and one that can't be used, and the two pages fail in
// different ways: an HTML error for the job, a broken body for the offer.
INSTANTIATE_TEST_SUITE_P(
    Answers, DetailFaults,
    ::testing::Values(
        DetailFaultRow{"jobRefused", "main/companyJob/findCompJobDetail", server::FaultKind::Refusal, "操作失败"},
        DetailFaultRow{"jobFails", "main/companyJob/findCompJobDetail", server::FaultKind::Html500, kNetworkTip},
        DetailFaultRow{"offerRefused", "test/shopUsed/findShopUsedDetail", server::FaultKind::Refusal, "操作失败"},
        DetailFaultRow{"offerFails", "test/shopUsed/findShopUsedDetail", server::FaultKind::BrokenBody, kNetworkTip}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DetailPagesTest, TheOfferPagerMovesEveryTwoSecondsWithItsDots) {
    JQXSecondHandDetailViewController *detail = openOffer(9);
    ASSERT_TRUE(detail && detail->seconddetail());
    EXPECT_EQ(detail->seconddetail()->aid, "3");
    // Checks the request as well as the page, so the id sent is known to be that of the tapped row
    // and not just of the answer.
    EXPECT_EQ(fieldOf(requestsTo("test/shopUsed/findShopUsedDetail").last(), "suId"), "3");
    ui::ScrollView *pager = detail->scrollView();
    EXPECT_EQ(detail->PageControl()->numberOfPages(), 3);
    EXPECT_TRUE(detail->isPagerRunning());
    turn(JQXSecondHandDetailViewController::kPagerMs);
    EXPECT_EQ(page(pager), 1);
    EXPECT_EQ(detail->PageControl()->currentPage(), 1);
    turn(JQXSecondHandDetailViewController::kPagerMs);
    EXPECT_EQ(page(pager), 2);
    turn(JQXSecondHandDetailViewController::kPagerMs);
    EXPECT_EQ(page(pager), 0) << "after the third picture, the first again";
    EXPECT_EQ(detail->PageControl()->currentPage(), 0);
    // Passes if the pager is disabled or if it lets mouse events through; either one keeps touches
    // away from it.
    EXPECT_FALSE(pager->isEnabled() && !pager->testAttribute(Qt::WA_TransparentForMouseEvents))
        << "the pager takes no touches";
}

TEST_F(DetailPagesTest, AnOfferOfOnePictureStaysStillAndLeavingStopsThePager) {
    logIn();
    ASSERT_TRUE(openShakeTab());
    chooseSegment(2);
    auto *detail = new JQXSecondHandDetailViewController;
    // The id is set before the push, because the push leads to the request that carries it.
    detail->setSuId("2");
    shakeNav()->pushViewController(detail, true);
    settle();
    awaitAnswers();
    ASSERT_TRUE(detail->seconddetail());
    EXPECT_EQ(detail->imageDataArray().size(), 1);
    EXPECT_FALSE(detail->isPagerRunning());
    turn(JQXSecondHandDetailViewController::kPagerMs);
    EXPECT_EQ(detail->scrollView()->contentOffset().x(), 0);

    // An offer with three pictures is pushed above the still one, so its pager timer is running
    // when tapBack() pops it, and the drop in pending clock entries can be tied to that page
    // leaving.
    auto *busy = new JQXSecondHandDetailViewController;
    busy->setSuId("3");
    shakeNav()->pushViewController(busy, true);
    settle();
    awaitAnswers();
    ASSERT_TRUE(busy->isPagerRunning());
    const std::size_t before = clock().pendingCount();
    ASSERT_TRUE(tapBack());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_LT(clock().pendingCount(), before);
}

TEST_F(DetailPagesTest, AnOfferShowsItsPriceInYuanAndItsWholeDescription) {
    JQXSecondHandDetailViewController *detail = openOffer(9);
    ASSERT_TRUE(detail && detail->seconddetail());
    EXPECT_EQ(detail->titleLabel()->text(), detail->seconddetail()->title);
    EXPECT_EQ(detail->priceLabel()->text(), detail->seconddetail()->price + "元");
    EXPECT_EQ(detail->identityLabel()->text(), detail->seconddetail()->identity);
    ui::Label *description = detail->descriptionLabel();
    EXPECT_EQ(description->text(), detail->seconddetail()->shopDesc);
    // The one-pixel allowance absorbs rounding: a text needing 40.6 fits a label whose
    // whole-number height is 40, since 41 is enough.
    EXPECT_GE(description->height() + 1, description->sizeThatFits(QSizeF(description->width(), 0)).height());
    // Measured in the content's coordinates, so the comparison shows that scrolling can reach the
    // description's last line wherever the page currently stands.
    const int descriptionBottom =
        description->mapTo(detail->globalScrolleview()->contentView(), QPoint(0, description->height())).y();
    EXPECT_GE(detail->globalScrolleview()->contentSize().height(), descriptionBottom);
}

// The tab bar stays under the offer: the floating button rests over the pictures, not
// over the blocks of text below them.
TEST_F(DetailPagesTest, TheOffersCallButtonRestsOverThePicturesAndCoversNoText) {
    JQXSecondHandDetailViewController *detail = openOffer(0);
    ASSERT_TRUE(detail && detail->seconddetail());
    ui::Button *call = detail->callButton();
    const QRect button(call->mapTo(detail->view(), QPoint(0, 0)), call->size());
    auto *pager = test::find<ui::ScrollView>(detail->view(), QStringLiteral("pagerScrollView"));
    ASSERT_TRUE(pager);
    // The whole button must lie inside the pager, not merely overlap it; both rectangles are in
    // the view's coordinates.
    EXPECT_TRUE(QRect(pager->mapTo(detail->view(), QPoint(0, 0)), pager->size()).contains(button));
    for (ui::Label *label : detail->globalScrolleview()->findChildren<ui::Label *>()) {
        // Empty and hidden labels draw nothing, so a button over them covers no text.
        if (label->text().isEmpty() || !label->isVisible())
            continue;
        const QRect text(label->mapTo(detail->view(), QPoint(0, 0)), label->size());
        EXPECT_FALSE(text.intersects(button)) << label->text().toStdString();
    }
}

// Expected values come from the loaded offer and not from literals, so the test follows the seeded
// data. It does rely on a mobile number without separators, since the dialled address must equal
// it exactly.
TEST_F(DetailPagesTest, CallingTheSellerDialsTheOffersMobile) {
    JQXSecondHandDetailViewController *detail = openOffer(0);
    ASSERT_TRUE(detail && detail->seconddetail());
    ASSERT_TRUE(test::tap(detail->callButton()));
    auto alert = test::currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "卖家电话");
    EXPECT_EQ(alert->message, detail->seconddetail()->mobile);
    ASSERT_TRUE(test::pressAlertButton("呼叫"));
    EXPECT_EQ(dialled, QStringList({"tel:" + detail->seconddetail()->mobile}));
}

// Text that isn't a number still leads to a request, with suId sent as 0. No offer answers to that
// id, so the page ends with a tip saying the item doesn't exist.
TEST_F(DetailPagesTest, AnIdWithoutANumberIsAskedAsZero) {
    ASSERT_TRUE(openShakeTab());
    auto *detail = new JQXSecondHandDetailViewController;
    detail->setSuId("abc");
    shakeNav()->pushViewController(detail, true);
    settle();
    awaitAnswers();
    EXPECT_EQ(fieldOf(requestsTo("test/shopUsed/findShopUsedDetail").last(), "suId"), "0");
    EXPECT_EQ(test::currentTipText(), "商品不存在");
}

} // namespace
