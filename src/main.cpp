#include "platform/foundation/Settings.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("yunduoli"));
    QApplication::setOrganizationName(QStringLiteral("yunduoli"));
    QLabel window(platform::Settings::instance().value(QStringLiteral("app/name")));
    window.resize(320, 568);
    window.show();
    return app.exec();
}
