// What the post pages draw, for the demo account, a new account and long values: a
// post's detail, a new post, forwarding, giving peaches and the peach records.
#include "../app/PageDrawing.h"

#include "UiTest.h"
#include "app/JQXTableBarController.h"
#include "community/JQXCommunityInfoCell.h"
#include "community/JQXCommunityInfoViewController.h"
#include "community/JQXCommunityInfoViewModel.h"
#include "core/nav/Pages.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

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
    })),
    rowName);

} // namespace
