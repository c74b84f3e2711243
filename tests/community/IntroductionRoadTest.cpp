// A community's introduction against the stand-in: folding, picture grids, the browser.
#include "CommunityUiTest.h"

#include "community/JQXCommunityIntroduceViewController.h"
#include "community/JQXInteoduceCell.h"
#include "core/ui/pages/PhotoBrowserViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace community_test {
namespace {

// Scales a design measure to the screen. The expected frames go through it, while the screen's
// width is used as it is.
qreal S(qreal design) {
    return ui::Screen::scaledY(design);
}

// Seed: 山城老乡会's items are a long text without pictures, a short one, a long one with
// 12 pictures and a text of exactly three lines with 4 pictures.
class IntroductionRoad : public CommunityUiTest {
protected:
    // The page is pushed over an empty root, and its community id is set before the push, because
    // the request that follows carries it.
    void SetUp() override {
        CommunityUiTest::SetUp();
        showRoot(new ui::ViewController);
        page = new JQXCommunityIntroduceViewController;
        page->setAid(QStringLiteral("1"));
        push(page);
    }
    // Gives null when the row is not an introduction cell; the tests use the result directly.
    // Fetch the cell again after a tap or after looking at another row, since the table may have
    // given the row a different cell.
    JQXInteoduceCell *item(int row) { return qobject_cast<JQXInteoduceCell *>(cellAt(page->tableView(), 0, row)); }
    // Counts the buttons not hidden, because a cell can hold more buttons than its item has
    // pictures.
    int shownPictures(JQXInteoduceCell *cell) {
        int n = 0;
        for (auto *p : cell->imageBtns())
            n += p->isHidden() ? 0 : 1;
        return n;
    }
    JQXCommunityIntroduceViewController *page = nullptr;
};

TEST_F(IntroductionRoad, LoadsOnceWithoutATokenAndTheIdAsText) {
    // The push in SetUp() has already loaded the page, so exactly one request is expected here.
    const auto asked = requestsTo(QStringLiteral("community/community/getcommunityintroduce"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(field(asked.first(), "communityId"), "1");
    EXPECT_EQ(field(asked.first(), "source"), "<absent>") << "a direct request adds nothing";
    EXPECT_EQ(page->introduceArr().size(), 4);
    EXPECT_EQ(page->title(), QStringLiteral("欢迎您"));
    EXPECT_EQ(item(0)->topic()->text(), QStringLiteral("社区简介"));
}

TEST_F(IntroductionRoad, FoldsTextsLongerThanThreeLines) {
    JQXInteoduceCell *longText = item(0);
    ASSERT_GT(longText->contentLines(), 3);
    EXPECT_FALSE(longText->button()->isHidden());
    EXPECT_EQ(longText->button()->currentTitle(), QStringLiteral("展开"));
    EXPECT_EQ(longText->contentLabel()->numberOfLines(), 3);
    EXPECT_TRUE(longText->imagesView()->isHidden());
    // Kept to compare with the open height, and again after the text is folded back.
    const qreal folded = page->tableView()->rectForRow(ui::IndexPath(0, 0)).height();

    JQXInteoduceCell *threeLines = item(3);
    EXPECT_EQ(threeLines->contentLines(), 3);
    EXPECT_TRUE(threeLines->button()->isHidden()) << "three lines show whole";
    EXPECT_EQ(threeLines->contentLabel()->numberOfLines(), 0);
    EXPECT_TRUE(item(1)->button()->isHidden());

    // Row 0 is fetched anew because rows 3 and 1 were looked at in between.
    longText = item(0);
    ASSERT_TRUE(test::tap(longText->button()));
    test::processEvents();
    longText = item(0);
    EXPECT_EQ(longText->button()->currentTitle(), QStringLiteral("收起"));
    // The open state is kept in the page's model, not just in the cell. That is why it outlives
    // the row's cell further down.
    EXPECT_TRUE(page->introduceArr().at(0).isOpen);
    // Zero lines means no limit, so the whole text shows.
    EXPECT_EQ(longText->contentLabel()->numberOfLines(), 0);
    EXPECT_GT(page->tableView()->rectForRow(ui::IndexPath(0, 0)).height(), folded);

    // The fold survives the row going away and coming back.
    cellAt(page->tableView(), 0, 3);
    EXPECT_EQ(item(0)->button()->currentTitle(), QStringLiteral("收起"));
    ASSERT_TRUE(test::tap(item(0)->button()));
    test::processEvents();
    EXPECT_EQ(page->tableView()->rectForRow(ui::IndexPath(0, 0)).height(), folded);
}

TEST_F(IntroductionRoad, PicturesThreeToARowTenAtMost) {
    // Three pictures and four gaps of S(10) fill the width: one gap at each edge and two between
    // the pictures.
    const qreal side = (ui::Screen::width() - S(40)) / 3;
    JQXInteoduceCell *four = item(3);
    EXPECT_EQ(shownPictures(four), 4);
    EXPECT_NEAR(four->imagesView()->height(), 2 * (side + S(10)), 1) << "two rows: three and one";
    // The fourth picture opens the second row: one gap from the left edge, one picture and one gap
    // down.
    EXPECT_EQ(four->imageBtns().at(3)->geometry().topLeft(), QPoint(int(S(10)), int(side + S(10))));

    JQXInteoduceCell *twelve = item(2);
    // Ten of the twelve pictures show, as 3 + 3 + 3 + 1, which makes the four rows of the next
    // check.
    EXPECT_EQ(shownPictures(twelve), 10);
    EXPECT_NEAR(twelve->imagesView()->height(), 4 * (side + S(10)), 1);
    // Row heights end at the pictures.
    EXPECT_NEAR(page->tableView()->rectForRow(ui::IndexPath(0, 2)).height(),
                twelve->imagesView()->geometry().bottom() + 1, 2);
}

TEST_F(IntroductionRoad, ThePhotoBrowserOpensAtTheTappedPicture) {
    JQXInteoduceCell *four = item(3);
    ASSERT_TRUE(test::tap(four->imageBtns().at(1)));
    settle();
    auto *browser = qobject_cast<PhotoBrowserViewController *>(tabs->presentedViewController());
    ASSERT_TRUE(browser);
    // Indexes count from 0, so the second picture opens at 1. The browser gets all 4 pictures of
    // the item, not just the tapped one.
    EXPECT_EQ(browser->currentPhotoIndex(), 1);
    EXPECT_EQ(browser->photoCount(), 4);
    EXPECT_EQ(page->imageArray().at(1), imageHost() + QStringLiteral("introduce/4_2.jpg"));
}

TEST_F(IntroductionRoad, AFailedRequestLeavesThePageEmptyWithoutAWord) {
    server().setFault(QStringLiteral("community/community/getcommunityintroduce"),
                      server::Fault{server::FaultKind::Html500});
    // The page from SetUp() has loaded before the fault is set, so a second page is needed to meet
    // the failure. It must end with no rows, no tip and no progress display.
    auto *again = new JQXCommunityIntroduceViewController;
    again->setAid(QStringLiteral("1"));
    push(again);
    EXPECT_TRUE(again->introduceArr().isEmpty());
    EXPECT_TRUE(test::currentTipText().isEmpty());
    EXPECT_FALSE(test::isHudShowing(again->view()));
}

} // namespace
} // namespace community_test
