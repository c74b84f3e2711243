/*
 * Defines the log categories and shortens texts and addresses for log lines.
 */
#include "platform/foundation/Logging.h"

#include <QUrl>

Q_LOGGING_CATEGORY(lcNet, "yd.net")
Q_LOGGING_CATEGORY(lcUi, "yd.ui")
Q_LOGGING_CATEGORY(lcStore, "yd.store")
Q_LOGGING_CATEGORY(lcKits, "yd.kits")

namespace logging {

QString cut(QStringView text, qsizetype max) {
    // With a max of 200, a text of 200 stays whole; one of 201 keeps its first 200 and gains
    // "…(201 characters)".
    if (text.size() <= max)
        return text.toString();
    return text.left(max).toString() + QStringLiteral("…(%1 characters)").arg(text.size());
}

QString address(const QUrl &url) {
    return cut(url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo));
}

} // namespace logging
