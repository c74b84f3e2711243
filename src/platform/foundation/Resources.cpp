#include "platform/foundation/Resources.h"

#include <QFile>
#include <QFileInfo>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <memory>

namespace platform {

namespace {

// The picture drawn at `size` on a clear ground.
QPixmap drawnSvg(QSvgRenderer &svg, const QSize &size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    svg.render(&painter);
    return pixmap;
}

// Reads the file at its first drawing; a copy shares the read document.
class SvgIconEngine : public QIconEngine {
public:
    explicit SvgIconEngine(const QString &file) : m_file(file) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override {
        if (QSvgRenderer *svg = renderer(); svg->isValid())
            svg->render(painter, QRectF(rect));
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override {
        QSvgRenderer *svg = renderer();
        return svg->isValid() ? drawnSvg(*svg, size) : QPixmap();
    }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override {
        const QSize natural = renderer()->defaultSize();
        return natural.isEmpty() ? size : natural.scaled(size, Qt::KeepAspectRatio);
    }
    QIconEngine *clone() const override { return new SvgIconEngine(*this); }
    QString key() const override { return QStringLiteral("yd-svg"); }
    bool isNull() override { return !renderer()->isValid(); }

private:
    QSvgRenderer *renderer() {
        if (!m_renderer)
            m_renderer = std::make_shared<QSvgRenderer>(m_file);
        return m_renderer.get();
    }

    QString m_file;
    std::shared_ptr<QSvgRenderer> m_renderer;
};

} // namespace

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
    const QByteArray format = QFileInfo(file).suffix().toLower().toLatin1();
    if (format == "svg") {
        // Drawn by Qt Svg at its own size, as the image plugin would, without loading it.
        QSvgRenderer svg(file);
        if (svg.isValid() && !svg.defaultSize().isEmpty())
            pixmap = drawnSvg(svg, svg.defaultSize());
    } else {
        // Told the format and not to guess, Qt loads that format's plugin alone; guessing,
        // it loads every image format plugin to ask whether it reads a PNG.
        QImageReader reader(file, format);
        reader.setAutoDetectImageFormat(false);
        pixmap = QPixmap::fromImageReader(&reader);
    }
    if (!pixmap.isNull())
        QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QIcon Resources::icon(const QString &name) {
    const QString file = imagePath(name);
    if (file.isEmpty())
        return {};
    if (file.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        return QIcon(new SvgIconEngine(file));
    return QIcon(file);
}

QString Resources::soundPath(const QString &fileName) {
    return path(QStringLiteral("sounds"), fileName);
}

} // namespace platform
