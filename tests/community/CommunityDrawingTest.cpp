// What the community pages draw, for the demo account, a new account and long values:
// a community and its introduction.
#include "../app/PageDrawing.h"

#include "UiTest.h"
#include "app/JQXTableBarController.h"
#include "community/JQXCommunityInfoCell.h"
#include "community/JQXCommunityInfoViewController.h"
#include "platform/ui/TableView.h"

using namespace drawing_test;

namespace {

class CommunityDrawingTest : public PageDrawingTest {};

TEST_P(CommunityDrawingTest, DrawsWithoutFaults) {
    expectDrawnWell();
}

bool introduction(PageDrawingTest &t) {
    JQXCommunityInfoViewController *community = t.openCommunity();
    if (!community)
        return false;
    community->communityIntroduce();
    t.settle();
    return t.answered();
}

INSTANTIATE_TEST_SUITE_P(Pages, CommunityDrawingTest,
                         ::testing::ValuesIn(forEveryAccount({
                             {"Community", [](PageDrawingTest &t) { return t.openCommunity() != nullptr; },
                              elidedNicknames()},
                             {"Introduction", introduction},
                         })),
                         rowName);

class CommunityNameTest : public PageDrawingTest {};

// A nickname longer than its room ends short of the more button, and so does the credit
// badge after it where one shows.
TEST_P(CommunityNameTest, ALongNameEndsBeforeTheBadge) {
    JQXCommunityInfoViewController *community = openCommunity();
    ASSERT_TRUE(community);
    // The long-named user's posts come further down.
    community->tableView()->setContentOffset(QPointF(0, 1e6));
    test::processEvents();
    const auto cells = window->findChildren<JQXCommunityInfoCell *>();
    int checked = 0;
    for (JQXCommunityInfoCell *cell : cells) {
        auto *name = cell->findChild<QWidget *>(QStringLiteral("nameLabel"));
        auto *badge = cell->findChild<QWidget *>(QStringLiteral("creditBadgeButton"));
        auto *more = cell->findChild<QWidget *>(QStringLiteral("moreButton"));
        if (!cell->isVisible() || !name || !badge || !more)
            continue;
        const QRect n(name->mapTo(cell, QPoint(0, 0)), name->size());
        const QRect m(more->mapTo(cell, QPoint(0, 0)), more->size());
        EXPECT_LT(n.right(), m.left()) << name->property("text").toString().toStdString();
        if (badge->isVisible()) {
            const QRect b(badge->mapTo(cell, QPoint(0, 0)), badge->size());
            EXPECT_LT(n.right(), b.left());
            EXPECT_LT(b.right(), m.left());
        }
        ++checked;
    }
    EXPECT_GT(checked, 0) << "no post listed";
}

INSTANTIATE_TEST_SUITE_P(Pages, CommunityNameTest,
                         ::testing::Values(DrawnRow{{"Community", {}}, DrawnAccount::LongValues}), rowName);

} // namespace
