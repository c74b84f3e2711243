// What the community pages draw, for the demo account, a new account and long values:
// a community, its pop-up menu, sheets and "添加老乡", its introduction, the list of
// all communities and a banner's page.
#include "../app/PageDrawing.h"

#include "UiTest.h"
#include "app/JQXTableBarController.h"
#include "community/JQXCommunityInfoCell.h"
#include "community/JQXCommunityInfoViewController.h"
#include "community/JQXHomeFeelHappyViewController.h"
#include "community/JQXHomeFeelingViewController.h"
#include "platform/ui/TableView.h"

using namespace drawing_test;

namespace {

class CommunityDrawingTest : public PageDrawingTest {};

TEST_P(CommunityDrawingTest, DrawsWithoutFaults) {
    expectDrawnWell();
}

// The seed's first community with what its control opens.
bool fromCommunity(PageDrawingTest &t, void (*act)(JQXCommunityInfoViewController *)) {
    return t.actOn(t.openCommunity(), act);
}

// The first tab's communities page, answered.
JQXHomeFeelingViewController *home(PageDrawingTest &t) {
    if (!t.showTab(JQXTableBarController::kRezTab))
        return nullptr;
    auto *tab = t.pageOn<JQXHomeFeelHappyViewController>(JQXTableBarController::kRezTab);
    return tab ? tab->homefeel() : nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Pages, CommunityDrawingTest,
    ::testing::ValuesIn(forEveryAccount({
        {"Community", [](PageDrawingTest &t) { return t.openCommunity() != nullptr; }, elidedNicknames()},
        {"Introduction",
         [](PageDrawingTest &t) {
             return fromCommunity(t, [](JQXCommunityInfoViewController *p) { p->communityIntroduce(); });
         }},
        {"PlusMenu",
         [](PageDrawingTest &t) {
             return fromCommunity(t, [](JQXCommunityInfoViewController *p) { p->rightButtonClick(); });
         },
         elidedNicknames()},
        {"ShareSheet",
         [](PageDrawingTest &t) {
             return fromCommunity(t, [](JQXCommunityInfoViewController *p) { p->startShare(); });
         },
         elidedNicknames()},
        {"InviteSheet",
         [](PageDrawingTest &t) {
             return fromCommunity(t, [](JQXCommunityInfoViewController *p) { p->inviteFriend(); });
         },
         elidedNicknames()},
        {"AddNeighbour",
         [](PageDrawingTest &t) {
             return fromCommunity(t, [](JQXCommunityInfoViewController *p) { p->friendButtonClick(); });
         }},
        {"AllCommunities",
         [](PageDrawingTest &t) { return t.actOn(home(t), [](JQXHomeFeelingViewController *p) { p->attention(); }); }},
        {"Banner",
         [](PageDrawingTest &t) {
             JQXHomeFeelingViewController *page = home(t);
             return page && !page->carousel().isEmpty() &&
                    t.actOn(page, [](JQXHomeFeelingViewController *p) { p->gotoCarouselDetail(0); });
         }},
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
