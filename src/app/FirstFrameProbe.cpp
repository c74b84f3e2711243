#include "app/FirstFrameProbe.h"

#include "platform/foundation/ProcessMemory.h"
#include "platform/ui/TabBar.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>

void FirstFrameProbe::installIfRequested() {
    if (qEnvironmentVariableIsEmpty("YUNDUOLI_FIRST_FRAME_PROBE"))
        return;
    qApp->installEventFilter(new FirstFrameProbe);
}

bool FirstFrameProbe::eventFilter(QObject *watched, QEvent *event) {
    if (!m_reported && event->type() == QEvent::Paint && qobject_cast<ui::TabBar *>(watched)) {
        m_reported = true;
        // After this paint has finished, so the frame is really on screen.
        QTimer::singleShot(0, qApp, [] {
            if (qgetenv("YUNDUOLI_FIRST_FRAME_PROBE") == "libraries") {
                for (const QString &file : platform::loadedLibraries())
                    std::printf("library %s\n", qPrintable(file));
            }
            std::printf("first-frame %ld\n", platform::peakResidentKiB());
            std::fflush(stdout);
            QApplication::exit(0);
        });
    }
    return QObject::eventFilter(watched, event);
}
