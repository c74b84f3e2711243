/*
 * Registers a factory with the navigation table for each of three address pages, so that other
 * features can open them by key without including their classes. install has to run before one of
 * these keys is opened.
 */
#include "shop/address/AddressPages.h"

#include "core/nav/Pages.h"
#include "shop/address/JQXAreaViewModel.h"
#include "shop/address/JQXMyAddressViewController.h"
#include "shop/address/JQXMyAddressViewModel.h"
#include "shop/address/JQXSelectAreaViewController.h"
#include "shop/address/JQXSelectCityController.h"

void AddressPages::install() {
    nav::addPage(pages::MyAddresses, []() -> ui::ViewController * {
        auto *page = new JQXMyAddressViewController;
        page->setViewModel(new JQXMyAddressViewModel(JQXMyAddressViewModel::kManage));
        // The view model is set before the page is handed out, so the opener receives it complete.
        return page;
    });
    nav::addPage(pages::SelectCity, [] { return new JQXSelectCityController; });
    nav::addPage(pages::SelectArea,
                 [](const std::function<void(const QList<JQXOrderProvinceModel> &)> &chosen,
                    const std::function<void(const QVariant &)> &backedOut) -> ui::ViewController * {
                     auto *chooser = new JQXSelectAreaViewController;
                     chooser->setViewModel(new JQXAreaViewModel);
                     // Both callbacks come from the opener: one takes the chosen regions, the
                     // other is for leaving without a choice.
                     chooser->setSendAreaBlock(chosen);
                     chooser->setBackAreaBlock(backedOut);
                     return chooser;
                 });
}
