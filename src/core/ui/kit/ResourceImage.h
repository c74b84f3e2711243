#pragma once

#include "platform/foundation/Resources.h"

#include <QIcon>
#include <QPixmap>

// A picture of the program's own by the name the pages use; null when there is none.
inline QPixmap resourceImage(const QString &name) {
    return platform::Resources::image(name);
}

// The same picture as a button's or bar item's icon.
inline QIcon resourceIcon(const QString &name) {
    return QIcon(platform::Resources::imagePath(name));
}
