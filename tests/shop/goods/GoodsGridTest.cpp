// The goods grid over real HTTP: pages of ten, the end of the goods on the first empty
// page, pull-down back to page 1, page 1 again after a detail; the cells' prices, share
// sold and sold-out mark; and the banner on the virtual clock.
#include "GoodsTest.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/ScrollView.h"
#include "shop/goods/JQXBackControllerController.h"
#include "shop/goods/JQXHTTasteDetailViewController.h"
#include "shop/goods/JQXHTTasteViewController.h"
#include "shop/goods/JQXHeaderCRView.h"
#include "shop/goods/JQXHometasteController.h"
#include "shop/goods/JQXTasteCollectionCell.h"
#include "shop/orders/JQXPayOrderViewController.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>

namespace goods_test {
namespace {

// Walks the grid through its pages and checks three things against each other: the rows held by
// the view model, the footer's state and the page numbers the service was asked for. openGrid goes
// in through the taste tab and returns with page 1 loaded; pullUp and pullDown start a load and
// wait for its answer. Answers and faults stay in force until they are replaced or cleared, so
// their order relative to these calls decides which page they hit. The fixtures for cells,
// mistyped answers and the banner all build on this way in.
class GoodsGrid : public GoodsTest {
protected:
    // The grid as the tab's region picture opens it, its first page loaded.
    JQXHTTasteViewController *openGrid() {
        showTasteTab();
        auto *root = tastePage<JQXHometasteController>();
        EXPECT_TRUE(root);
        // A fatal assertion cannot be used in a function that returns a value, so failure is noted
        // and null returned; callers assert on the result.
        if (!root)
            return nullptr;
        // Without a session the tab may bring up a page over the grid's tab. It is dismissed so
        // that tests without a login can go on; after logInAs there is normally nothing to
        // dismiss.
        if (tabs()->presentedViewController()) {
            tabs()->dismissViewController(false);
            settle();
        }
        root->backController()->ClickBtn();
        settle();
        awaitAnswers();
        return tastePage<JQXHTTasteViewController>();
    }
    // The page numbers in the order they were asked for since the test began, including the 1 that
    // openGrid causes. Repeated pages stay in the list, which is what the retry and reload tests
    // read from it.
    QStringList pageNumbersAsked() const {
        QStringList pages;
        for (const auto &r : requestsTo(QStringLiteral("shop/product/products")))
            pages << fieldOf(r, QStringLiteral("pageNumber"));
        return pages;
    }
    // Counts the articles in the view model, so rows outside the visible part of the grid are
    // included.
    static qsizetype shown(JQXHTTasteViewController *grid) { return grid->viewModel()->goodsArray().size(); }
    static ui::RefreshFooter *footer(JQXHTTasteViewController *grid) { return grid->collectionView()->refreshFooter(); }
    // Starts the footer as a pull would and returns after the answer. It may also be called when
    // the footer has reached the end and sends nothing.
    void pullUp(JQXHTTasteViewController *grid) {
        footer(grid)->beginLoadingMore();
        awaitAnswers();
    }
    void pullDown(JQXHTTasteViewController *grid) {
        grid->collectionView()->refreshHeader()->beginRefreshing();
        awaitAnswers();
    }
    JQXTasteCollectionCell *cellAt(JQXHTTasteViewController *grid, int item) {
        // The item is scrolled into view and the layout gets a turn before the cell is asked for.
        // The result is null if there is no such cell, so callers assert on it.
        grid->collectionView()->scrollToItem(ui::IndexPath{0, item});
        test::processEvents();
        return qobject_cast<JQXTasteCollectionCell *>(grid->collectionView()->cellForItem(ui::IndexPath{0, item}));
    }
};

TEST_F(GoodsGrid, PagesUpToTheEmptyPageThenPullDownStartsAgain) {
    logInAs();
    JQXHTTasteViewController *grid = openGrid();
    ASSERT_TRUE(grid);
    EXPECT_EQ(shown(grid), 10);
    const auto first = requestsTo(QStringLiteral("shop/product/products")).first();
    EXPECT_EQ(fieldOf(first, "token"), token());
    EXPECT_EQ(fieldOf(first, "pageSize"), "10");
    EXPECT_EQ(fieldOf(first, "source"), "IOS");

    // The seed holds 24 articles: pages of 10, 10 and 4, then an empty fourth. Only the empty page
    // ends the list, so the short third page still leaves the footer ready for another pull.
    pullUp(grid);
    EXPECT_EQ(shown(grid), 20);
    pullUp(grid);
    EXPECT_EQ(shown(grid), 24);
    EXPECT_FALSE(footer(grid)->hasNoMoreData()) << "a short page is not yet the end";
    pullUp(grid);
    EXPECT_EQ(shown(grid), 24);
    EXPECT_TRUE(footer(grid)->hasNoMoreData());
    EXPECT_EQ(footer(grid)->title(ui::RefreshControl::State::NoMoreData), "已经全部加载完毕");
    pullUp(grid);
    // Five loads in all, but four requests: the last pull met a footer already at the end.
    EXPECT_EQ(pageNumbersAsked(), (QStringList{"1", "2", "3", "4"})) << "nothing asked past the end";

    pullDown(grid);
    // Page 1 replaces the rows. Had it been appended there would be 34. The footer also has to
    // leave its end state, or no second page could be loaded afterwards.
    EXPECT_EQ(shown(grid), 10);
    EXPECT_FALSE(footer(grid)->hasNoMoreData());
    EXPECT_EQ(pageNumbersAsked().last(), "1");
    EXPECT_EQ(grid->viewModel()->goodsArray().first().title, "盐源丑苹果");
}

TEST_F(GoodsGrid, ComingBackFromADetailReloadsPageOne) {
    JQXHTTasteViewController *grid = openGrid();
    ASSERT_TRUE(grid);
    // A second page is loaded first so that the reload can be seen: 20 rows shrink to 10 on
    // return.
    pullUp(grid);
    ASSERT_EQ(shown(grid), 20);
    JQXTasteCollectionCell *cell = cellAt(grid, 2);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(test::tap(cell));
    settle();
    auto *detail = tastePage<JQXHTTasteDetailViewController>();
    ASSERT_TRUE(detail);
    // Item 2 is the third article, whose id in the seed is 3.
    EXPECT_EQ(detail->viewModel()->productID(), "3");
    awaitAnswers();
    hudGone();

    ASSERT_TRUE(test::tap(detail->backButton()));
    settle();
    awaitAnswers();
    EXPECT_EQ(tastePage<JQXHTTasteViewController>(), grid);
    EXPECT_EQ(shown(grid), 10);
    // The final 1 comes from returning to the grid. No third page is asked for, so the count
    // starts again too.
    EXPECT_EQ(pageNumbersAsked(), (QStringList{"1", "2", "1"}));
}

TEST_F(GoodsGrid, AnEmptyFirstPageSaysSoAndHidesTheFooter) {
    answerShopWith({{QStringLiteral("product/products"), R"({"code":10000,"message":"","resultCode":[]})"}});
    JQXHTTasteViewController *grid = openGrid();
    ASSERT_TRUE(grid);
    EXPECT_EQ(shown(grid), 0);
    // An empty first page means there are no goods at all, unlike an empty later page, which ends
    // a list. It gets its own tip and a hidden footer instead of the end state.
    EXPECT_EQ(test::currentTipText(), JQXHTTasteViewController::kNoDataTip);
    EXPECT_FALSE(footer(grid)->isVisible());
    EXPECT_FALSE(footer(grid)->hasNoMoreData()) << "an empty first page is no end";
}

TEST_F(GoodsGrid, AFailedPageKeepsTheGridAndShowsTheNetworkTip) {
    JQXHTTasteViewController *grid = openGrid();
    ASSERT_TRUE(grid);
    tipGone();
    // Set after page 1 has arrived, so the failure strikes the request for page 2 alone.
    server().setFault(QStringLiteral("shop/product/products"), server::Fault{server::FaultKind::Html500});
    pullUp(grid);
    EXPECT_EQ(test::currentTipText(), kNetworkTip);
    EXPECT_EQ(shown(grid), 10);
    server().clearFaults();
    tipGone();
    pullUp(grid);
    // The page number must not move on after a failure. Otherwise the next pull would ask for 3,
    // and articles 11 to 20 would be missing from the grid.
    EXPECT_EQ(pageNumbersAsked(), (QStringList{"1", "2", "2"})) << "the failed page is asked again";
    EXPECT_EQ(shown(grid), 20);
}

TEST_F(GoodsGrid, APageOvertakenByAPullDownIsDropped) {
    JQXHTTasteViewController *grid = openGrid();
    ASSERT_TRUE(grid);
    server().setFault(QStringLiteral("shop/product/products"), server::Fault{server::FaultKind::Slow});
    // Started without pullUp, which would go on to wait for the very answer being held back.
    footer(grid)->beginLoadingMore();
    // The fault may be cleared only once the service holds page 2. Cleared sooner, the request
    // might be answered at once and nothing would be overtaken.
    ASSERT_TRUE(test::waitUntil([this] { return server().heldAnswerCount() == 1; }));
    server().clearFaults();
    pullDown(grid);
    EXPECT_EQ(shown(grid), 10);
    // The held page 2 would come now; it was given up when page 1 was asked again.
    advance(server::StandInServer::kSlowHoldMs);
    awaitAnswers();
    // Had the late page been accepted there would be 20 rows, and the page number would not match
    // what the user last asked for.
    EXPECT_EQ(shown(grid), 10);
    EXPECT_EQ(grid->viewModel()->pageNO(), 1);
    EXPECT_EQ(pageNumbersAsked(), (QStringList{"1", "2", "1"}));
}

TEST_F(GoodsGrid, BuyingAnArticleAsksForALoginFirst) {
    JQXHTTasteViewController *grid = openGrid();
    ASSERT_TRUE(grid);
    // Taken as a value, so it stays usable whatever happens to the grid's list during the login.
    // Index 3 is the article with id 4.
    const JQXHomeTownGoodsModel goods = grid->viewModel()->goodsArray().at(3);
    grid->jumpToPayOrderViewController(goods);
    settle();
    EXPECT_TRUE(tabs()->presentedViewController());
    EXPECT_EQ(tastePage<JQXHTTasteViewController>(), grid);
    tabs()->dismissViewController(false);
    settle();

    logInAs();
    grid->jumpToPayOrderViewController(goods);
    // Right after the call the grid is still on top; the pay page appears only when events are
    // processed, so checking for it here would be too early.
    EXPECT_EQ(tastePage<JQXHTTasteViewController>(), grid) << "opened after the current event";
    test::processEvents();
    settle();
    auto *pay = tastePage<JQXPayOrderViewController>();
    ASSERT_TRUE(pay);
    EXPECT_EQ(pay->viewModel()->payType(), JQXPayOrderViewModel::kSinglePurchase);
    EXPECT_EQ(pay->viewModel()->productID(), "4");
    EXPECT_EQ(pay->viewModel()->isOrderIDType(), 1);
    EXPECT_TRUE(pay->hidesBottomBarWhenPushed());
}

struct CellCase {
    const char *name;
    const char *article;
    // The selling price exactly as displayed, with its currency sign and two decimals.
    const char *pref;
    // Only part of the list price's text: the label holds markup for the strike-through, so the
    // test looks for this within it.
    const char *list;
    // A fraction from 0 to 1, whereas the article gives a percentage: 37.5 becomes 0.375.
    float progress;
    // Uses the full-width percent sign, unlike the detail header, and the comparison is exact.
    const char *percent;
    bool soldOut;
};

class GoodsCell : public GoodsGrid, public ::testing::WithParamInterface<CellCase> {};

TEST_P(GoodsCell, ShowsPricesFromCentsTheShareSoldAndTheSoldOutMark) {
    const CellCase &c = GetParam();
    // A list holding an article whose numbers cannot be read is refused as a whole, so
    // the cell is given the article itself.
    JQXHTTasteViewController *grid = openGrid();
    ASSERT_TRUE(grid);
    JQXTasteCollectionCell *cell = cellAt(grid, 0);
    ASSERT_TRUE(cell);
    // Overwrites the cell's loaded article and bypasses the list request, so the cell's own
    // handling of odd values is what gets tested.
    cell->setModel(JQXHomeTownGoodsModel::fromJson(QJsonDocument::fromJson(c.article).object()));
    EXPECT_EQ(cell->prefPriceLabel()->text(), QString::fromUtf8(c.pref));
    EXPECT_TRUE(cell->priceLabel()->attributedText().contains(QString::fromUtf8(c.list)));
    EXPECT_TRUE(cell->priceLabel()->attributedText().contains("line-through"));
    EXPECT_FLOAT_EQ(cell->proView()->progress(), c.progress);
    EXPECT_EQ(cell->percentLabel()->text(), QString::fromUtf8(c.percent));
    EXPECT_EQ(cell->upView()->isVisible(), c.soldOut);
}

// NoNumbers shows prices and progress falling back to zero while the share's text is displayed as
// received. An empty stock counts as sold out, but a missing one does not. The large price needs
// double precision: a float would hold 1234567.875 and lose the last digit.
INSTANTIATE_TEST_SUITE_P(
    Articles, GoodsCell,
    ::testing::Values(
        CellCase{"Plain",
                 R"({"id":1,"title":"a","pref_price":"9.9","price":"12","sale_percent":"37.5","surplus_num":"5"})",
                 "¥ 9.90", "¥12.00", 0.375f, "已售37.5％", false},
        CellCase{"LargeSoldOut",
                 R"({"id":1,"title":"a","pref_price":"1234567.89","price":20,"sale_percent":100,"surplus_num":"0"})",
                 "¥ 1234567.89", "¥20.00", 1.0f, "已售100％", true},
        CellCase{"NoNumbers",
                 R"({"id":1,"title":"a","pref_price":"abc","price":"","sale_percent":"多","surplus_num":""})", "¥ 0.00",
                 "¥0.00", 0.0f, "已售多％", true},
        CellCase{"StockUnknown", R"({"id":1,"title":"a","pref_price":"1","price":"2","sale_percent":"0"})", "¥ 1.00",
                 "¥2.00", 0.0f, "已售0％", false}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- answers whose numbers are mistyped ----

struct MistypedCase {
    // Names the test, so letters and digits only.
    const char *name;
    // One list element as JSON text; it need not be an object, as the last case shows.
    const char *article;
    // The selling price shown when the answer reads; null when it is refused.
    const char *pref;
};

class GoodsAnswer : public GoodsGrid, public ::testing::WithParamInterface<MistypedCase> {
protected:
    // Wraps the text in a successful answer's list. It may hold several elements separated by
    // commas, or something that is no article.
    static QByteArray listOf(const char *articles) {
        return QByteArray(R"({"code":10000,"resultCode":[)") + articles + "]}";
    }
};

TEST_P(GoodsAnswer, NumbersAsTextReadAndUnreadableNumbersKeepTheRowsShown) {
    const MistypedCase &c = GetParam();
    const QString products = QStringLiteral("product/products");
    // Two known rows come first, so that the second answer can be seen either to replace them or
    // to leave them alone.
    answerShopWith({{products, listOf(R"({"id":1,"pref_price":"1"},{"id":2,"pref_price":"2"})")}});
    JQXHTTasteViewController *grid = openGrid();
    ASSERT_TRUE(grid);
    ASSERT_EQ(shown(grid), 2);
    tipGone();
    // The new answer has to be in place before the pull, which asks for page 1 again.
    answerShopWith({{products, listOf(c.article)}});
    pullDown(grid);
    if (c.pref) {
        EXPECT_NE(test::currentTipText(), kNetworkTip);
        ASSERT_EQ(shown(grid), 1);
        JQXTasteCollectionCell *cell = cellAt(grid, 0);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->prefPriceLabel()->text(), QString::fromUtf8(c.pref));
    } else {
        EXPECT_EQ(test::currentTipText(), kNetworkTip);
        // The second row is checked since a replaced list would have at most one. value() yields
        // an empty article for a missing index, so a wrong result fails the comparison instead of
        // stopping the run.
        EXPECT_EQ(grid->viewModel()->goodsArray().value(1).productID, "2") << "the rows shown stay";
    }
}

// Text is read up to where its number ends: 12abc gives 12.00, and a leading space does no harm.
// Fields left out are accepted, as is a null stock, but a null price is not. An object or array in
// place of a number, or an element that is no object, refuses the answer.
INSTANTIATE_TEST_SUITE_P(
    Mistyped, GoodsAnswer,
    ::testing::Values(
        MistypedCase{"NumbersAsText",
                     R"({"id":5,"pref_price":" 12.50","price":"20","sale_percent":"37.5","surplus_num":"3"})",
                     "¥ 12.50"},
        MistypedCase{"NumbersLeftOut", R"({"id":5,"title":"a"})", "¥ 0.00"},
        MistypedCase{"StockUnknown", R"({"id":5,"pref_price":3,"surplus_num":null})", "¥ 3.00"},
        MistypedCase{"PriceAsObject", R"({"id":5,"pref_price":{"v":"12.50"},"price":"20"})", nullptr},
        MistypedCase{"PriceNull", R"({"id":5,"pref_price":null,"price":"20"})", nullptr},
        MistypedCase{"PriceWithTextAfter", R"({"id":5,"pref_price":"12abc","price":"20"})", "¥ 12.00"},
        MistypedCase{"ListPriceAsArray", R"({"id":5,"pref_price":"1","price":[20]})", nullptr},
        MistypedCase{"ShareSoldAsText", R"({"id":5,"pref_price":"1","sale_percent":"多"})", "¥ 1.00"},
        MistypedCase{"StockAsObject", R"({"id":5,"pref_price":"1","surplus_num":{}})", nullptr},
        MistypedCase{"ArticleNotAnObject", R"("5")", nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- the banner ----

class Banner : public GoodsGrid {
protected:
    // A fatal failure here keeps the test body from running, so the tests may use grid and header
    // without checking them again. The time is noted last, once the grid is up.
    void SetUp() override {
        GoodsGrid::SetUp();
        grid = openGrid();
        ASSERT_TRUE(grid);
        header = grid->headerView();
        ASSERT_TRUE(header);
        shownAt = clock().nowMs();
    }
    // To that many milliseconds after the grid came into view (and its timer started).
    void until(qint64 ms) { advance(shownAt + ms - clock().nowMs()); }
    // The offset in slide widths: whole numbers are slides at rest, and 2.5 is halfway from the
    // third to the next.
    qreal slide() const { return header->scrollView()->contentOffset().x() / header->scrollView()->width(); }
    int dot() const { return header->pageControl()->currentPage(); }
    // One step: its wait, then the slide's animation.
    void step() { advance(JQXHeaderCRView::kSlideMs + ui::ScrollView::kSettleMs); }
    // Sends the event directly, so its effect can be checked on the next line. On release no
    // button is held any more, which the event has to say for the drag to end properly.
    void drag(QEvent::Type type, qreal x) {
        ui::ScrollView *scroll = header->scrollView();
        const QPointF at(x, scroll->height() / 2.0);
        QMouseEvent e(type, at, at, scroll->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(scroll, &e);
    }

    JQXHTTasteViewController *grid = nullptr;
    // A QPointer turns null when the header is destroyed; the last test uses that to see it go.
    QPointer<JQXHeaderCRView> header;
    qint64 shownAt = 0;
};

TEST_F(Banner, StepsThroughTheSlidesOntoTheRepeatedFirstAndStandsOnDotZero) {
    const qint64 every = JQXHeaderCRView::kSlideMs;
    const qint64 slideMs = ui::ScrollView::kSettleMs;
    EXPECT_TRUE(header->isTimerRunning());
    EXPECT_EQ(dot(), 0);
    // One millisecond before the first step nothing may have moved; the next call goes past the
    // step and the whole of its animation.
    until(every - 1);
    EXPECT_EQ(slide(), 0);
    until(every + slideMs);
    EXPECT_EQ(slide(), 1);
    EXPECT_EQ(dot(), 1);
    // Steps fall on multiples of the wait counted from the start, and the animation's time does
    // not push the next one back.
    until(2 * every + slideMs);
    EXPECT_EQ(slide(), 2);
    EXPECT_EQ(dot(), 2);
    // The third step slides on towards the copy of the first slide...
    until(3 * every + slideMs / 2);
    // Caught mid-slide, the offset lies between 2 and 3 and the dot still shows the slide being
    // left.
    EXPECT_GT(slide(), 2);
    EXPECT_LT(slide(), 3);
    EXPECT_EQ(dot(), 2);
    // ...and, once there, stands on the first one.
    until(3 * every + slideMs);
    // Offset 3 shows the same picture as offset 0, so the jump back cannot be seen and the banner
    // seems to run on in one direction.
    EXPECT_EQ(slide(), 0);
    EXPECT_EQ(dot(), 0);
    until(4 * every + slideMs);
    EXPECT_EQ(dot(), 1);
}

TEST_F(Banner, ADragPausesItUntilTheFingerLetsGo) {
    drag(QEvent::MouseButtonPress, 200);
    drag(QEvent::MouseMove, 190);
    drag(QEvent::MouseMove, 180);
    EXPECT_FALSE(header->isTimerRunning());
    // Three full waits pass while the button is down. Any step taken meanwhile would show in the
    // offset checked after the release.
    advance(3 * JQXHeaderCRView::kSlideMs);
    drag(QEvent::MouseButtonRelease, 180);
    // Twenty pixels are too few to change the slide, so letting go brings it back to where it was;
    // that movement is given its time before the check.
    advance(ui::ScrollView::kSettleMs);
    EXPECT_EQ(slide(), 0) << "a short drag stays";
    EXPECT_TRUE(header->isTimerRunning());
    // The banner needs a full wait again after the pause and then steps once, not several times to
    // catch up.
    step();
    EXPECT_EQ(dot(), 1);
}

TEST_F(Banner, MovesOnlyWhileTheGridShowsAndStopsOnceItHasGone) {
    JQXTasteCollectionCell *cell = cellAt(grid, 0);
    ASSERT_TRUE(cell);
    // cellAt may have scrolled the grid; back at the top, the banner is in view when the detail
    // covers it.
    grid->collectionView()->setContentOffset(QPointF(0, 0));
    test::processEvents();
    grid->jumpToCommodityDetailViewController(ui::IndexPath{0, 0});
    settle();
    awaitAnswers();
    ASSERT_TRUE(header);
    EXPECT_FALSE(header->isTimerRunning()) << "covered by the detail";
    advance(2 * JQXHeaderCRView::kSlideMs);
    // Two waits pass behind the detail without moving the dot, which confirms that the timer has
    // really stopped.
    EXPECT_EQ(dot(), 0);

    tasteNav()->popViewController(false);
    settle();
    awaitAnswers();
    ASSERT_TRUE(header);
    // Popping the detail shows the grid again, and that must restart the timer.
    EXPECT_TRUE(header->isTimerRunning());

    tasteNav()->popViewController(false);
    settle();
    test::processEvents();
    // Popping the grid has to destroy the header as well. A timer that kept a strong hold on it
    // would leave the pointer set.
    EXPECT_FALSE(header) << "the timer keeps nothing alive";
    // The clock runs on past two more waits, so a callback left behind would fire here on a header
    // that no longer exists.
    advance(2 * JQXHeaderCRView::kSlideMs); // nothing left to fire
}

} // namespace
} // namespace goods_test
