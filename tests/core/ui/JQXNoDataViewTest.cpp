// The empty-list view of the order and customer lists.
#include "ViewsFixture.h"

#include "core/ui/views/JQXNoDataView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace test {
namespace {

// The view under test has one shared instance that holds the buy callback, while each call builds
// its own container in the host view.
class JQXNoDataViewTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        // The shared instance outlives each test, and the callbacks here capture local variables
        // by reference. Clearing it keeps a callback of an earlier test from being run after its
        // variables are gone.
        JQXNoDataView::defaultView().setBlock(nullptr);
    }

    ui::View *containerIn(QWidget *parent) {
        // Only direct children count, so a container inside a nested view is not taken for the
        // page's own. Children come in the order they were added, which makes the last one the
        // newest.
        const auto all = parent->findChildren<ui::View *>(QStringLiteral("noDataView"), Qt::FindDirectChildrenOnly);
        return all.isEmpty() ? nullptr : all.last();
    }
};

TEST_F(JQXNoDataViewTest, LaysOutPictureTextAndButtonBelowTheBar) {
    JQXNoDataView::getNoDataViewWithSuperView(page(), true, [] {});
    ui::View *container = containerIn(page());
    ASSERT_TRUE(container);
    // The container leaves the top 64 points to the bar and fills the rest of the page.
    EXPECT_EQ(container->geometry(), QRect(0, 64, page()->width(), page()->height() - 64));

    auto *label = find<ui::Label>(container, QStringLiteral("noDataLabel"));
    auto *image = find<ui::ImageView>(container, QStringLiteral("noDataImageView"));
    auto *button = find<ui::Button>(container, QStringLiteral("noDataBuyButton"));
    ASSERT_TRUE(label && image && button);
    EXPECT_EQ(label->text(), "你还没有任何相关订单哦");
    EXPECT_EQ(button->currentTitle(), "      立即购买       ");
    // The text sits 10 above the middle; the tolerance of 1 absorbs the rounding of halves to
    // whole pixels.
    EXPECT_NEAR(label->geometry().center().y(), container->height() / 2 - 10, 1);
    EXPECT_NEAR(label->geometry().center().x(), container->width() / 2, 1);
    EXPECT_EQ(image->size(), QSize(100, 100));
    // QRect::bottom() is y + height - 1, so 1 is added to get the true edge. The gaps are 50
    // between picture and text and 20 between text and button.
    EXPECT_EQ(image->geometry().bottom() + 1, label->y() - 50);
    EXPECT_EQ(button->y(), label->geometry().bottom() + 1 + 20);

    // It follows the host.
    page()->resize(page()->width(), page()->height() + 100);
    // The container is laid out again only once the resize has been processed.
    processEvents();
    EXPECT_EQ(container->height(), page()->height() - 64);
    EXPECT_NEAR(label->geometry().center().y(), container->height() / 2 - 10, 1);
}

TEST_F(JQXNoDataViewTest, ButtonRunsTheCallbackOfTheLatestCallThatGaveOne) {
    QStringList ran;
    JQXNoDataView::getNoDataViewWithSuperView(page(), true, [&] { ran << QStringLiteral("orders"); });
    // Kept from before the later calls, so that its button can be tapped again after them.
    ui::View *first = containerIn(page());
    ASSERT_TRUE(tap(find<ui::Button>(first, QStringLiteral("noDataBuyButton"))));

    // Neither a call without the button nor one with the button but no callback
    // replaces it.
    auto *other = new ui::View(page());
    other->setGeometry(page()->rect());
    JQXNoDataView::getNoDataViewWithSuperView(other, false, [&] { ran << QStringLiteral("ignored"); });
    // The flag decides whether there is a button; a callback given alongside false is not kept
    // either.
    EXPECT_FALSE(find<ui::Button>(containerIn(other), QStringLiteral("noDataBuyButton")));
    JQXNoDataView::getNoDataViewWithSuperView(other, true);
    // The other view covers the page and would take the tap meant for the first button.
    other->hide();
    ASSERT_TRUE(tap(find<ui::Button>(first, QStringLiteral("noDataBuyButton"))));

    // Any buy button goes to the shared instance: the newest callback answers.
    JQXNoDataView::getNoDataViewWithSuperView(page(), true, [&] { ran << QStringLiteral("customers"); });
    ASSERT_TRUE(tap(find<ui::Button>(containerIn(page()), QStringLiteral("noDataBuyButton"))));
    // The second "orders" shows that the two calls in between left the callback alone.
    EXPECT_EQ(ran, (QStringList{QStringLiteral("orders"), QStringLiteral("orders"), QStringLiteral("customers")}));
}

// A repeated call neither reuses nor removes the earlier container, so a page that asks twice has
// two of them stacked.
TEST_F(JQXNoDataViewTest, EachCallAddsAnotherContainer) {
    JQXNoDataView::getNoDataViewWithSuperView(page(), false);
    JQXNoDataView::getNoDataViewWithSuperView(page(), false);
    EXPECT_EQ(page()->findChildren<ui::View *>(QStringLiteral("noDataView"), Qt::FindDirectChildrenOnly).size(), 2);
}

} // namespace
} // namespace test
