// What the friends' pages draw, for the demo account, a new account and long values: a
// friend's and a stranger's page.
#include "../app/PageDrawing.h"

#include "app/JQXTableBarController.h"
#include "core/nav/Pages.h"

using namespace drawing_test;

namespace {

constexpr int kFriends = JQXTableBarController::kDizTab;

class FriendsDrawingTest : public PageDrawingTest {};

TEST_P(FriendsDrawingTest, DrawsWithoutFaults) {
    expectDrawnWell();
}

INSTANTIATE_TEST_SUITE_P(Pages, FriendsDrawingTest,
                         ::testing::ValuesIn(forEveryAccount({
                             {"PersonOfFriend",
                              [](PageDrawingTest &t) {
                                  return t.push(kFriends,
                                                nav::makePage(pages::PersonMaterial, QStringLiteral("yunduo10002"),
                                                              true, QStringLiteral("2")));
                              }},
                             {"PersonOfStranger",
                              [](PageDrawingTest &t) {
                                  return t.push(kFriends,
                                                nav::makePage(pages::PersonMaterial, QStringLiteral("yunduo10003"),
                                                              false, QStringLiteral("1")));
                              }},
                         })),
                         rowName);

} // namespace
