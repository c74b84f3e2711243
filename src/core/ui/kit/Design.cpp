/*
 * Turns a picture reference into an address: a whole web address passes through trimmed, anything
 * else is joined to the configured image host.
 */
#include "core/ui/kit/Design.h"

#include "platform/foundation/Settings.h"

QString Design::imageUrl(const QString &path) {
    const QString value = path.trimmed();
    if (value.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        value.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return value;
    QStringView rest(value);
    // Drops every leading slash: "//a/b.png" with host "h" gives "h/a/b.png".
    while (rest.startsWith(QLatin1Char('/')))
        rest = rest.mid(1);
    // No reference, no picture: the host alone would answer 404.
    if (rest.isEmpty())
        return QString();
    QString host = platform::Settings::instance().imageHost();
    if (!host.isEmpty() && !host.endsWith(QLatin1Char('/')))
        host += QLatin1Char('/');
    return host + rest.toString();
}
