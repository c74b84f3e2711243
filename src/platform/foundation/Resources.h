#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace platform {

// The program's own files, by the names the pages use ("guide_one", "result.mp3").
// Pictures live under resources/images, sounds under resources/sounds, pages under
// resources/html; an empty answer means there is no such resource.
class Resources {
public:
    // ":/images/<name>.svg", .png or .jpg (a name with an extension is taken as it is).
    static QString imagePath(const QString &name);
    // The picture itself, read as its extension says (null when there is none).
    static QPixmap image(const QString &name);
    // The picture as an icon, drawn sharp at any size; an SVG is drawn by Qt Svg itself,
    // without loading the icon engine plugin as QIcon(file) does.
    static QIcon icon(const QString &name);
    static QString soundPath(const QString &fileName);
    // A resource file under its folder ("html", "zhuce.html").
    static QString path(const QString &folder, const QString &fileName);
};

} // namespace platform
