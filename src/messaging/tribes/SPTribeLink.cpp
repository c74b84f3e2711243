/*
 * Writes and parses the link held in a tribe's QR code, reading scheme and host from the settings
 * on each call so that a changed setting takes effect at once.
 */
#include "messaging/tribes/SPTribeLink.h"

#include "platform/foundation/Settings.h"

#include <QHash>
#include <QUrl>

QString SPTribeLink::scheme() {
    return platform::Settings::instance().value(QStringLiteral("messaging/tribeLinkScheme"),
                                                QStringLiteral("yunduoli"));
}

QString SPTribeLink::host() {
    return platform::Settings::instance().value(QStringLiteral("messaging/tribeLinkHost"),
                                                QStringLiteral("im.yunduoli.com"));
}

QString SPTribeLink::write(const QString &tribeId) {
    // The three-argument arg() fills all places in one pass, so a percent sign in the escaped id
    // is not taken for a place marker. The id "a&b" is written as a%26b.
    return QStringLiteral("%1://%2/searchTribe?tribeId=%3")
        .arg(scheme(), host(), QString::fromLatin1(QUrl::toPercentEncoding(tribeId)));
}

std::optional<QString> SPTribeLink::read(const QString &text) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != scheme() || url.path() != QLatin1String("/searchTribe"))
        return std::nullopt;
    // Kept encoded so that a%26b is still one piece at the split below and decodes to "a&b"
    // afterwards.
    const QString query = url.query(QUrl::FullyEncoded);
    if (query.isEmpty())
        return std::nullopt;
    QHash<QString, QString> pairs;
    // Split before unescaping: a written id keeps an escaped "&" or "=" of its own.
    for (const QString &piece : query.split(QLatin1Char('&'))) {
        const QStringList parts = piece.split(QLatin1Char('='));
        // A piece without "=" has no value and is skipped.
        if (parts.size() < 2)
            continue;
        // A later pair with the same key wins; a=b=c gives the key a the value c.
        pairs.insert(QUrl::fromPercentEncoding(parts.first().toUtf8()),
                     QUrl::fromPercentEncoding(parts.last().toUtf8()));
    }
    const QString id = pairs.value(QStringLiteral("tribeId"));
    // A missing key also gives an empty string, so both cases end here.
    if (id.isEmpty())
        return std::nullopt;
    return id;
}
