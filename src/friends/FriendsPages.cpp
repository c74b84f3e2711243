/*
 * Registers three friends pages for other features to open and fills the person page's contact
 * hooks with calls to the messaging kit. The hooks that change a contact end in a callback taking
 * one string, which kitAnswer or noKitAnswer supplies. install has to run before a page uses the
 * hooks; the address book's delete, for one, goes through contacts().remove.
 */
#include "friends/FriendsPages.h"

#include "core/nav/Pages.h"
#include "friends/JQXChatInfoViewController.h"
#include "friends/JQXFriendCircleViewController.h"
#include "friends/JQXPersonMaterialViewController.h"
#include "messaging/SPKitFacade.h"
#include "platform/ui/NavigationController.h"

namespace {

// Asked for at each call rather than kept, so a hook works with the kit the facade holds at that
// moment, which may be none.
kits::IMKit *routedKit() {
    return SPKitFacade::sharedInstance().imKit();
}

// The kit's answer as the person page takes it: empty on success.
std::function<void(const rx::Error &)> kitAnswer(std::function<void(QString)> done) {
    // An error without a message becomes "failed", since an empty string would read as success:
    // code 0 gives "", code 7 with no text gives "failed".
    return [done = std::move(done)](const rx::Error &e) {
        if (done)
            done(e.code == 0 ? QString() : (e.message.isEmpty() ? QStringLiteral("failed") : e.message));
    };
}

void noKitAnswer(const std::function<void(QString)> &done) {
    if (done)
        done(QStringLiteral("no messaging kit"));
}

} // namespace

void FriendsPages::install() {
    nav::addPage(pages::PersonMaterial,
                 [](const QString &accountId, bool isFriend, const QString &type) -> ui::ViewController * {
                     auto *person = new JQXPersonMaterialViewController;
                     person->setAccountId(accountId);
                     person->setIsfriend(isFriend);
                     person->setType(type);
                     return person;
                 });
    nav::addPage(pages::FriendCircle, [] { return new JQXFriendCircleViewController; });
    nav::addPage(pages::ChatInfo, [](const kits::IMPerson &person, const std::shared_ptr<kits::IMKit> &kit) {
        return new JQXChatInfoViewController(person, kit);
    });

    JQXPersonMaterialViewController::Contacts &contacts = JQXPersonMaterialViewController::contacts();
    contacts.remove = [](const QString &personId, std::function<void(QString)> done) {
        // done is moved only when there is a kit, so it is still whole for noKitAnswer, which
        // answers before the hook returns.
        if (kits::IMKit *k = routedKit())
            k->contactService().removeContact(personId, kitAnswer(std::move(done)));
        else
            noKitAnswer(done);
    };
    contacts.blackList = [](const QString &personId, std::function<void(QString)> done) {
        if (kits::IMKit *k = routedKit())
            k->contactService().addBlackContact(personId, kitAnswer(std::move(done)));
        else
            noKitAnswer(done);
    };
    contacts.cachedDisplayName = [](const QString &personId) {
        // No kit and no cached profile both give an empty name.
        kits::IMKit *k = routedKit();
        const auto profile = k ? k->contactService().cachedProfile(personId) : std::nullopt;
        return profile ? profile->displayName : QString();
    };
    contacts.changeNickname = [](const QString &personId, const QString &text, std::function<void(QString)> done) {
        if (kits::IMKit *k = routedKit())
            k->contactService().setRemark(personId, text, kitAnswer(std::move(done)));
        else
            noKitAnswer(done);
    };
    contacts.openConversation = [](const QString &personId, ui::NavigationController *nav) {
        SPKitFacade::sharedInstance().exampleOpenConversationViewControllerWithPerson(kits::IMPerson(personId), nav);
    };
}
