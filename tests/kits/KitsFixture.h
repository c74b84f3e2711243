/*
 * Gives kit tests a common starting state and a delegate that records system events. The kit
 * registry and the system events are process-wide singletons, so the fixture resets both before
 * and after each case to keep one test's kits or delegate out of the next. A test that wants the
 * recorder installs it itself.
 */
#pragma once

#include "AppTest.h"

#include "kits/Kits.h"
#include "kits/system/SystemEvents.h"

#include <QList>
#include <QUrl>
#include <QVariantMap>

namespace test {

// Every case starts from the local kits and no application delegate.
class KitsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        kits::Kits::instance().reset();
        kits::SystemEvents::instance().resetForTesting();
    }
    // Undoes SetUp() in reverse order, ending with the base fixture.
    void TearDown() override {
        kits::SystemEvents::instance().resetForTesting();
        kits::Kits::instance().reset();
        AppTest::TearDown();
    }
};

// Keeps what the system told the application.
class RecordingDelegate : public kits::ApplicationEvents {
public:
    bool openURL(const QUrl &url, const QString &source) override {
        urls << url;
        sources << source;
        events << QStringLiteral("openURL");
        // The URL is recorded before this answer, so a refused URL still appears in the lists.
        return takesUrls;
    }
    void didReceiveRemoteNotification(const QVariantMap &payload) override {
        payloads << payload;
        events << QStringLiteral("push");
    }
    void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &token) override {
        tokens << token;
        events << QStringLiteral("token");
    }
    void willEnterForeground() override { events << QStringLiteral("foreground"); }
    void didBecomeActive() override { events << QStringLiteral("active"); }

    bool takesUrls = true;
    QList<QUrl> urls;
    QStringList sources;
    QList<QVariantMap> payloads;
    QList<QByteArray> tokens;
    // One list across the different kinds of event, so a test can check their order relative to
    // each other.
    QStringList events;
};

} // namespace test
