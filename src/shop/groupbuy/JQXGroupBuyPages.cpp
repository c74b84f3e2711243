/*
 * Registers with the pay-order page a maker that builds a fresh in-progress detail page for a
 * group id, so install has to run first.
 */
#include "shop/groupbuy/JQXGroupBuyPages.h"

#include "shop/groupbuy/JQXMyGroupsDetailViewController.h"
#include "shop/orders/JQXPayOrderViewController.h"

void JQXGroupBuyPages::install() {
    JQXPayOrderViewController::setGroupDetailOpener([](const QString &groupID) -> ui::ViewController * {
        auto *page = new JQXMyGroupsDetailViewController;
        page->setViewModel(new JQXMyGroupsDetailViewModel(JQXMyGroupsDetailViewModel::kInProgress, groupID));
        return page;
    });
}
