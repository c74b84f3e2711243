/*
 * Hooks the first-frame probe into the application on request, with the tab bar as its marker
 * widget.
 */
#include "app/FirstFrameProbe.h"

#include "platform/ui/TabBar.h"

#include <QApplication>

void FirstFrameProbe::installIfRequested() {
    // Unset and empty both mean no probe; any other value, such as "1", installs it.
    if (qEnvironmentVariableIsEmpty("YUNDUOLI_FIRST_FRAME_PROBE"))
        return;
    const auto isTabBar = [](const QObject *o) { return qobject_cast<const ui::TabBar *>(o) != nullptr; };
    qApp->installEventFilter(new FirstFrameProbe(isTabBar, [] {
        if (qgetenv("YUNDUOLI_FIRST_FRAME_PROBE") == "libraries") {
            for (const QString &file : platform::loadedLibraries())
                std::printf("library %s\n", qPrintable(file));
        }
    }));
}
