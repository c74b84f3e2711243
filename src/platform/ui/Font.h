#pragma once

#include <QFont>

namespace ui {

// Fonts sized in points of the phone screen (one point is one device-independent
// pixel), so a page's "system font of size 13" reads the same as on the phone.
struct Font {
    static QFont systemFont(qreal size);
    static QFont boldSystemFont(qreal size);
    static QFont named(const QString &family, qreal size, bool bold = false);
};

} // namespace ui
