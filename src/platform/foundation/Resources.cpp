#include "platform/foundation/Resources.h"

#include <QFile>

namespace platform {

QString Resources::path(const QString &folder, const QString &fileName) {
    const QString p = QStringLiteral(":/") + folder + QLatin1Char('/') + fileName;
    return QFile::exists(p) ? p : QString();
}

QString Resources::imagePath(const QString &name) {
    if (name.isEmpty())
        return {};
    if (name.contains(QLatin1Char('.')))
        return path(QStringLiteral("images"), name);
    for (const char *ext : {".svg", ".png", ".jpg"}) {
        const QString p = path(QStringLiteral("images"), name + QLatin1String(ext));
        if (!p.isEmpty())
            return p;
    }
    return {};
}

QString Resources::soundPath(const QString &fileName) {
    return path(QStringLiteral("sounds"), fileName);
}

} // namespace platform
