#include "platform/ui/Font.h"

#include <QApplication>

namespace ui {

QFont Font::systemFont(qreal size) {
    QFont f = QApplication::font();
    f.setPixelSize(qMax(1, qRound(size)));
    f.setBold(false);
    return f;
}

QFont Font::boldSystemFont(qreal size) {
    QFont f = systemFont(size);
    f.setBold(true);
    return f;
}

QFont Font::named(const QString &family, qreal size, bool bold) {
    // A family the system lacks falls back to the application's font.
    QFont f = systemFont(size);
    if (!family.isEmpty())
        f.setFamilies({family, QApplication::font().family()});
    f.setBold(bold || family.contains(QLatin1String("Bold"), Qt::CaseInsensitive));
    return f;
}

} // namespace ui
