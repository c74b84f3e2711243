// Renders the program's SVG icon as the PNG sizes of the hicolor icon theme, at build
// time: render-icon SVG OUT_DIR SIZE... writes OUT_DIR/<n>x<n>/apps/yunduoli.png.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: render-icon SVG OUT_DIR SIZE...\n");
        return 2;
    }
    QSvgRenderer svg(args[1]);
    if (!svg.isValid())
        return 1;
    for (qsizetype i = 3; i < args.size(); ++i) {
        const int n = args[i].toInt();
        QImage image(n, n, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
        painter.end();
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(args[2]).arg(n);
        if (!QDir().mkpath(dir) || !image.save(dir + QStringLiteral("/yunduoli.png")))
            return 1;
    }
    return 0;
}
