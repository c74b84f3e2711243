/*
 * Registers builders for the circle, its search and a person's space, so that other features open
 * them by page key without including their classes. install must run before any of those keys is
 * used. The circle and the space each get a fresh view model per opening.
 */
#include "circle/CirclePages.h"

#include "circle/JQXCircleViewController.h"
#include "circle/JQXPersonalCommunityViewController.h"
#include "circle/JQXSearchViewController.h"
#include "community/JQXCommunityInfoViewModel.h"
#include "core/nav/Pages.h"
#include "core/ui/kit/Design.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"

void CirclePages::install() {
    nav::addPage(pages::Circle, []() -> ui::ViewController * {
        auto *page = new JQXCircleViewController;
        page->setViewModel(new JQXCommunityInfoViewModel);
        return page;
    });
    nav::addPage(pages::CircleSearch, [] { return new JQXSearchViewController; });
    nav::addPage(pages::PersonalSpace, [](const pages::PersonalSpaceArgs &args) -> ui::ViewController * {
        // The fields are set before the page is handed over, because its viewDidLoad and header
        // read them once the view loads.
        auto *page = new JQXPersonalCommunityViewController;
        page->setViewModel(new JQXCommunityInfoViewModel);
        page->setAccountId(args.accountId);
        page->setUid(args.uid);
        page->setFriendCount(args.friendCount);
        page->setPeachCount(args.peachCount);
        page->setTopicCount(args.topicCount);
        page->setNickName(args.nickName);
        page->setImageUrl(args.imageUrl);
        page->setNavColor(args.navColor);
        page->setHidesBottomBarWhenPushed(true);
        return page;
    });
}

// Accepts null, so pages can pass their navigationController() unchecked.
void CirclePages::darkenBar(ui::NavigationController *navigation) {
    if (navigation)
        navigation->navigationBar()->setBarTintColor(Design::hex("#37363b"));
}
