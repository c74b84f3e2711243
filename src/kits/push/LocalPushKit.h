#pragma once

#include "kits/push/PushKit.h"

namespace kits {

// Hands payloads that name a conversation on to the messaging kit's push service, as
// the messaging service's own push does on the phone.
class LocalPushKit : public PushKit {
public:
    void handleLaunching(const QVariantMap &launchOptions) override;
    void registerDevice(const QByteArray &deviceToken) override;
    void handleReceiveRemoteNotification(const QVariantMap &payload) override;
    QString getDeviceId() const override;

private:
    void forwardToMessaging(const QVariantMap &payload, bool launching) const;
    bool m_registered = false;
};

} // namespace kits
