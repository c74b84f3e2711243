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

// What stands for a person's picture while it loads and where there is none: one figure
// for every person, in every list and page.
inline QPixmap avatarPlaceholder() {
    return platform::Resources::image(QStringLiteral("myInfo_normalHeader"));
}
