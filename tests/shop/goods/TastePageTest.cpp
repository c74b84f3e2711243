// The taste web page on the real web engine, driven by the stand-in's goods page: its
// buttons reach "href", "playflow" and "toLogin"; calls with bad arguments, from a page
// off the service's hosts or after the page has left do nothing; a failed load retried
// brings the functions back.
#include "GoodsTest.h"

#include "account/JQXStartLoginViewController.h"
#include "core/ui/pages/NavigatonBarView.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Label.h"
#include "platform/web/WebView.h"
#include "shop/goods/JQXTasteDetailViewController.h"
#include "shop/groupbuy/JQXGroupPlayViewController.h"
#include "shop/orders/JQXPayOrderViewController.h"

#include <QHostAddress>
#include <QHttpServerResponse>
#include <QSignalSpy>

#include <optional>

namespace goods_test {
namespace {

using Page = JQXTasteDetailViewController;

// The upper limit for a single wait on the web engine, in milliseconds; a wait ends as soon as its
// condition holds.
constexpr int kTastePageWebLimitMs = 30000;

// One call from the page's script as the page reported it; acted is false when the call was
// refused or came too late.
struct Handled {
    QString function;
    bool acted = false;
};

class TastePage : public GoodsTest {
protected:
    void TearDown() override {
        m_other.reset();
        GoodsTest::TearDown();
    }

    QString goodsPage(int id) const { return shopHost() + QStringLiteral("taste/goods?id=%1").arg(id); }
    QString rulesPage() const { return shopHost() + QStringLiteral("taste/rules"); }

    // Pushes the page on that address and waits until its document has the title.
    Page *open(const QString &address, const QString &title = QStringLiteral("盐源丑苹果")) {
        auto *page = new Page;
        page->setDetailUrlString(address);
        page->setProductID(QStringLiteral("1"));
        push(page);
        // Connected once push() has settled, so handled holds the calls reported from here on.
        // With the page as context the connection ends when the page is destroyed.
        QObject::connect(page, &Page::scriptCallHandled, page, [this](const QString &function, bool acted) {
            handled.push_back({function, acted});
        });
        EXPECT_TRUE(page->webView());
        // EXPECT rather than ASSERT, because a function that returns a value can't use ASSERT. The
        // page is returned even when the title never came, with the failure on record.
        EXPECT_TRUE(
            test::waitUntil([&] { return page->webView() && page->webView()->title() == title; }, kTastePageWebLimitMs))
            << (page->webView() ? page->webView()->title().toStdString() : std::string());
        return page;
    }
    // The engine answers through a callback, so this runs the event loop until the value is there.
    // An empty optional means no answer in time, which differs from a script whose result is an
    // invalid QVariant.
    std::optional<QVariant> evaluate(Page *page, const QString &script) {
        std::optional<QVariant> result;
        page->webView()->runJavaScript(script, [&](const QVariant &value) { result = value; });
        if (!test::waitUntil([&] { return result.has_value(); }, kTastePageWebLimitMs))
            return std::nullopt;
        return result;
    }
    // Clicks an element of the goods page by its id.
    bool click(Page *page, const QString &id) {
        // True says that the script was answered, not that the click had an effect; awaitCalls()
        // shows that.
        return evaluate(page, QStringLiteral("document.getElementById('%1').click(); 1").arg(id)).has_value();
    }
    // Waits for the page to have handled that many calls.
    bool awaitCalls(std::size_t count) {
        // The count is the total since the test began, not the number of new calls: after a second
        // click wait for 2. Settling afterwards lets a pushed or presented page finish arriving.
        const bool done = test::waitUntil([&] { return handled.size() >= count; }, kTastePageWebLimitMs);
        settle();
        return done;
    }
    // The login page sits inside a navigation controller of its own, so both layers are checked.
    // With nothing presented the cast gives null and the answer is false.
    bool gateShown() const {
        auto *nav = qobject_cast<ui::NavigationController *>(tabs()->presentedViewController());
        return nav && qobject_cast<JQXStartLoginViewController *>(nav->topViewController());
    }
    // A web server of the test's own, off the service's hosts.
    QString otherOrigin(const QByteArray &html) {
        m_other = std::make_unique<QHttpServer>();
        // The handler keeps its own copy of the HTML, since it answers after this function has
        // returned.
        m_other->route(QStringLiteral("/page"), [html] { return QHttpServerResponse("text/html", html); });
        const quint16 port = m_other->listen(QHostAddress::LocalHost, 0);
        EXPECT_NE(port, 0);
        return QStringLiteral("http://127.0.0.1:%1/page").arg(port);
    }

