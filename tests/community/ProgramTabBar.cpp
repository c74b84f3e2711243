// The program's own tab bar needs the shell, and the shell every feature: only the
// binary of the cases that go through the tabs compiles this.
#include "CommunityUiTest.h"

#include "app/JQXTableBarController.h"

namespace community_test {

void CommunityUiTest::showProgramTabBar() {
    auto *bar = new JQXTableBarController;
    window->setRootViewController(bar);
    tabs = bar;
    nav = qobject_cast<ui::NavigationController *>(bar->viewControllers().value(JQXTableBarController::kRezTab));
    settle();
    awaitAnswers();
}

} // namespace community_test
