// The goods pages as a user reaches them by tapping, from the tab bar to the picture
// browser, end to end over HTTP against the stand-in service.
#include "GoodsTest.h"

#include "core/ui/pages/PhotoBrowserViewController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TabBar.h"
#include "shop/goods/JQXHTTasteDetailHeaaderView.h"
#include "shop/goods/JQXHTTasteDetailViewController.h"
#include "shop/goods/JQXHTTasteViewController.h"
#include "shop/goods/JQXHometasteController.h"
#include "shop/goods/JQXTasteCollectionCell.h"

namespace goods_test {
namespace {

class GoodsFlow : public GoodsTest {};

TEST_F(GoodsFlow, TabBarRegionPictureGridCellDetailAndPictureBrowser) {
    logInAs();
    ASSERT_TRUE(test::tap(tabs()->tabBar()->itemView(JQXTableBarController::kHometasteTab)));
    settle();
    auto *root = tastePage<JQXHometasteController>();
    ASSERT_TRUE(root);
    EXPECT_FALSE(tabs()->presentedViewController());

    ASSERT_TRUE(test::tap(root->backController()->regionButton()));
    settle();
    awaitAnswers();
    auto *grid = tastePage<JQXHTTasteViewController>();
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->viewModel()->goodsArray().size(), 10);

    // The first article lies under the banner: scroll it into view, then tap it.
    grid->collectionView()->scrollToItem(ui::IndexPath{0, 0});
    test::processEvents();
    auto *cell = qobject_cast<JQXTasteCollectionCell *>(grid->collectionView()->cellForItem(ui::IndexPath{0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleLabel()->text(), "盐源丑苹果");
    ASSERT_TRUE(test::tap(cell));
    settle();
    auto *detail = tastePage<JQXHTTasteDetailViewController>();
    ASSERT_TRUE(detail);
    awaitAnswers();
    hudGone();
    JQXHTTasteDetailHeaaderView *header = detail->headerView();
    ASSERT_TRUE(header);
    ASSERT_EQ(header->pictureViews().size(), 3);

    ui::ImageView *second = header->pictureViews()[1];
    detail->tableView()->setContentOffset(QPointF(0, second->y()));
    test::processEvents();
    ASSERT_TRUE(test::tap(second));
    settle();
    auto *browser = qobject_cast<PhotoBrowserViewController *>(tabs()->presentedViewController());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->currentPhotoIndex(), 1);
}

} // namespace
} // namespace goods_test