    std::vector<Handled> handled;

private:
    std::unique_ptr<QHttpServer> m_other;
};

TEST_F(TastePage, ShowsTheGoodsPageUnderItsTitleWithTheThreeFunctions) {
    Page *page = open(goodsPage(1));
    EXPECT_EQ(page->navigationBarView()->titleLabel()->text(), "dezo");
    EXPECT_TRUE(page->navigationBarView()->titleLabel()->font().bold());
    // Joins three typeof results in one round trip; each must be "function", hence the word three
    // times over.
    EXPECT_EQ(evaluate(page, QStringLiteral("typeof href + typeof playflow + typeof toLogin")),
              QVariant(QStringLiteral("functionfunctionfunction")));
}

TEST_F(TastePage, ToLoginPresentsTheGate) {
    Page *page = open(goodsPage(1));
    // The script's result is not waited for; the reported call is the sign that it arrived.
    page->webView()->runJavaScript(QStringLiteral("toLogin()"));
    ASSERT_TRUE(awaitCalls(1));
    EXPECT_EQ(handled[0].function, "toLogin");
    EXPECT_TRUE(handled[0].acted);
    EXPECT_TRUE(gateShown());
}

TEST_F(TastePage, HrefBuysInAGroupOrAloneOnThePayOrderPage) {
    logInAs();
    Page *page = open(goodsPage(3), QStringLiteral("大凉山土豆"));
    ASSERT_TRUE(click(page, QStringLiteral("group")));
    ASSERT_TRUE(awaitCalls(1));
    auto *pay = tastePage<JQXPayOrderViewController>();
    ASSERT_TRUE(pay);
    EXPECT_EQ(pay->viewModel()->payType(), JQXPayOrderViewModel::kGroupPurchase);
    // open() gave the page product "1", so "3" shows that the id comes from the script call and
    // not from the page's own property.
    EXPECT_EQ(pay->viewModel()->productID(), "3");
    EXPECT_TRUE(pay->viewModel()->orderID().isEmpty());
    EXPECT_EQ(pay->viewModel()->isOrderIDType(), 1);
    EXPECT_TRUE(pay->navigationBarView()) << "the pay page has its back button";

    // Going back uncovers the same web page, still loaded, so the second button can be clicked
    // without opening it again.
    tasteNav()->popViewController(false);
    settle();
    ASSERT_TRUE(click(page, QStringLiteral("single")));
    ASSERT_TRUE(awaitCalls(2));
    pay = tastePage<JQXPayOrderViewController>();
    ASSERT_TRUE(pay);
    EXPECT_EQ(pay->viewModel()->payType(), JQXPayOrderViewModel::kSinglePurchase);
}

TEST_F(TastePage, HrefWithoutAUserAsksForALoginAndRemembersNothing) {
    Page *page = open(goodsPage(1));
    ASSERT_TRUE(click(page, QStringLiteral("single")));
    ASSERT_TRUE(awaitCalls(1));
    EXPECT_TRUE(gateShown());
    // The gate is presented over the tabs while the stack stays untouched: the taste page is still
    // on top and no pay page waits beneath.
    EXPECT_EQ(tastePage<Page>(), page);
}

TEST_F(TastePage, PlayflowOpensTheRulesPageWithoutALogin) {
    Page *page = open(goodsPage(1));
    ASSERT_TRUE(click(page, QStringLiteral("rules")));
    ASSERT_TRUE(awaitCalls(1));
    auto *rules = tastePage<JQXGroupPlayViewController>();
    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->urlString(), rulesPage());
    EXPECT_FALSE(gateShown());
    EXPECT_TRUE(test::waitUntil([&] { return rules->myWebView() && rules->myWebView()->title() == "玩法介绍"; },
                                kTastePageWebLimitMs));
}

// One script call with the outcome expected of it; payType also decides which half of the test's
// checks runs.
struct Call {
    const char *name;
    const char *script; // "RULES" stands for the rules page's address
    const char *function;
    int payType; // -1: nothing opens
};

class TastePageCalls : public TastePage, public ::testing::WithParamInterface<Call> {};

TEST_P(TastePageCalls, TakeOnlyWhatTheFunctionsAccept) {
    logInAs();
    Page *page = open(goodsPage(1));
    // Turns "shop/" in the rules address into "SHOP/", so the address stays on the service's host
    // but leaves the path the service lives under.
    const QString script = QString::fromUtf8(GetParam().script).replace("RULES", rulesPage().replace("shop/", "SHOP/"));
    // The added "; 1" gives the script a plain value to answer with, whatever the function itself
    // returns.
    ASSERT_TRUE(evaluate(page, script + QStringLiteral("; 1")));
    ASSERT_TRUE(awaitCalls(1));
    EXPECT_EQ(handled[0].function, GetParam().function);
    EXPECT_EQ(handled[0].acted, GetParam().payType >= 0);
    auto *pay = tastePage<JQXPayOrderViewController>();
    if (GetParam().payType < 0) {
        EXPECT_EQ(tastePage<Page>(), page);
        // A refused call must not fall back on the login gate either.
        EXPECT_FALSE(tabs()->presentedViewController());
    } else {
        ASSERT_TRUE(pay);
        EXPECT_EQ(pay->viewModel()->payType(), GetParam().payType);
    }
}

// The kind is read leniently, the id strictly. A kind counts by its leading number, so "02" and
// "2x" are both 2, while "x" yields none and is refused. An id with a letter or a blank is refused
// whole. The payment type is one less than the kind: 1 gives 0 and 2 gives 1.
INSTANTIATE_TEST_SUITE_P(
    Arguments, TastePageCalls,
    ::testing::Values(Call{"KindWithLeadingZero", "href('12', '02')", "href", 1},
                      Call{"KindWithTrailingText", "href('12', '2x')", "href", 1},
                      Call{"KindAsNumber", "href(12, 1)", "href", 0}, Call{"OtherKind", "href('12', '3')", "href", -1},
                      Call{"NoKind", "href('12')", "href", -1}, Call{"ZeroKind", "href('12', 'x')", "href", -1},
                      Call{"IdWithLetters", "href('12a', '1')", "href", -1},
                      Call{"IdWithBlank", "href(' 12', '1')", "href", -1}, Call{"EmptyId", "href('', '1')", "href", -1},
                      Call{"NoArguments", "href()", "href", -1},
                      Call{"RulesElsewhere", "playflow('http://example.org/rules')", "playflow", -1},
                      Call{"RulesAsScript", "playflow('javascript:alert(1)')", "playflow", -1},
                      Call{"RulesWithoutAddress", "playflow()", "playflow", -1},
                      Call{"RulesOutsideTheHostsPaths", "playflow('RULES')", "playflow", -1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TastePage, APageOffTheServicesHostsFindsNoFunctions) {
    // With a user logged in, a missing login can't be the reason that href does nothing.
    logInAs();
    // The page calls the functions while it loads; the try keeps the error for an unknown name
    // from ending up uncaught.
    const QString address = otherOrigin(
        "<html><head><title>elsewhere</title><script>try { href('1', '2'); toLogin(); } catch (e) {}</script>"
        "</head><body>x</body></html>");
    Page *page = open(address, QStringLiteral("elsewhere"));
    EXPECT_EQ(evaluate(page, QStringLiteral("typeof href + typeof playflow + typeof toLogin")),
              QVariant(QStringLiteral("undefinedundefinedundefined")));
    EXPECT_EQ(tastePage<Page>(), page);
    EXPECT_FALSE(tabs()->presentedViewController());
}

TEST_F(TastePage, ACallAfterThePageHasLeftDoesNothing) {
    Page *page = open(goodsPage(1));
    // A QPointer turns null when its object is destroyed, so it can be tested at the end, when
    // page itself may no longer be used.
    QPointer<Page> guard(page);
    page->webView()->runJavaScript(QStringLiteral("toLogin()"));
    // Leaving at once: the call arrives while the page slides away.
    tasteNav()->popViewController(true);
    ASSERT_TRUE(test::waitUntil([&] { return !handled.empty(); }, kTastePageWebLimitMs));
    // The record also shows that the page still existed when the call came, because the connection
    // that writes it ends with the page.
    EXPECT_FALSE(handled[0].acted);
    settle();
    EXPECT_FALSE(gateShown());
    test::processEvents();
    EXPECT_FALSE(guard) << "the page went with its pop";
}

TEST_F(TastePage, RetryAfterAFailedLoadBringsThePageAndItsFunctionsBack) {
    // Set before the push, so that the very first load fails. open() is no use here: it would wait
    // for a title that the failed load does not bring.
    server().setFault(QStringLiteral("shop/taste/goods"), server::Fault{server::FaultKind::Html500});
    auto *page = new Page;
    page->setDetailUrlString(goodsPage(1));
    push(page);
    ASSERT_TRUE(test::waitUntil([] { return test::currentAlert().has_value(); }, kTastePageWebLimitMs));
    EXPECT_EQ(test::currentAlert()->title, "提示");
    EXPECT_EQ(test::currentAlert()->message, "加载失败，点击确定重试");
    // Must come before the button is pressed, or the retry would run into the same fault.
    server().clearFaults();
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("确定")));
    ASSERT_TRUE(test::waitUntil([&] { return page->webView()->title() == "盐源丑苹果"; }, kTastePageWebLimitMs));
    // Functions present in the first document would not carry over; the retried load has to
    // provide them again.
    EXPECT_EQ(evaluate(page, QStringLiteral("typeof href + typeof playflow + typeof toLogin")),
              QVariant(QStringLiteral("functionfunctionfunction")));
}

// Needs no window or server, since isServicePage() judges the address alone.
TEST(TastePageHosts, OnlyAddressesUnderTheServicesHostsCount) {
    EXPECT_TRUE(Page::isServicePage(QUrl(platform::Settings::instance().shopHost() + "taste/goods?id=1")));
    EXPECT_TRUE(Page::isServicePage(QUrl(platform::Settings::instance().mainHost() + "x")));
    // The path resembles the service's own, but the host differs, so the path alone must not be
    // enough.
    EXPECT_FALSE(Page::isServicePage(QUrl(QStringLiteral("http://example.org/shop/taste/goods"))));
    EXPECT_FALSE(Page::isServicePage(QUrl(QStringLiteral("javascript:alert(1)"))));
    EXPECT_FALSE(Page::isServicePage(QUrl()));
}

} // namespace
} // namespace goods_test
