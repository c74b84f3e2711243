// The yardstick of the start-up benchmark: a bare Qt Widgets window of the program's
// size, reporting its first painted frame the way the program does.
#include "app/FirstFrameProbe.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    app.installEventFilter(new FirstFrameProbe([](const QObject *o) { return o->isWidgetType(); }));
    QLabel window(QStringLiteral("云朵狸"));
    window.resize(320, 568);
    window.show();
    return app.exec();
}
