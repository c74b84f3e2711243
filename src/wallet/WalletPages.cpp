/*
 * Registers a factory for three pages under their keys in nav, so that other features can open
 * them without including the wallet's controllers. A page is built anew whenever its factory runs,
 * and the balance and peach pages get a fresh view model with it.
 */
#include "wallet/WalletPages.h"

#include "core/nav/Pages.h"
#include "wallet/JQXBalanceViewController.h"
#include "wallet/JQXBalanceViewModel.h"
#include "wallet/JQXMyPeachViewController.h"
#include "wallet/JQXMyPeachViewModel.h"
#include "wallet/JQXSendPeachViewController.h"

void WalletPages::install() {
    nav::addPage(pages::Balance, []() -> ui::ViewController * {
        auto *page = new JQXBalanceViewController;
        page->setViewModel(new JQXBalanceViewModel);
        return page;
    });
    nav::addPage(pages::MyPeach, []() -> ui::ViewController * {
        auto *page = new JQXMyPeachViewController;
        page->setViewModel(new JQXMyPeachViewModel);
        return page;
    });
    nav::addPage(pages::SendPeach,
                 [](const QString &personId, const std::function<void(const QString &)> &sent) -> ui::ViewController * {
                     auto *send = new JQXSendPeachViewController;
                     send->setPersonID(personId);
                     // `sent` is copied into the page's callback because it must outlive this
                     // call. It may be empty, and it hears only the count; the second argument is
                     // dropped.
                     send->setSendPeach([sent](const QString &count, const QString &) {
                         if (sent)
                             sent(count);
                     });
                     return send;
                 });
}
