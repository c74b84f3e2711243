#include "circle/CirclePages.h"

#include "circle/JQXCircleViewController.h"
#include "circle/JQXPersonalCommunityViewController.h"
#include "circle/JQXSearchViewController.h"
#include "community/JQXCommunityInfoViewModel.h"
#include "core/nav/Pages.h"
#include "core/ui/kit/Design.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"

#include <QStringList>

void CirclePages::install() {
    nav::addPage(pages::Circle, []() -> ui::ViewController * {
        auto *page = new JQXCircleViewController;
        page->setViewModel(new JQXCommunityInfoViewModel);
        return page;
    });
    nav::addPage(pages::CircleSearch, [] { return new JQXSearchViewController; });
    nav::addPage(pages::PersonalSpace, [](const QStringList &values) -> ui::ViewController * {
        auto *page = new JQXPersonalCommunityViewController;
        page->setViewModel(new JQXCommunityInfoViewModel);
        page->setAccountId(values.value(0));
        page->setUid(values.value(1));
        page->setFriendCount(values.value(2));
        page->setPeachCount(values.value(3));
        page->setTopicCount(values.value(4));
        page->setNickName(values.value(5));
        page->setImageUrl(values.value(6));
        page->setNavColor(values.value(7));
        page->setHidesBottomBarWhenPushed(true);
        return page;
    });
}

void CirclePages::darkenBar(ui::NavigationController *navigation) {
    if (navigation)
        navigation->navigationBar()->setBarTintColor(Design::hex("#37363b"));
}
