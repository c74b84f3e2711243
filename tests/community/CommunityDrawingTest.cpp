// What the community pages draw, for the demo account, a new account and long values:
// a community and its introduction.
#include "../app/PageDrawing.h"

#include "app/JQXTableBarController.h"
#include "community/JQXCommunityInfoViewController.h"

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

} // namespace
