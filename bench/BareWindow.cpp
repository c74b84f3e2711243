// The yardstick of the start-up benchmark: a bare Qt Widgets window of the program's
// size, reporting its first painted frame the way the program does.
#include "platform/foundation/ProcessMemory.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>

#include <cstdio>

namespace {
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (!m_done && event->type() == QEvent::Paint && watched->isWidgetType()) {
            m_done = true;
            QTimer::singleShot(0, qApp, [] {
                std::printf("first-frame %ld\n", platform::peakResidentKiB());
                std::fflush(stdout);
                QApplication::exit(0);
            });
        }
        return false;
    }

private:
    bool m_done = false;
};
} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    app.installEventFilter(new FirstPaint);
    QLabel window(QStringLiteral("云朵狸"));
    window.resize(320, 568);
    window.show();
    return app.exec();
}
