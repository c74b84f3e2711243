#include "messaging/SPDesktopNotices.h"

#include "kits/Kits.h"
#include "kits/im/ui/IMConversationViewController.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

namespace SPDesktopNotices {

namespace {
// The push road's application state for a program in the background.
constexpr int kBackgroundState = 2;

// The push road opens the conversation in the first tab; the user may be on another.
void showOpenedConversation(const QString &conversationId) {
    ui::Window *window = ui::Window::keyWindow();
    auto *tabs = window ? qobject_cast<ui::TabBarController *>(window->rootViewController()) : nullptr;
    if (!tabs || tabs->viewControllers().isEmpty())
        return;
    auto *first = qobject_cast<ui::NavigationController *>(tabs->viewControllers().first());
    auto *chat = first ? qobject_cast<kits::IMConversationViewController *>(first->topViewController()) : nullptr;
    if (chat && chat->conversationId() == conversationId && tabs->selectedIndex() != 0)
        tabs->setSelectedIndex(0);
}
} // namespace

platform::DesktopNotice noticeFor(kits::IMKit &kit, const kits::IMConversationPtr &conversation,
                                  const kits::IMMessage &message, const QString &text) {
    platform::DesktopNotice notice;
    notice.title = kit.contactService().displayNameFor(message.author.personId);
    notice.body = text;
    notice.sound = platform::UserDefaults::standard().stringForKey(QStringLiteral("Voice")) == QLatin1String("on");
    if (!conversation)
        return notice;
    QString type;
    if (conversation->type() == kits::IMConversationType::P2P) {
        type = QStringLiteral("p2p");
    } else if (conversation->type() == kits::IMConversationType::Tribe) {
        type = QStringLiteral("tribe");
        const QString tribe = conversation->tribe().name;
        if (!tribe.isEmpty())
            notice.title = QStringLiteral("%1（%2）").arg(notice.title, tribe);
    }
    // Requests and invitations have no conversation a push opens: their notice only
    // brings the window up.
    if (!type.isEmpty())
        notice.payload = {{kits::IMPushService::conversationIdKey(), conversation->conversationId()},
                          {kits::IMPushService::conversationTypeKey(), type}};
    return notice;
}

void arrived(ui::Window *window, const platform::DesktopNotice &notice) {
    if (window && window->isActiveWindow())
        return;
    platform::DesktopNotifier::instance().show(notice);
}

void showUnreadCount(ui::Window *window, int count) {
    if (!window)
        return;
    const QString name = platform::Settings::instance().value(QStringLiteral("app/name"));
    window->setWindowTitle(count > 0 ? QStringLiteral("%1 (%2)").arg(name).arg(count) : name);
}

void withdrawRead(kits::IMKit &kit) {
    const auto &conversations = kit.conversationService().all();
    platform::DesktopNotifier::instance().withdraw([&conversations](const QVariantMap &payload) {
        const QString id = payload.value(kits::IMPushService::conversationIdKey()).toString();
        const kits::IMConversationPtr conversation = id.isEmpty() ? nullptr : conversations.value(id);
        return conversation && conversation->unreadCount() == 0;
    });
}

void listenForActivation() {
    platform::DesktopNotifier::instance().setActivationHandler([](const QVariantMap &payload) {
        if (ui::Window *w = ui::Window::keyWindow())
            w->bringToFront();
        // The notice came while the program was in the background, whatever it is by the
        // time of the click: the conversation opens as a background push opens it.
        if (payload.isEmpty())
            return;
        kits::Kits::instance().im().pushService().deliver(
            kits::IMPushService::fromPayload(payload, false, kBackgroundState));
        showOpenedConversation(payload.value(kits::IMPushService::conversationIdKey()).toString());
    });
}

} // namespace SPDesktopNotices
