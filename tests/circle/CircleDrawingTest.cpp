// What the circle's pages draw, for the demo account, a new account and long values:
// the circle, a new post to it, its search and the user's own space.
#include "../app/PageDrawing.h"

#include "UiTest.h"
#include "app/JQXTableBarController.h"
#include "circle/JQXCircleViewController.h"
#include "circle/JQXSearchViewController.h"
#include "core/nav/Pages.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/views/JQXSearchBar.h"
#include "platform/ui/NavigationBar.h"

using namespace drawing_test;

namespace {

constexpr int kFriends = JQXTableBarController::kDizTab;

class CircleDrawingTest : public PageDrawingTest {};

TEST_P(CircleDrawingTest, DrawsWithoutFaults) {
    expectDrawnWell();
}

// The user's own space as the profile page opens it.
bool ownSpace(PageDrawingTest &t) {
    const JQXUserInfoManagerShared &store = JQXUserInfoManagerShared::sharedInstance();
    return t.push(JQXTableBarController::kMineTab,
                  nav::makePage(pages::PersonalSpace, pages::PersonalSpaceArgs{.accountId = store.readAccountId(),
                                                                               .uid = store.readUid(),
                                                                               .friendCount = QStringLiteral("0"),
                                                                               .peachCount = QStringLiteral("0"),
                                                                               .topicCount = QStringLiteral("0"),
                                                                               .nickName = store.readNickName(),
                                                                               .imageUrl = store.readHeaderUrl(),
                                                                               .navColor = QStringLiteral("3")}));
}

// The search with users found: the nickname of the long values holds the word too.
bool search(PageDrawingTest &t) {
    if (!t.push(kFriends, nav::makePage(pages::CircleSearch)))
        return false;
    auto *page = t.pageOn<JQXSearchViewController>(kFriends);
    if (!page)
        return false;
    page->searchbar()->setText(QStringLiteral("云朵"));
    return t.tapThrough(test::find<QWidget>(t.navOf(kFriends)->navigationBar(), QStringLiteral("searchButton")));
}

// The circle's bar button "发布".
bool newPost(PageDrawingTest &t) {
    if (!t.push(kFriends, nav::makePage(pages::Circle)))
        return false;
    auto *circle = t.pageOn<JQXCircleViewController>(kFriends);
    // A new account's empty circle says so in a tip first.
    t.tipGone();
    return circle && t.tapThrough(circle->postedBarButton());
}

INSTANTIATE_TEST_SUITE_P(Pages, CircleDrawingTest,
                         ::testing::ValuesIn(forEveryAccount({
                             {"Circle",
                              [](PageDrawingTest &t) { return t.push(kFriends, nav::makePage(pages::Circle)); },
                              elidedNicknames()},
                             {"Search", search, elidedNicknames()},
                             {"OwnSpace", ownSpace, elidedNicknames()},
                             {"NewPost", newPost},
                         })),
                         rowName);

} // namespace
