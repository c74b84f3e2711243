// What the post pages draw, for the demo account, a new account and long values: a
// post's detail, its "more" sheet and its pictures, a new post, forwarding, giving
// peaches and the peach records.
#include "../app/PageDrawing.h"

#include "UiTest.h"
#include "app/JQXTableBarController.h"
#include "community/JQXCommunityInfoCell.h"
#include "community/JQXCommunityInfoViewController.h"
#include "community/JQXCommunityInfoViewModel.h"
#include "core/nav/Pages.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include <algorithm>

using namespace drawing_test;

namespace {

constexpr int kCommunity = JQXTableBarController::kRezTab;

class PostsDrawingTest : public PageDrawingTest {};

TEST_P(PostsDrawingTest, DrawsWithoutFaults) {
    expectDrawnWell();
}

// The community's first post, as listed.
const JQXCommunityInfoModel *firstPost(JQXCommunityInfoViewController *community) {
    return community && !community->viewModel()->dataArray().isEmpty() ? &community->viewModel()->dataArray().first()
                                                                       : nullptr;
}

bool detail(PageDrawingTest &t) {
    JQXCommunityInfoViewController *community = t.openCommunity();
    if (!firstPost(community))
        return false;
    // On the post's text: a tap in the middle of a row may land on one of its pictures.
    auto *cell = qobject_cast<JQXCommunityInfoCell *>(test::cellAt(community->tableView(), 0, 0));
    if (!cell)
        return false;
    ui::Label *text = cell->contentLabel();
    if (!test::tapAt(cell, cell->mapFromGlobal(text->mapToGlobal(QPoint(10, text->height() / 2)))))
        return false;
    t.settle();
    return t.answered();
}

bool forward(PageDrawingTest &t) {
    const JQXCommunityInfoModel *post = firstPost(t.openCommunity());
    return post && t.push(kCommunity, nav::makePage(pages::ForwardPost, *post));
}

bool peaches(PageDrawingTest &t) {
    const JQXCommunityInfoModel *post = firstPost(t.openCommunity());
    return post && t.push(kCommunity, nav::makePage(pages::SendFlower, post->aid, QString()));
}

// The "more" button of the community's first post: the sheet of what the user may do.
bool postMenu(PageDrawingTest &t) {
    JQXCommunityInfoViewController *community = t.openCommunity();
    if (!firstPost(community))
        return false;
    auto *cell = qobject_cast<JQXCommunityInfoCell *>(test::cellAt(community->tableView(), 0, 0));
    return cell && t.tapThrough(test::find<QWidget>(cell, QStringLiteral("moreButton")));
}

// The pictures of the community's first post that has some, as a tap on one shows them.
bool pictures(PageDrawingTest &t) {
    JQXCommunityInfoViewController *community = t.openCommunity();
    if (!community)
        return false;
    const auto &posts = community->viewModel()->dataArray();
    const auto post = std::find_if(posts.begin(), posts.end(), [](const auto &p) { return !p.pics.isEmpty(); });
    return post != posts.end() &&
           t.actOn(community, [&post](JQXCommunityInfoViewController *p) { p->showPictures(0, *post); });
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PostsDrawingTest,
    ::testing::ValuesIn(forEveryAccount({
        {"Detail", detail, elidedNicknames()},
        {"Forward", forward},
        {"SendPeaches", peaches},
        {"NewPost",
         [](PageDrawingTest &t) { return t.push(kCommunity, nav::makePage(pages::SendPost, QStringLiteral("1"))); }},
        {"PeachesGiven",
         [](PageDrawingTest &t) { return t.push(kCommunity, nav::makePage(pages::FlowerRecords, 1, t.userId())); }},
        {"PeachesTaken",
         [](PageDrawingTest &t) { return t.push(kCommunity, nav::makePage(pages::FlowerRecords, 2, t.userId())); }},
        {"PostMenu", postMenu, elidedNicknames()},
        {"Pictures", pictures},
    })),
    rowName);

} // namespace
