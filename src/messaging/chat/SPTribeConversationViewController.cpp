/*
 * Extends the kit's conversation page for a tribe with a profile button and with handlers that
 * close the page once the user is no longer in the tribe. viewDidLoad adds the button and
 * registers three handlers with the kit's tribe service under the page's description(); the
 * destructor removes them by that same key. Each handler first checks that the event concerns this
 * page's tribe, then leaves through exitConversation.
 */
#include "messaging/chat/SPTribeConversationViewController.h"

#include "messaging/SPKitFacade.h"
#include "messaging/tribes/SPTribeProfileViewController.h"
#include "messaging/tribes/SPTribeStoryboard.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

SPTribeConversationViewController::SPTribeConversationViewController(const std::shared_ptr<kits::IMKit> &kit,
                                                                     const kits::IMConversationPtr &conversation,
                                                                     QObject *parent)
    : kits::IMConversationViewController(kit, conversation, parent) {}

SPTribeConversationViewController::~SPTribeConversationViewController() {
    removeTribeCallbackBlocks();
}

// Besides describing the page, this is the key of its event handlers. The object's address keeps
// two open tribe pages apart and stays the same from registration to removal.
QString SPTribeConversationViewController::description() const {
    return QStringLiteral("<SPTribeConversationViewController: 0x%1>").arg(quintptr(this), 0, 16);
}

kits::IMConversationPtr SPTribeConversationViewController::tribeConversation() const {
    const kits::IMConversationPtr c = conversation();
    return c && c->type() == kits::IMConversationType::Tribe ? c : nullptr;
}

// Gives an empty tribe when the conversation is missing or of another type, so callers need no
// null check.
kits::IMTribe SPTribeConversationViewController::tribe() const {
    const kits::IMConversationPtr c = tribeConversation();
    return c ? c->tribe() : kits::IMTribe{};
}

void SPTribeConversationViewController::viewDidLoad() {
    kits::IMConversationViewController::viewDidLoad();
    QPointer<SPTribeConversationViewController> self(this);
    QList<ui::BarButtonItem> items{ui::BarButtonItem::withImage(
        QIcon(platform::Resources::imagePath(QStringLiteral("more_icon"))),
        [self] {
            if (self)
                self->tribeProfileBarButtonItemPressed();
        },
        QStringLiteral("tribeProfileButton"))};
    // The profile button goes first, and the items the base class may have set while loading are
    // kept behind it.
    items << navigationItem()->rightBarButtonItems();
    navigationItem()->setRightBarButtonItems(items);
    addTribeCallbackBlocks();
}

void SPTribeConversationViewController::addTribeCallbackBlocks() {
    kits::IMKit *k = kit();
    if (!k)
        return;
    m_registered = true;
    QPointer<SPTribeConversationViewController> self(this);
    // Checks that the page still exists before comparing ids. The handlers call this first, so
    // self is valid wherever they go on to use it.
    auto sameTribe = [self](const QVariantMap &info) {
        return self && info.value(QStringLiteral("tribeId")).toString() == self->tribe().tribeId;
    };
    kits::IMTribeService &tribes = k->tribeService();
    // Only the user's own expulsion closes the page; another member's leaves it open.
    auto aboutMe = [self](const QVariantMap &info) {
        kits::IMKit *kit = self ? self->kit() : nullptr;
        return kit && info.value(QStringLiteral("person")).toString() == kit->me();
    };
    tribes.eventHandlers(kits::IMTribeEvent::MemberExpelled)
        .add(description(), SPKitFacade::kHandlerPriority, [self, sameTribe, aboutMe](const QVariantMap &info) {
            if (sameTribe(info) && aboutMe(info))
                self->exitConversation();
        });
    // Dissolving ends the tribe for everyone, so unlike the other two events it is not checked
    // against the user.
    tribes.eventHandlers(kits::IMTribeEvent::Dissolved)
        .add(description(), SPKitFacade::kHandlerPriority, [self, sameTribe](const QVariantMap &info) {
            if (sameTribe(info))
                self->exitConversation();
        });
    tribes.eventHandlers(kits::IMTribeEvent::MemberLeft)
        .add(description(), SPKitFacade::kHandlerPriority, [self, sameTribe, aboutMe](const QVariantMap &info) {
            if (sameTribe(info) && aboutMe(info))
                self->exitConversation();
        });
}

// Does nothing unless handlers were registered. Its list of events must match the ones added
// above, or a handler would stay behind after the page is gone.
void SPTribeConversationViewController::removeTribeCallbackBlocks() {
    kits::IMKit *k = kit();
    if (!k || !m_registered)
        return;
    for (auto event :
         {kits::IMTribeEvent::MemberExpelled, kits::IMTribeEvent::Dissolved, kits::IMTribeEvent::MemberLeft})
        k->tribeService().eventHandlers(event).remove(description());
    m_registered = false;
}

// Returns to the page just below this one, which also closes whatever lies on top of it: with
// list, chat and settings on the stack, the chat is at 1 and the list remains. Index 0 has nothing
// below and -1 means the page is not on this stack, so both do nothing.
void SPTribeConversationViewController::exitConversation() {
    ui::NavigationController *nav = navigationController();
    if (!nav)
        return;
    const QList<ui::ViewController *> stack = nav->viewControllers();
    const int at = int(stack.indexOf(this));
    if (at > 0)
        nav->popToViewController(stack.at(at - 1), true);
}

void SPTribeConversationViewController::tribeProfileBarButtonItemPressed() {
    auto *profile = qobject_cast<SPTribeProfileViewController *>(
        SPTribeStoryboard::instantiate(QStringLiteral("SPTribeProfileViewController")));
    if (!profile)
        return;
    // The tribe is handed over before the page is presented, so it is there when the view loads.
    profile->setTribe(tribe());
    presentViewController(new ui::NavigationController(profile), true);
}
