#include "platform/foundation/Resources.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmapCache>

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

QPixmap Resources::image(const QString &name) {
    const QString file = imagePath(name);
    if (file.isEmpty())
        return {};
    const QString key = QStringLiteral("yd-resource:") + file;
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    // Told the format and not to guess, Qt loads that format's plugin alone; guessing, it
    // loads every image format plugin to ask whether it reads a PNG.
    QImageReader reader(file, QFileInfo(file).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    pixmap = QPixmap::fromImageReader(&reader);
    if (!pixmap.isNull())
        QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QString Resources::soundPath(const QString &fileName) {
    return path(QStringLiteral("sounds"), fileName);
}

} // namespace platform
