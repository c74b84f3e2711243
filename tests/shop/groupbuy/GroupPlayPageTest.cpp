// The rules page "玩法介绍": a failed load asks to try again or to leave, and only web
// addresses are opened.
#include "../goods/GoodsTest.h"

#include "platform/web/WebView.h"
#include "shop/groupbuy/JQXGroupPlayViewController.h"

namespace goods_test {
namespace {

// Opens the rules page in a real web view and checks what follows a failed load, a refused address
// and a script that tries to leave the web. A server fault is set before the page opens, and the
// test then waits for the alert or for the document's title. This limit is an upper bound in
// milliseconds: a wait ends as soon as its condition holds.
constexpr int kGroupPlayPageWebLimitMs = 30000;

class GroupPlayPage : public GoodsTest {
protected:
    // The address is set before the push, so the page already has it when it comes on screen.
    JQXGroupPlayViewController *open(const QString &address) {
        auto *page = new JQXGroupPlayViewController;
        page->setUrlString(address);
        push(page);
        return page;
    }
    // The path is appended as it stands, so shopHost() has to end in a slash.
    QString rulesPage() const { return shopHost() + QStringLiteral("taste/rules"); }
    bool alertShows() {
        return test::waitUntil([] { return test::currentAlert().has_value(); }, kGroupPlayPageWebLimitMs);
    }
};

TEST_F(GroupPlayPage, AFailedLoadOffersARetryThatLoadsTheSameAddress) {
    server().setFault(QStringLiteral("shop/taste/rules"), server::Fault{server::FaultKind::Html500});
    JQXGroupPlayViewController *page = open(rulesPage());
    ASSERT_TRUE(alertShows());
    EXPECT_EQ(test::currentAlert()->title, "提示");
    EXPECT_EQ(test::currentAlert()->message, "加载失败，点击确定重试");
    EXPECT_EQ(test::currentAlert()->buttons, (QStringList{"取消", "确定"}));
    // The fault must be lifted before the button is pressed, because the retry would otherwise
    // meet the same error.
    server().clearFaults();
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("确定")));
    EXPECT_TRUE(test::waitUntil([&] { return page->webView()->title() == "玩法介绍"; }, kGroupPlayPageWebLimitMs));
    EXPECT_EQ(page->navigationBarView()->titleLabel()->text(), "玩法介绍");
}

TEST_F(GroupPlayPage, CancelGoesBack) {
    // Gives the rules page something to go back to: after 取消 the stack holds one page.
    showTasteTab();
    server().setFault(QStringLiteral("shop/taste/rules"), server::Fault{server::FaultKind::Html500});
    open(rulesPage());
    ASSERT_TRUE(alertShows());
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("取消")));
    settle();
    EXPECT_EQ(tasteNav()->viewControllers().size(), 1);
}

TEST_F(GroupPlayPage, OnlyWebAddressesAreOpened) {
    EXPECT_TRUE(JQXGroupPlayViewController::isWebAddress(QUrl(rulesPage())));
    EXPECT_TRUE(JQXGroupPlayViewController::isWebAddress(QUrl("https://example.org/rules")));
    EXPECT_FALSE(JQXGroupPlayViewController::isWebAddress(QUrl("file:///etc/passwd")));
    EXPECT_FALSE(JQXGroupPlayViewController::isWebAddress(QUrl("javascript:alert(1)")));
    EXPECT_FALSE(JQXGroupPlayViewController::isWebAddress(QUrl("yunduoli://pay")));
    EXPECT_FALSE(JQXGroupPlayViewController::isWebAddress(QUrl()));
    JQXGroupPlayViewController *page = open(QStringLiteral("file:///etc/passwd"));
    test::processEvents();
    // A refused address is not treated as a failed load: the web view stays empty and no alert
    // offers a retry.
    EXPECT_TRUE(page->webView()->url().isEmpty());
    EXPECT_FALSE(test::currentAlert());
}

TEST_F(GroupPlayPage, ALinkAwayFromTheWebIsTurnedAwayWithoutAnAlert) {
    JQXGroupPlayViewController *page = open(rulesPage());
    // The script needs a loaded document to run in, so the title is awaited first.
    ASSERT_TRUE(test::waitUntil([&] { return page->webView()->title() == "玩法介绍"; }, kGroupPlayPageWebLimitMs));
    page->webView()->runJavaScript(QStringLiteral("location.href = 'file:///etc/passwd'"));
    // Two round trips through the page: the navigation has been decided by then.
    for (int i = 0; i < 2; ++i) {
        bool done = false;
        page->webView()->runJavaScript(QStringLiteral("document.title"), [&](const QVariant &) { done = true; });
        ASSERT_TRUE(test::waitUntil([&] { return done; }, kGroupPlayPageWebLimitMs));
    }
    EXPECT_FALSE(test::currentAlert());
    // The refused jump must leave the web view on a web address, not on the file or on nothing.
    EXPECT_TRUE(JQXGroupPlayViewController::isWebAddress(page->webView()->url()));
}

} // namespace
} // namespace goods_test
