#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

namespace kits {

// The launch option that carries the remote notification which launched the program.
inline const QString kLaunchOptionsRemoteNotificationKey = QStringLiteral("remoteNotification");

// The cloud push channel.
class PushKit {
public:
    virtual ~PushKit() = default;
    virtual void handleLaunching(const QVariantMap &launchOptions) = 0;
    virtual void registerDevice(const QByteArray &deviceToken) = 0;
    virtual void handleReceiveRemoteNotification(const QVariantMap &payload) = 0;
    virtual QString getDeviceId() const = 0;
};

} // namespace kits
