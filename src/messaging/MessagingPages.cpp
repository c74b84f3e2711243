/*
 * Tells the page table how to build the conversation list, the contacts, the tribes and the person
 * search. Nothing is built at registration; each factory runs when its page is asked for. Only the
 * conversation list needs wiring, since a tap on a row has to find the list's own navigation
 * controller.
 */
#include "messaging/MessagingPages.h"

#include "core/nav/Pages.h"
#include "kits/im/ui/IMConversationListViewController.h"
#include "messaging/SPKitFacade.h"
#include "messaging/contacts/SPContactListController.h"
#include "messaging/contacts/SPSearchContactViewController.h"
#include "messaging/tribes/SPTribeStoryboard.h"
#include "platform/ui/NavigationController.h"

#include <QPointer>

namespace {

ui::ViewController *hostedConversationList() {
    SPKitFacade &facade = SPKitFacade::sharedInstance();
    // The tap callback is handed over before the list exists, so both share this slot, filled
    // below. The QPointer turns null when the page is destroyed, and a tap then does nothing.
    auto holder = std::make_shared<QPointer<ui::ViewController>>();
    ui::ViewController *list = facade.exampleMakeConversationListControllerWithSelectItemBlock(
        [holder](const kits::IMConversationPtr &conversation) {
            ui::ViewController *page = holder->data();
            if (page)
                SPKitFacade::sharedInstance().exampleOpenConversationViewControllerWithConversation(
                    conversation, page->navigationController());
        });
    *holder = list;
    return list;
}

} // namespace

void MessagingPages::install() {
    nav::addPage(pages::ConversationList, hostedConversationList);
    nav::addPage(pages::Contacts, []() -> ui::ViewController * {
        auto *contacts = new SPContactListController;
        contacts->setMode(0);
        return contacts;
    });
    nav::addPage(pages::Tribes, [] { return SPTribeStoryboard::instantiateInitial(); });
    nav::addPage(pages::SearchContact, [](const pages::SearchContactArgs &args) -> ui::ViewController * {
        auto *search = new SPSearchContactViewController;
        if (args.fromCommunity)
            search->setMark(QStringLiteral("YES"));
        return search;
    });
}
