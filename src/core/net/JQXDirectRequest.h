#pragma once

#include "platform/rx/Observable.h"

#include <QJsonValue>
#include <QVariantMap>

// The requests some community pages send with the HTTP client itself rather than
// through Httphelper: only the parameters the page names (no "source"), no forced
// logout on code 40000, the client's own time-out, and a JSON answer accepted also
// as "text/plain".
class JQXDirectRequest {
public:
    static constexpr qint64 kTimeoutMs = 60000;

    static rx::Observable<QJsonValue> GET(const QString &url, const QVariantMap &params);
    static rx::Observable<QJsonValue> POST(const QString &url, const QVariantMap &params);
    // The same with a time-out and accepted types of the caller's own.
    static rx::Observable<QJsonValue> send(bool post, const QString &url, const QVariantMap &params, qint64 timeoutMs,
                                           const QStringList &acceptedTypes);
    static const QStringList &acceptedContentTypes();
};
