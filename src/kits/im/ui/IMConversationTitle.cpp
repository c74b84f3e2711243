/*
 * Finds a name to show at once and leaves a better one to arrive later through a callback.
 * conversationTitle goes by the conversation's type: a known name is returned and nobody is asked,
 * otherwise the id is returned and the matching provider or the contact service is asked.
 * askForName makes the same kind of profile request for one person, and the caller's set keeps it
 * from being repeated.
 */
#include "kits/im/ui/IMConversationTitle.h"

namespace kits {

QString conversationTitle(IMKit &kit, const IMConversationPtr &c, std::function<void(const QString &name)> later) {
    if (!c)
        return QString();
    // A failed or empty answer is dropped, so the id already returned stays as the title.
    auto answer = [later](bool ok, const IMProfileItem &item) {
        if (ok && !item.displayName.isEmpty() && later)
            later(item.displayName);
    };
    switch (c->type()) {
    case IMConversationType::P2P:
    case IMConversationType::Feedback: {
        const QString person = c->person().personId;
        if (const auto cached = kit.contactService().cachedProfile(person); cached && !cached->displayName.isEmpty())
            return cached->displayName;
        if (c->person().eService && kit.profileProviders().customerService)
            kit.profileProviders().customerService(person, answer);
        else
            kit.contactService().getProfile(c->person(), 86400, nullptr, answer);
        return person;
    }
    case IMConversationType::Tribe: {
        const IMTribe tribe = c->tribe();
        if (!tribe.name.isEmpty())
            return tribe.name;
        if (kit.profileProviders().tribe)
            kit.profileProviders().tribe(tribe, answer);
        return tribe.tribeId;
    }
    case IMConversationType::Custom:
        if (kit.profileProviders().customConversation)
            kit.profileProviders().customConversation(c->conversationId(), answer);
        return c->conversationId();
    default:
        return c->conversationId();
    }
}

void askForName(IMKit &kit, const IMPerson &person, QSet<QString> &asked, QObject *guard,
                std::function<void()> refresh) {
    const QString id = person.personId;
    if (id.isEmpty() || asked.contains(id))
        return;
    // Entered before the request goes out, so calls made while it is pending return early.
    asked.insert(id);
    QPointer<QObject> alive(guard);
    // A plain pointer into the caller's object: the set must live as long as `guard`, which the
    // answer checks before touching it.
    QSet<QString> *set = &asked;
    kit.contactService().getProfile(person, 86400, nullptr,
                                    [alive, set, id, refresh](bool ok, const IMProfileItem &item) {
                                        if (!alive)
                                            return;
                                        if (!ok)
                                            set->remove(id);
                                        else if (!item.displayName.isEmpty() && refresh)
                                            refresh();
                                    });
}

} // namespace kits
