/*
 * Registers how to build the group detail page from a group id, so openers need not know its
 * class.
 */
#include "shop/groupbuy/GroupBuyPages.h"

#include "core/nav/Pages.h"
#include "shop/groupbuy/JQXMyGroupsDetailViewController.h"

void GroupBuyPages::install() {
    nav::addPage(pages::GroupDetail, [](const QString &groupID) -> ui::ViewController * {
        auto *page = new JQXMyGroupsDetailViewController;
        page->setViewModel(new JQXMyGroupsDetailViewModel(JQXMyGroupsDetailViewModel::kInProgress, groupID));
        return page;
    });
}
