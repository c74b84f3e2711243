// Pictures of the image host: files under seed/images, or a plain picture drawn for a
// path the seed has no file for, so every seeded picture path shows something.
#include "server/Routes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QMimeDatabase>
#include <QRegularExpression>

namespace server {

namespace {

Reply notFound() {
    Reply reply = envelope(404, QStringLiteral("图片不存在"));
    reply.status = 404;
    return reply;
}

// Plain names joined by "/": no "..", no hidden files, no absolute paths.
bool isSafePath(const QString &path) {
    static const QRegularExpression segment(QStringLiteral("^[A-Za-z0-9_\\-][A-Za-z0-9_.\\-]{0,99}$"));
    if (path.isEmpty() || path.size() > 256)
        return false;
    const QStringList segments = path.split(QLatin1Char('/'));
    if (segments.size() > 8)
        return false;
    return std::all_of(segments.begin(), segments.end(), [](const QString &s) {
        return segment.match(s).hasMatch() && !s.contains(QLatin1String(".."));
    });
}

QImage drawPicture(const QString &path) {
    constexpr int kSide = 160;
    const size_t seed = qHash(path);
    const QColor base = QColor::fromHsv(int(seed % 360), 90, 230);
    const QColor mark = base.darker(125);
    QImage image(kSide, kSide, QImage::Format_RGB32);
    image.fill(base);
    // A round mark in the middle, so pictures are told apart at a glance.
    const int centre = kSide / 2;
    const int radius = kSide / 4;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const int dx = x - centre;
            const int dy = y - centre;
            if (dx * dx + dy * dy <= radius * radius)
                image.setPixelColor(x, y, mark);
        }
    }
    return image;
}

} // namespace

Reply imageReply(const QString &seedDir, const QString &path) {
    if (!isSafePath(path))
        return notFound();
    const QDir root(QDir(seedDir).filePath(QStringLiteral("images")));
    const QFileInfo file(root.filePath(path));
    const QString rootPath = root.canonicalPath();
    if (file.isFile() && !rootPath.isEmpty() && file.canonicalFilePath().startsWith(rootPath + QLatin1Char('/'))) {
        QFile in(file.canonicalFilePath());
        if (in.open(QIODevice::ReadOnly)) {
            const QByteArray type = QMimeDatabase().mimeTypeForFile(file).name().toLatin1();
            return Reply{200, type, in.readAll()};
        }
    }

    const QString suffix = file.suffix().toLower();
    QByteArray format;
    QByteArray type;
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) {
        format = "JPG";
        type = "image/jpeg";
    } else if (suffix == QLatin1String("png")) {
        format = "PNG";
        type = "image/png";
    } else {
        return notFound();
    }
    if (!QImageWriter::supportedImageFormats().contains(format.toLower())) {
        format = "PNG";
        type = "image/png";
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    drawPicture(path).save(&buffer, format.constData());
    return Reply{200, type, bytes};
}

} // namespace server
