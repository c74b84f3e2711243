// The goods detail over real HTTP: the header with its pictures in order and its height
// following each picture, the browser on a picture's tap, refusals and failures that end
// the wait, the disabled bottom bar, the quantity sheet and adding to the cart.
#include "GoodsTest.h"

#include "core/Notifications.h"
#include "core/ui/pages/PhotoBrowserViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "shop/goods/JQXHTTasteDetailHeaaderView.h"
#include "shop/goods/JQXHTTasteDetailViewController.h"
#include "shop/goods/JQXShopCarViewController.h"
#include "shop/groupbuy/JQXMyGroupsDetailViewController.h"
#include "shop/orders/JQXPayOrderViewController.h"
#include "shop/orders/JQXSureOrderViewController.h"

namespace goods_test {
namespace {

using Detail = JQXHTTasteDetailViewController;
using Header = JQXHTTasteDetailHeaaderView;

// Opens a real detail page for one product id and checks what the answer makes of it: header,
// pictures, tips, pushed pages, requests sent. openDetail is the common way in; it returns once
// the answer and the pictures are settled, so tests can measure and tap at once. A test that needs
// its own answer installs it before opening the page, while a fault meant only for a later request
// is set afterwards. The derived fixtures add parameters or, for the cart, a logout counter. Pages
// that need a session are reached after logInAs, and requests are read back from the service's
// record.
class GoodsDetail : public GoodsTest {
protected:
    Detail *openDetail(const QString &productId) {
        auto *page = new Detail;
        // The view model carries the product id, so it is set before the push puts the page on
        // screen; the request is already awaited right after.
        page->setViewModel(new JQXTasteDetailViewModel(productId));
        push(page);
        awaitAnswers();
        // A refused or unreadable answer leaves the page without a header. The picture wait is
        // skipped then, and the page is still returned so that the test can look at its empty
        // state.
        if (page->headerView()) {
            const auto pictures = page->headerView()->pictureViews();
            // Heights follow the loaded pictures, so measuring earlier would catch them
            // mid-change. A failed picture also stops loading and ends the wait, and an empty list
            // satisfies none_of at once. EXPECT is used because a fatal assertion cannot stand in
            // a function that returns a value.
            EXPECT_TRUE(test::waitUntil([&] {
                return std::none_of(pictures.begin(), pictures.end(), [](ui::ImageView *v) { return v->isLoading(); });
            }));
        }
        hudGone();
        return page;
    }
};

TEST_F(GoodsDetail, ShowsTheArticleWithItsPicturesInOrderAndGrowsWithThem) {
    Detail *page = openDetail(QStringLiteral("1"));
    const auto asked = requestsTo(QStringLiteral("shop/product/detail"));
    // One opening asks exactly once; a second request here would mean the page loads twice.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(fieldOf(asked.first(), "productId"), "1");
    // Nobody has logged in in this test, so the token is empty. Other tests compare it with
    // token() after logInAs.
    EXPECT_EQ(fieldOf(asked.first(), "token"), "");
    EXPECT_FALSE(test::isHudShowing(page->view()));

    Header *header = page->headerView();
    ASSERT_TRUE(header);
    EXPECT_EQ(page->tableView()->tableHeaderView(), header);
    EXPECT_TRUE(page->tableView()->tableFooterView());
    EXPECT_EQ(header->titleLabel()->text(), "盐源丑苹果");
    EXPECT_EQ(header->postLabel()->text(), "快递：0.00");
    EXPECT_EQ(header->areaLabel()->text(), "四川凉山");
    EXPECT_FALSE(header->soldoutImageView()->isVisible());
    // The expected addresses are built from the configured host, joined to the relative path with
    // nothing in between, so the test holds for whatever host the run is set to.
    const QString host = platform::Settings::instance().imageHost();
    EXPECT_EQ(page->imagesArr(), (QStringList{host + "goods/1-1.png", host + "goods/1-2.png", host + "goods/1-3.png"}));

    // The seed's pictures are 360 × 240, 360 × 360 and 360 × 180: (320 − 20) / (w / h) high.
    const auto pictures = header->pictureViews();
    ASSERT_EQ(pictures.size(), 3);
    // With 300 to fill, 360 / 240 = 1.5 gives 200, 360 / 360 = 1 gives 300 and 360 / 180 = 2 gives
    // 150. Three different heights also show that no picture took a neighbour's proportions.
    EXPECT_EQ(pictures[0]->height(), 200);
    EXPECT_EQ(pictures[1]->height(), 300);
    EXPECT_EQ(pictures[2]->height(), 150);
    EXPECT_LT(pictures[0]->y(), pictures[1]->y());
    // QRect::bottom() is the last row inside the rectangle, so one is added to get the edge below
    // it. The header must end there, or the last picture would be cut off or followed by a gap.
    EXPECT_EQ(header->height(), pictures[2]->geometry().bottom() + 1);
    // The content is the header plus 50 for the footer and nothing else, so a header that grew
    // without the table being told would show up here as a wrong sum.
    EXPECT_EQ(page->tableView()->contentSize().height(), header->height() + 50) << "header and footer";
}

// Scrolled so the title would lie under the round back button, a white band keeps the
// title off it; over the picture the button floats free.
TEST_F(GoodsDetail, ScrolledTextDoesNotRunUnderTheBackButton) {
    Detail *page = openDetail(QStringLiteral("1"));
    Header *header = page->headerView();
    ASSERT_TRUE(header && page->topBand());
    // The title moves with the table while the button stays on the page, so their own geometries
    // are in different coordinates. Both are mapped to the page's view before they are compared.
    const auto onPage = [page](QWidget *w) { return QRect(w->mapTo(page->view(), QPoint(0, 0)), w->size()); };
    EXPECT_FALSE(page->topBand()->isVisible()) << "over the picture";

    // Brings the title's top level with the button's top: with a title at 340 and a button at 30,
    // an offset of 310 shows the title at 30.
    page->tableView()->setContentOffset(QPointF(0, header->titleLabel()->y() - page->backButton()->y()));
    test::processEvents();
    const QRect button = onPage(page->backButton());
    // Checks the premise first. If title and button did not overlap, a visible band would prove
    // nothing about keeping them apart.
    ASSERT_TRUE(onPage(header->titleLabel()).intersects(button)) << "the title lies under the button";
    EXPECT_TRUE(page->topBand()->isVisible());
    EXPECT_TRUE(onPage(page->topBand()).contains(button));
    // Qt paints later siblings over earlier ones, so the order must be table, band, button.
    // Another order would let the title show over the band or hide the button beneath it.
    EXPECT_LT(page->view()->children().indexOf(page->tableView()), page->view()->children().indexOf(page->topBand()));
    EXPECT_LT(page->view()->children().indexOf(page->topBand()), page->view()->children().indexOf(page->backButton()));

    // Scrolling back must take the band away again, which shows that it follows the offset and is
    // not merely switched on once.
    page->tableView()->setContentOffset(QPointF(0, 0));
    test::processEvents();
    EXPECT_FALSE(page->topBand()->isVisible());
}

TEST_F(GoodsDetail, APictureTapOpensTheBrowserAtItsIndex) {
    Detail *page = openDetail(QStringLiteral("1"));
    Header *header = page->headerView();
    ASSERT_TRUE(header);
    // The two pictures above are 200 and 300 high, so the third starts well down the header and is
    // scrolled to the top before it is tapped.
    page->tableView()->setContentOffset(QPointF(0, header->pictureViews()[2]->y()));
    test::processEvents();
    ASSERT_TRUE(test::tap(header->pictureViews()[2]));
    settle();
    auto *browser = qobject_cast<PhotoBrowserViewController *>(tabs()->presentedViewController());
    ASSERT_TRUE(browser);
    // The index counts from zero and matches the picture's place in the header, so the third
    // picture opens at 2.
    EXPECT_EQ(browser->currentPhotoIndex(), 2);
}

TEST_F(GoodsDetail, OnlyCodesThatNameAPictureOpenTheBrowser) {
    Detail *page = openDetail(QStringLiteral("1"));
    // The second picture's tag is 4, which puts three pictures at 3 to 5: 0 lies before the first
    // and 6 just past the last. The height code arrives through the same headerReported call and
    // must not be taken for a picture.
    for (int code : {0, 6, int(Header::kHeightChangedCode)})
        page->headerReported(code);
    // A presentation gets its time to happen before it is ruled out; checked straight after the
    // calls, a browser still on its way would go unnoticed.
    settle();
    EXPECT_FALSE(tabs()->presentedViewController());
}

// The header's price row and "立即抢购" are where buying starts: one piece, as the
// quantity sheet's first count, in buy-now mode.
TEST_F(GoodsDetail, TheHeadersBuyButtonOpensTheOrderForOnePiece) {
    Detail *page = openDetail(QStringLiteral("1"));
    Header *header = page->headerView();
    ASSERT_TRUE(header);
    EXPECT_EQ(header->nowPriceLabel()->text(), "￥39.90");
    EXPECT_EQ(header->nowNumLabel()->text(), "已售 40%");
    for (QWidget *shown :
         std::initializer_list<QWidget *>{header->nowPriceLabel(), header->noteLabel(), header->nowNumLabel(),
                                          header->totalNUmLabel(), header->progressView(), header->buyButton()}) {
        // isVisibleTo asks whether the widget is hidden within the header, whatever the state of
        // the header's own parents. The two comparisons below then place each widget strictly
        // between the postage label and the bottom view, without overlap.
        EXPECT_TRUE(shown->isVisibleTo(header)) << shown->objectName().toStdString();
        EXPECT_GT(shown->geometry().top(), header->postLabel()->geometry().bottom())
            << shown->objectName().toStdString();
        EXPECT_LT(shown->geometry().bottom(), header->bottomView()->geometry().top())
            << shown->objectName().toStdString();
    }
    // Leaves the button 100 below the table's top edge, so that the tap can land on it.
    page->tableView()->setContentOffset(QPointF(0, header->buyButton()->y() - 100));
    test::processEvents();
    ASSERT_TRUE(test::tap(header->buyButton()));
    settle();
    auto *order = tastePage<JQXSureOrderViewController>();
    ASSERT_TRUE(order);
    EXPECT_FALSE(order->isCarpush());
    EXPECT_EQ(order->num(), "1");
    ASSERT_EQ(order->tasteArray().size(), 1);
    EXPECT_EQ(order->tasteArray().first().product.aid, "1");
    // Lets whatever the order page asks for be answered before the test ends.
    awaitAnswers();
}

// The road from the goods to a group buy: the header's group row, a login first, then the
// group's order paid on the pay-order page, which opens the group.
TEST_F(GoodsDetail, TheGroupRowBuysInAGroupAndOpensIt) {
    Detail *page = openDetail(QStringLiteral("3")); // 大凉山土豆, two a group at 9.90
    Header *header = page->headerView();
    ASSERT_TRUE(header);
    // The label joins the group's size and the group price, both taken from the answer.
    EXPECT_EQ(header->groupPriceLabel()->text(), "2人团 ￥9.90");
    ASSERT_TRUE(header->groupBuyButton()->isVisibleTo(header));
    EXPECT_GT(header->groupBuyButton()->geometry().top(), header->buyButton()->geometry().bottom());
    EXPECT_LT(header->groupBuyButton()->geometry().bottom(), header->bottomView()->geometry().top());
    page->tableView()->setContentOffset(QPointF(0, header->groupBuyButton()->y() - 100));
    test::processEvents();

    ASSERT_TRUE(test::tap(header->groupBuyButton()));
    settle();
    // Without a session the tap leads to the login and pushes no pay page. Both are checked, since
    // a page pushed beneath the login would be hidden from view.
    EXPECT_TRUE(tabs()->presentedViewController()) << "the login gate";
    EXPECT_FALSE(tastePage<JQXPayOrderViewController>());
    tabs()->dismissViewController(false);
    settle();

    logInAs();
    // The row is tapped a second time after the login, on the same page and header; the test does
    // not count on the first tap being resumed.
    ASSERT_TRUE(test::tap(header->groupBuyButton()));
    settle();
    awaitAnswers();
    hudGone();
    auto *pay = tastePage<JQXPayOrderViewController>();
    ASSERT_TRUE(pay);
    EXPECT_EQ(pay->viewModel()->payType(), JQXPayOrderViewModel::kGroupPurchase);
    EXPECT_EQ(pay->viewModel()->productID(), "3");
    ASSERT_TRUE(test::tap(pay->payButton()));
    // Each round waits for the answers and then lets their handlers run, which may send the next
    // request. Three rounds leave room for requests that follow one another, where a single wait
    // could stop after the first.
    for (int i = 0; i < 3; ++i) {
        awaitAnswers();
        test::processEvents();
    }
    // The pay page leaves only after a delay, so the clock is moved on by that delay instead of
    // waiting for it in real time.
    advance(JQXPayOrderViewController::kLeaveAfterMs);
    settle();
    auto *group = tastePage<JQXMyGroupsDetailViewController>();
    ASSERT_TRUE(group);
    // The group opened must be the one named by the order's own answer, which ties the two pages
    // together.
    EXPECT_EQ(group->viewModel()->groupID(), pay->viewModel()->model_orderAdd().groupId);
    awaitAnswers();
    hudGone();
    ASSERT_EQ(group->dataArr().size(), 1);
    // Back skips the paid pay-order page: the goods again.
    group->leftButtonClick();
    settle();
    // Comparing the pointer shows that back uncovers the very page the purchase started from, not
    // a new one for the same goods.
    EXPECT_EQ(tastePage<Detail>(), page);
}

TEST_F(GoodsDetail, GoodsSoldInNoGroupOfferNone) {
    // The goods are in stock and have the status of goods on sale, so the group size of 0 is what
    // takes the row away. The answer is installed before the page opens.
    answerShopWith(
        {{"product/detail", R"({"code":10000,"message":"","resultCode":{"product":{"id":"9",)"
                            R"("title":"x","group_num":"0","surplus_num":"5","status":"2"},"picList":[]}})"}});
    Detail *page = openDetail(QStringLiteral("9"));
    ASSERT_TRUE(page->headerView());
    EXPECT_FALSE(page->headerView()->groupBuyButton()->isVisibleTo(page->headerView()));
    EXPECT_FALSE(page->headerView()->groupPriceLabel()->isVisibleTo(page->headerView()));
}

TEST_F(GoodsDetail, ARefusalShowsItsMessageAndLeavesThePageEmpty) {
    // The service knows no product 999 and answers with a refusal. Its own message is shown, not
    // the general network tip, and neither header nor footer is built.
    Detail *page = openDetail(QStringLiteral("999"));
    EXPECT_EQ(test::currentTipText(), "商品不存在");
    EXPECT_FALSE(page->tableView()->tableHeaderView());
    EXPECT_FALSE(page->tableView()->tableFooterView());
    EXPECT_FALSE(test::isHudShowing(page->view()));
}

struct WaitCase {
    // Becomes the last part of the test's name, so it has to be unique in its list and made of
    // letters and digits only.
    const char *name;
    const char *body; // null: no answer at all (a 404)
};

// WithParamInterface adds only the parameter; the fixture already descends from the test class,
// and TestWithParam would bring in a second copy of it.
class DetailWait : public GoodsDetail, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(DetailWait, EndsWithTheNetworkTip) {
    // The answer has to be in place before openDetail, which waits for the request's end. An empty
    // list leaves the detail path without an answer, which stands for the failed transport.
    if (GetParam().body)
        answerShopWith({{QStringLiteral("product/detail"), GetParam().body}});
    else
        answerShopWith({});
    Detail *page = openDetail(QStringLiteral("1"));
    EXPECT_FALSE(test::isHudShowing(page->view()));
    EXPECT_EQ(test::currentTipText(), kNetworkTip);
    EXPECT_FALSE(page->tableView()->tableHeaderView());
}

// The last two bodies are valid JSON but no object at the top. Even with the success code 10000
// inside the array, they must end like a failed transport: no spinner, the network tip and no
// header.
INSTANTIATE_TEST_SUITE_P(Answers, DetailWait,
                         ::testing::Values(WaitCase{"TransportFailure", nullptr},
                                           WaitCase{"AnArray", R"([{"code":10000}])"}, WaitCase{"ABareValue", "10000"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(GoodsDetail, WithoutAnIdNothingIsAsked) {
    // Built by hand because openDetail always passes an id. Waiting before the check gives a
    // request sent by mistake time to be recorded.
    auto *page = new Detail;
    page->setViewModel(new JQXTasteDetailViewModel);
    push(page);
    awaitAnswers();
    EXPECT_TRUE(requestsTo(QStringLiteral("shop/product/detail")).isEmpty());
    EXPECT_FALSE(test::isHudShowing(page->view()));
}

struct GoodsDetailSoldOutCase {
    const char *name;
    // A whole product object as JSON text, which the test sets into the answer's frame.
    const char *product;
    // Whether the sold-out picture is expected to show.
    bool mark;
};

class DetailSoldOut : public GoodsDetail, public ::testing::WithParamInterface<GoodsDetailSoldOutCase> {};

TEST_P(DetailSoldOut, MarksGoodsWithoutStockOrNotOnSale) {
    // The first piece opens the answer and its resultCode, and the final two braces close them
    // around the product. It is a QByteArray so that + joins text; two plain character pointers
    // cannot be added. No picList is sent, which must read as no pictures.
    answerShopWith({{QStringLiteral("product/detail"),
                     QByteArray(R"({"code":10000,"resultCode":{"product":)") + GetParam().product + "}}"}});
    Detail *page = openDetail(QStringLiteral("7"));
    ASSERT_TRUE(page->headerView());
    EXPECT_EQ(page->headerView()->soldoutImageView()->isVisible(), GetParam().mark);
    EXPECT_TRUE(page->headerView()->pictureViews().isEmpty());
    // One past the label's last row, then a gap of 10 and the scaled hairline, rounded up to whole
    // pixels. With the label's bottom at 399 and a scale of 1 that is 400 + 10 + 0.5, so 411.
    EXPECT_EQ(page->headerView()->height(),
              qCeil(page->headerView()->findChild<ui::Label *>("detailHeadingLabel")->geometry().bottom() + 1 + 10 +
                    ui::Screen::scaledY(0.5)))
        << "without pictures the header ends at the hairline";
}

// Only stock above zero together with status 2 goes unmarked. EmptyStock, OffSale and NoState each
// spoil one of the two conditions while the other holds; an empty stock counts as none, and a
// missing status as not on sale.
INSTANTIATE_TEST_SUITE_P(
    Stock, DetailSoldOut,
    ::testing::Values(GoodsDetailSoldOutCase{"OnSale", R"({"id":7,"surplus_num":"5","status":"2"})", false},
                      GoodsDetailSoldOutCase{"NoneLeft", R"({"id":7,"surplus_num":"0","status":"1"})", true},
                      GoodsDetailSoldOutCase{"EmptyStock", R"({"id":7,"surplus_num":"","status":"2"})", true},
                      GoodsDetailSoldOutCase{"OffSale", R"({"id":7,"surplus_num":"5","status":"1"})", true},
                      GoodsDetailSoldOutCase{"NoState", R"({"id":7,"surplus_num":"5"})", true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(GoodsDetail, APictureTakesItsOwnProportionsOrThePlaceholdersWhenItFails) {
    // The first file exists and is 360 × 180, so it gets 150. The second cannot be loaded, so its
    // height comes from the placeholder: 300 / (300 / 200) = 200.
    answerShopWith({{QStringLiteral("product/detail"),
                     R"({"code":10000,"resultCode":{"product":{"id":7,"status":"2"},"picList":[
                        {"id":1,"pic":"goods/1-3.png","description":"宽"},{"id":2,"pic":"missing.gif","description":"无"}]}})"}});
    Detail *page = openDetail(QStringLiteral("7"));
    ASSERT_TRUE(page->headerView());
    const auto pictures = page->headerView()->pictureViews();
    ASSERT_EQ(pictures.size(), 2);
    EXPECT_EQ(pictures[0]->height(), 150);
    // The placeholder is 300 × 200.
    EXPECT_EQ(pictures[1]->height(), 200);
    // The tag goes by position and not by loading: the second picture keeps 4 although its file is
    // missing.
    EXPECT_EQ(pictures[1]->property("tag").toInt(), 4);
}

// setDelegate accepts a QObject, so the listener is both that and the delegate interface; a
// QObject without the interface is the other case the test tries.
class ShareListener : public QObject, public JQXHTTasteDetailHeaaderViewDelegate {
public:
    void shoutFriendsplay(JQXHTTasteDetailHeaaderView *header) override { shared << header; }
    // Collects the sender of each call, so one comparison checks both how often the listener was
    // reached and by which header.
    QList<JQXHTTasteDetailHeaaderView *> shared;
};

TEST_F(GoodsDetail, TheHeadersShareReachesOnlyADelegateThatListens) {
    Detail *page = openDetail(QStringLiteral("1"));
    Header *header = page->headerView();
    ASSERT_TRUE(header);
    header->shareBtnclick(); // no delegate
    // Accepted as a delegate but without the share method: the click must pass over it without a
    // call.
    QObject plain;
    header->setDelegate(&plain);
    header->shareBtnclick();
    {
        // The inner scope destroys the listener while the header still has it as its delegate. The
        // click after the scope shows that the header notices this and does not call into a dead
        // object.
        ShareListener listener;
        header->setDelegate(&listener);
        header->shareBtnclick();
        EXPECT_EQ(listener.shared, QList<Header *>{header});
    }
    header->shareBtnclick(); // the listener has gone
    EXPECT_FALSE(tabs()->presentedViewController()) << "the page does not share";
}

// ---- the bottom bar and the quantity sheet ----

TEST_F(GoodsDetail, TheFourBottomButtonsAreDrawnButDisabled) {
    Detail *page = openDetail(QStringLiteral("1"));
    for (int tag : {Detail::kServiceTag, Detail::kCartTag, Detail::kAddTag, Detail::kBuyTag}) {
        // Fatal, because the next two checks use the button. The streamed tag tells which of the
        // four is concerned.
        ASSERT_TRUE(page->bottomButton(tag)) << tag;
        EXPECT_FALSE(page->bottomButton(tag)->isEnabled()) << tag;
        EXPECT_TRUE(page->bottomButton(tag)->isVisible()) << tag;
    }
    EXPECT_EQ(page->bottomButton(Detail::kAddTag)->title(), "加入购物车");
    EXPECT_EQ(page->bottomButton(Detail::kBuyTag)->title(), "立即购买");
    EXPECT_TRUE(test::findByText(page->bottomView(), QStringLiteral("客服")));
    EXPECT_TRUE(test::findByText(page->bottomView(), QStringLiteral("购物车")));
}

TEST_F(GoodsDetail, TheSheetCountsFromOneNeverBelowItAndConfirmsIntoTheOrder) {
    Detail *page = openDetail(QStringLiteral("1"));
    // The handler is called directly, since the bar's button is disabled and would not react to a
    // tap.
    page->bottomViewBtnClick(Detail::kBuyTag);
    test::processEvents();
    // The sheet takes the bar's place: bottomView is gone for as long as shopCarview exists, and
    // closing the sheet brings it back.
    EXPECT_FALSE(page->bottomView());
    ASSERT_TRUE(page->shopCarview());
    ASSERT_TRUE(page->tourillView());
    EXPECT_TRUE(test::findByText(page->shopCarview(), QStringLiteral("￥39.90")));
    EXPECT_TRUE(test::findByText(page->shopCarview(), QStringLiteral("已售 40%")));
    EXPECT_FLOAT_EQ(page->shopCarview()->findChild<ui::ProgressView *>()->progress(), 0.4f);
    EXPECT_EQ(page->counts()->text(), "1");

    auto *minus = test::find<ui::Button>(page->shopCarview(), QStringLiteral("minusButton"));
    auto *plus = test::find<ui::Button>(page->shopCarview(), QStringLiteral("plusButton"));
    ASSERT_TRUE(test::tap(minus));
    EXPECT_EQ(page->counts()->text(), "1") << "no order of nothing";
    // Actions are sent straight to the button to spare 150 simulated taps. Counting from 1 that
    // ends at 151, so no limit of 100 or so stands in the way.
    for (int i = 0; i < 150; ++i)
        plus->sendActions(ui::Control::Event::TouchUpInside);
    EXPECT_EQ(page->counts()->text(), "151");
    ASSERT_TRUE(test::tap(minus));
    EXPECT_EQ(page->counts()->text(), "150");

    ASSERT_TRUE(test::tap(test::find<ui::Button>(page->shopCarview(), QStringLiteral("confirmButton"))));
    settle();
    auto *order = tastePage<JQXSureOrderViewController>();
    ASSERT_TRUE(order);
    EXPECT_FALSE(order->isCarpush());
    EXPECT_EQ(order->num(), "150");
    ASSERT_EQ(order->tasteArray().size(), 1);
    EXPECT_EQ(order->tasteArray().first().product.aid, "1");
    // The order is handed the complete detail answer with all three pictures, not just the
    // product.
    EXPECT_EQ(order->tasteArray().first().PicList.size(), 3) << "the whole answer travels on";

    tasteNav()->popViewController(false);
    settle();
    ASSERT_TRUE(page->shopCarview()) << "the sheet waits under the order page";
    ASSERT_TRUE(test::tap(test::find<ui::Button>(page->shopCarview(), QStringLiteral("closeSheetButton"))));
    test::processEvents();
    EXPECT_FALSE(page->shopCarview());
    ASSERT_TRUE(page->bottomView());
    // The bar that returns after closing is disabled again, just like the first one.
    EXPECT_FALSE(page->bottomButton(Detail::kBuyTag)->isEnabled());
    page->shopCarBtnclick();
    // Opening the sheet anew starts at 1; the 150 chosen before is not carried over.
    EXPECT_EQ(page->counts()->text(), "1");
}

TEST_F(GoodsDetail, TheCartButtonOpensTheCartWithTheArticle) {
    logInAs();
    Detail *page = openDetail(QStringLiteral("3"));
    page->bottomViewBtnClick(Detail::kCartTag);
    settle();
    auto *cart = tastePage<JQXShopCarViewController>();
    ASSERT_TRUE(cart);
    // The cart page receives the article of the page it was opened from.
    EXPECT_EQ(cart->datamodel().product.aid, "3");
    awaitAnswers();
}

// ---- add to cart ----

class AddToCart : public GoodsDetail {
protected:
    // The base goes first so that its environment stands before the observer is added. The
    // observer captures this and only counts.
    void SetUp() override {
        GoodsDetail::SetUp();
        logouts = platform::NotificationCenter::defaultCenter().addObserver(
            notifications::kLogout, [this](const platform::Notification &) { ++logoutCount; });
    }
    // The observer points at this fixture, so it is removed before anything is torn down; a later
    // logout notice would otherwise reach a fixture on its way out.
    void TearDown() override {
        logouts.dispose();
        GoodsDetail::TearDown();
    }
    // Clears any tip left from opening the page first, so the text returned can only come from
    // this attempt.
    QString add(Detail *page) {
        tipGone();
        page->addshopCar();
        awaitAnswers();
        return test::currentTipText();
    }
    rx::Disposable logouts;
    int logoutCount = 0;
};

TEST_F(AddToCart, SendsThePagesOwnParametersAndSaysSoOnSuccess) {
    logInAs();
    // The page has to be loaded before adding, because name, price and picture are taken from the
    // article it shows.
    Detail *page = openDetail(QStringLiteral("4"));
    EXPECT_EQ(add(page), Detail::kAddedTip);
    const auto sent = requestsTo(QStringLiteral("shop/cart/add"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().method, "POST");
    EXPECT_TRUE(sent.first().query.isEmpty()) << "form-encoded";
    EXPECT_EQ(fieldOf(sent.first(), "productId"), "4");
    EXPECT_EQ(fieldOf(sent.first(), "num"), "1");
    EXPECT_EQ(fieldOf(sent.first(), "price"), "32.90");
    EXPECT_EQ(fieldOf(sent.first(), "name"), "雷波脐橙");
    // The picture travels as the relative path from the answer, without the image host in front.
    EXPECT_EQ(fieldOf(sent.first(), "pic"), "goods/4.png");
    // Lower case here, whereas the grid's list request sends IOS; the comparison is exact.
    EXPECT_EQ(fieldOf(sent.first(), "source"), "ios");
    EXPECT_EQ(fieldOf(sent.first(), "token"), token());
    // Together with the seven fields checked above this rules out any extra one.
    EXPECT_EQ(sent.first().form.size(), 7);
}

TEST_F(AddToCart, ARefusalShowsTheServicesReason) {
    logInAs();
    Detail *page = openDetail(QStringLiteral("9"));
    EXPECT_EQ(add(page), "商品已下架");
    // The second page is pushed on top of the first. Two different refusals show that the text
    // comes from the answer and is not one fixed message.
    Detail *soldOut = openDetail(QStringLiteral("5"));
    EXPECT_EQ(add(soldOut), "商品已售罄");
}

TEST_F(AddToCart, WithoutASessionTheRefusalIsShownAndNobodyIsLoggedOut) {
    Detail *page = openDetail(QStringLiteral("4"));
    const QString tip = add(page);
    // The wording is left open: there must be a tip, and not the one for success. The counter then
    // shows that a refusal for lack of a session sends no logout notice.
    EXPECT_NE(tip, Detail::kAddedTip);
    EXPECT_FALSE(tip.isEmpty());
    EXPECT_EQ(logoutCount, 0);
}

TEST_F(AddToCart, AFailureSaysItFailed) {
    logInAs();
    Detail *page = openDetail(QStringLiteral("4"));
    // Set after the page has loaded, so only the cart request fails and the article is there to be
    // added.
    server().setFault(QStringLiteral("shop/cart/add"), server::Fault{server::FaultKind::Html500});
    EXPECT_EQ(add(page), Detail::kAddFailedTip);
}

TEST_F(AddToCart, JsonAsPlainTextIsReadAsJson) {
    logInAs();
    Detail *page = openDetail(QStringLiteral("4"));
    // The body stays valid JSON and only its declared type changes; success must depend on the
    // content.
    server().setFault(QStringLiteral("shop/cart/add"), server::Fault{server::FaultKind::JsonAsTextPlain});
    EXPECT_EQ(add(page), Detail::kAddedTip);
}

TEST_F(AddToCart, BeforeTheArticleHasArrivedNothingIsSent) {
    // The detail gets no answer, so there is no article to take parameters from. The user still
    // sees the failure tip, while the cart request is never made.
    answerShopWith({});
    Detail *page = openDetail(QStringLiteral("4"));
    EXPECT_EQ(add(page), Detail::kAddFailedTip);
    EXPECT_TRUE(requestsTo(QStringLiteral("shop/cart/add")).isEmpty());
}

} // namespace
} // namespace goods_test
