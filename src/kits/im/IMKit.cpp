#include "kits/im/IMKit.h"

#include "platform/foundation/Clock.h"

namespace kits {

void IMConversationService::setTotalUnreadCount(int count) {
    count = std::max(0, count);
    if (count == m_totalUnread)
        return;
    m_totalUnread = count;
    m_unreadHandlers.call(count);
}

IMPushResult IMPushService::fromPayload(const QVariantMap &payload, bool launching, int applicationState) {
    IMPushResult r;
    r.isLaunching = launching;
    r.applicationState = applicationState;
    r.conversationId = payload.value(conversationIdKey()).toString();
    const QString type = payload.value(conversationTypeKey()).toString();
    if (type == QLatin1String("p2p"))
        r.conversationClass = IMConversationClass::P2P;
    else if (type == QLatin1String("tribe"))
        r.conversationClass = IMConversationClass::Tribe;
    else if (!type.isEmpty())
        r.conversationClass = IMConversationClass::Other;
    return r;
}

void IMContactService::addContact(const QString &personId, const QString &introduction, AddAnswer completion) {
    if (m_addHandler) {
        m_addHandler(personId, introduction, std::move(completion));
        return;
    }
    platform::dispatchMain([completion = std::move(completion)] {
        if (completion)
            completion(kAddContactSent);
    });
}

} // namespace kits
