#pragma once

#include <QLoggingCategory>
#include <QString>

class QUrl;

// One category per layer; none of them ever carries a token, password, key or signed text.
Q_DECLARE_LOGGING_CATEGORY(lcNet)
Q_DECLARE_LOGGING_CATEGORY(lcUi)
Q_DECLARE_LOGGING_CATEGORY(lcStore)
Q_DECLARE_LOGGING_CATEGORY(lcKits)

namespace logging {

// What a log line keeps of a text: answers and picture addresses can be megabytes
// long, so at most `max` characters and the length of the whole.
QString cut(QStringView text, qsizetype max = 200);
// An address as logged: without its query (tokens, signed texts) and user, then cut.
QString address(const QUrl &url);

} // namespace logging
