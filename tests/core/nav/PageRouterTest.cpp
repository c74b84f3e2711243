/*
 * Checks that pages can be installed under an id, made with the caller's arguments and put on a
 * navigation stack. A page that cannot be made comes back as null, and one that has no stack to go
 * on is deleted. The login gate is tested through the same router. The router is shared by the
 * whole program, so each test's ids are removed afterwards.
 */
#include "core/nav/PageRouter.h"
#include "core/nav/Pages.h"
#include "core/ui/pages/LoginGate.h"
#include "platform/ui/NavigationController.h"

#include "../ui/ViewsFixture.h"

#include <gtest/gtest.h>

#include <QPointer>

#include <memory>

namespace {

// Ids of the tests' own, so the program's pages stay as the binary installed them.
constexpr nav::PageId<QString, int> kTitled{"test.titled"};
constexpr nav::PageId<> kPlain{"test.plain"};
// The login gate asks for its page under this id, so a factory installed here is the one it calls.
constexpr nav::PageId<const pages::LoginArgs &> kLoginLike{"account.login"};

class PageRouterTest : public test::ViewsTest {
protected:
    // Factories may capture locals of a finished test, so they must not stay installed. Not each
    // test installs all three ids, so removing an absent one has to be harmless.
    void TearDown() override {
        nav::PageRouter::shared().remove(kTitled);
        nav::PageRouter::shared().remove(kPlain);
        nav::PageRouter::shared().remove(kLoginLike);
        test::ViewsTest::TearDown();
    }
};

TEST_F(PageRouterTest, TheOwnersFactoryGetsTheCallersArguments) {
    nav::addPage(kTitled, [](const QString &title, int count) {
        auto *page = new ui::ViewController;
        page->setTitle(title + QString::number(count));
        return page;
    });
    // The caller owns the page that makePage returns until it is handed on.
    std::unique_ptr<ui::ViewController> page(nav::makePage(kTitled, QStringLiteral("老乡"), 3));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), QStringLiteral("老乡3"));
    EXPECT_TRUE(nav::PageRouter::shared().installed().contains(QStringLiteral("test.titled")));
}

TEST_F(PageRouterTest, APageNotInstalledIsNoneAndPushingItDoesNothing) {
    EXPECT_FALSE(nav::PageRouter::shared().has(kPlain));
    EXPECT_EQ(nav::makePage(kPlain), nullptr);
    auto *navigation = new ui::NavigationController(new ui::ViewController);
    root->presentViewController(navigation, false);
    test::processEvents();
    // makePage gives null here, and the push must leave the stack with its root page alone.
    nav::pushPage(navigation, nav::makePage(kPlain));
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}

TEST_F(PageRouterTest, APageWithoutAStackToGoOnIsDeleted) {
    QPointer<ui::ViewController> page = new ui::ViewController;
    // pushPage takes over the page even when it cannot show it; the QPointer turns null once the
    // page is deleted.
    nav::pushPage(nullptr, page);
    EXPECT_FALSE(page);
}

TEST_F(PageRouterTest, TheLoginGatePresentsTheInstalledLoginPageInItsOwnStack) {
    // Starts at -1, so a factory that never ran cannot be mistaken for a return type of 1.
    int asked = -1;
    QPointer<ui::ViewController> made;
    nav::addPage(kLoginLike, [&](const pages::LoginArgs &args) {
        asked = args.returnType;
        made = new ui::ViewController;
        return made.data();
    });
    presentLoginGate(root, 1);
    test::processEvents();
    EXPECT_EQ(asked, 1);
    auto *presented = qobject_cast<ui::NavigationController *>(root->presentedViewController());
    ASSERT_TRUE(presented);
    EXPECT_EQ(presented->topViewController(), made.data());
}

TEST_F(PageRouterTest, TheLoginGateWithoutTheAccountPagesPresentsNothing) {
    nav::PageRouter::shared().remove(kLoginLike);
    presentLoginGate(root);
    test::processEvents();
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

} // namespace
