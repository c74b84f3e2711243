/*
 * Fills the hook structs of the friend circle and the person page, so those pages reach the
 * messaging kit without depending on it. The page hooks build controllers; most of the contact
 * hooks look the kit up at call time, so install() may run before the kit has started. Results
 * come back as one string, empty for success, through answer() or noKit().
 */
#include "messaging/SPFriendsPages.h"

#include "friends/JQXFriendCircleViewController.h"
#include "friends/JQXPersonMaterialViewController.h"
#include "kits/im/ui/IMConversationListViewController.h"
#include "messaging/SPKitFacade.h"
#include "messaging/contacts/SPContactListController.h"
#include "messaging/contacts/SPSearchContactViewController.h"
#include "messaging/tribes/SPTribeStoryboard.h"
#include "platform/ui/NavigationController.h"

#include <QPointer>

namespace {

kits::IMKit *kit() {
    return SPKitFacade::sharedInstance().imKit();
}

// The kit's answer as the person page takes it: empty on success.
std::function<void(const rx::Error &)> answer(std::function<void(QString)> done) {
    // Code 0 gives an empty string whatever the message says. An error without a message gives
    // "failed", since an empty string would read as success.
    return [done = std::move(done)](const rx::Error &e) {
        if (done)
            done(e.code == 0 ? QString() : (e.message.isEmpty() ? QStringLiteral("failed") : e.message));
    };
}

// Answers at once, inside the caller's own call, so a page waiting for the result is not left
// hanging when there is no kit.
void noKit(const std::function<void(QString)> &done) {
    if (done)
        done(QStringLiteral("no messaging kit"));
}

ui::ViewController *conversationList() {
    SPKitFacade &facade = SPKitFacade::sharedInstance();
    auto holder = std::make_shared<QPointer<ui::ViewController>>();
    ui::ViewController *list = facade.exampleMakeConversationListControllerWithSelectItemBlock(
        [holder](const kits::IMConversationPtr &conversation) {
            // The navigation controller is asked for at the tap, because the list is not yet in
            // one while it is being built.
            ui::ViewController *page = holder->data();
            if (page)
                SPKitFacade::sharedInstance().exampleOpenConversationViewControllerWithConversation(conversation,
                                                                                                    page->navigationController());
        });
    *holder = list;
    return list;
}

} // namespace

void SPFriendsPages::install() {
    // A reference to the shared struct: the assignments below change what the page itself reads. A
    // copy would set nothing.
    JQXFriendCircleViewController::HostedPages &pages = JQXFriendCircleViewController::hostedPages();
    pages.conversationList = conversationList;
    pages.contacts = [] {
        auto *contacts = new SPContactListController;
        contacts->setMode(0);
        return static_cast<ui::ViewController *>(contacts);
    };
    pages.tribes = [] { return SPTribeStoryboard::instantiateInitial(); };
    pages.searchContact = [] { return static_cast<ui::ViewController *>(new SPSearchContactViewController); };

    JQXPersonMaterialViewController::Contacts &contacts = JQXPersonMaterialViewController::contacts();
    contacts.remove = [](const QString &personId, std::function<void(QString)> done) {
        // done is moved only in the branch that has a kit, so noKit() still gets it intact in the
        // other. The two hooks like this one below rely on the same split.
        if (kits::IMKit *k = kit())
            k->contactService().removeContact(personId, answer(std::move(done)));
        else
            noKit(done);
    };
    contacts.blackList = [](const QString &personId, std::function<void(QString)> done) {
        if (kits::IMKit *k = kit())
            k->contactService().addBlackContact(personId, answer(std::move(done)));
        else
            noKit(done);
    };
    contacts.cachedDisplayName = [](const QString &personId) {
        // Answers from the cache alone, without a callback. No kit and no cached profile both give
        // an empty name.
        kits::IMKit *k = kit();
        const auto profile = k ? k->contactService().cachedProfile(personId) : std::nullopt;
        return profile ? profile->displayName : QString();
    };
    contacts.changeNickname = [](const QString &personId, const QString &text, std::function<void(QString)> done) {
        if (kits::IMKit *k = kit())
            k->contactService().setRemark(personId, text, answer(std::move(done)));
        else
            noKit(done);
    };
    contacts.openConversation = [](const QString &personId, ui::NavigationController *nav) {
        SPKitFacade::sharedInstance().exampleOpenConversationViewControllerWithPerson(kits::IMPerson(personId), nav);
    };
}
