/*
 * Registers a factory for the MyOrders page; each call builds a new controller with a view model
 * of its own.
 */
#include "shop/orders/OrdersPages.h"

#include "core/nav/Pages.h"
#include "shop/orders/JQXMyOrderViewController.h"
#include "shop/orders/JQXMyOrderViewModel.h"

void OrdersPages::install() {
    nav::addPage(pages::MyOrders, []() -> ui::ViewController * {
        auto *page = new JQXMyOrderViewController;
        page->setViewModel(new JQXMyOrderViewModel(0));
        return page;
    });
}
