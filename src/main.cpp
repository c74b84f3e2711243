/*
 * Starts the application: a program whose arguments were handed to a running one exits at once;
 * otherwise the delegate finishes launching before it is joined to the system's events and the
 * event loop runs.
 */
#include "app/AppDelegate.h"
#include "app/FirstFrameProbe.h"
#include "kits/system/EventBridge.h"
#include "kits/system/SystemEvents.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("yunduoli"));
    QApplication::setOrganizationName(QStringLiteral("yunduoli"));

    // "--open-url URL" and "--push JSON" go to a program that already runs, if any.
    kits::EventBridge bridge;
    if (bridge.handOverOrListen(QApplication::arguments()))
        return 0;

    FirstFrameProbe::installIfRequested();
    // Declared after app, so it is destroyed before the QApplication.
    AppDelegate delegate;
    delegate.didFinishLaunchingWithOptions(kits::SystemEvents::instance().launchOptions());
    kits::SystemEvents::instance().setDelegate(&delegate);
    kits::SystemEvents::instance().followApplicationState();
    return app.exec();
}
