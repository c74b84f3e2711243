#include "community/JQXPictureUrl.h"

#include "community/JQXPicModel.h"
#include "community/JQXPictureModel.h"
#include "platform/foundation/Settings.h"

QString JQXPictureUrl::urlFor(const QString &pathOrUrl) {
    const QString value = pathOrUrl.trimmed();
    if (value.isEmpty())
        return QString();
    if (value.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        value.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return value;
    QString host = platform::Settings::instance().imageHost();
    QStringView path(value);
    while (path.startsWith(QLatin1Char('/')))
        path = path.mid(1);
    if (!host.isEmpty() && !host.endsWith(QLatin1Char('/')))
        host += QLatin1Char('/');
    return host + path.toString();
}

QStringList JQXPictureUrl::fullUrls(const QList<JQXPicModel> &pics) {
    QStringList out;
    for (const auto &p : pics)
        out << urlFor(p.pic);
    return out;
}

QStringList JQXPictureUrl::smallUrls(const QList<JQXPicModel> &pics) {
    QStringList out;
    for (const auto &p : pics)
        out << urlFor(p.small_pic.isEmpty() ? p.pic : p.small_pic);
    return out;
}

QStringList JQXPictureUrl::urls(const QList<JQXPictureModel> &pictures) {
    QStringList out;
    for (const auto &p : pictures)
        out << urlFor(p.url);
    return out;
}
