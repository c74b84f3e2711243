// What the friends' pages draw, for the demo account, a new account and long values: a
// friend's and a stranger's page, and the remark's form.
#include "../app/PageDrawing.h"

#include "app/JQXTableBarController.h"
#include "core/nav/Pages.h"
#include "friends/JQXPersonMaterialViewController.h"

using namespace drawing_test;

namespace {

constexpr int kFriends = JQXTableBarController::kDizTab;

class FriendsDrawingTest : public PageDrawingTest {};

TEST_P(FriendsDrawingTest, DrawsWithoutFaults) {
    expectDrawnWell();
}

bool friendPage(PageDrawingTest &t) {
    return t.push(kFriends,
                  nav::makePage(pages::PersonMaterial, QStringLiteral("yunduo10002"), true, QStringLiteral("2")));
}

// The friend's remark, as its row opens the form.
bool remark(PageDrawingTest &t) {
    return friendPage(t) && t.actOn(t.pageOn<JQXPersonMaterialViewController>(kFriends),
                                    [](JQXPersonMaterialViewController *p) { p->markChage(); });
}

INSTANTIATE_TEST_SUITE_P(Pages, FriendsDrawingTest,
                         ::testing::ValuesIn(forEveryAccount({
                             {"PersonOfFriend", friendPage},
                             {"PersonOfStranger",
                              [](PageDrawingTest &t) {
                                  return t.push(kFriends,
                                                nav::makePage(pages::PersonMaterial, QStringLiteral("yunduo10003"),
                                                              false, QStringLiteral("1")));
                              }},
                             {"Remark", remark},
                         })),
                         rowName);

} // namespace
