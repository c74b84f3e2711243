/*
 * Records what the program hands to its push channel, so that a test can check it. Each void call
 * adds its name to one shared list and its argument to a list of its own, which keeps the order
 * across different calls visible.
 */
#pragma once

#include "kits/push/PushKit.h"

#include <QList>
#include <QStringList>

namespace kits {

class FakePushKit : public PushKit {
public:
    void handleLaunching(const QVariantMap &options) override {
        calls << QStringLiteral("handleLaunching");
        launchOptions.append(options);
    }
    void registerDevice(const QByteArray &token) override {
        calls << QStringLiteral("registerDevice");
        deviceTokens.append(token);
    }
    void handleReceiveRemoteNotification(const QVariantMap &payload) override {
        calls << QStringLiteral("handleReceiveRemoteNotification");
        payloads.append(payload);
    }
    // Not recorded in calls; returns whatever the test has put in deviceId.
    QString getDeviceId() const override { return deviceId; }

    QStringList calls;
    QList<QVariantMap> launchOptions;
    QList<QByteArray> deviceTokens;
    QList<QVariantMap> payloads;
    QString deviceId;
};

} // namespace kits
