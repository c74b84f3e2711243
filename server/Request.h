#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <limits>
#include <optional>

namespace server {

using NameValues = QList<QPair<QString, QString>>;

// One request as it reached the stand-in, decoded once, for the routes and for tests.
struct RecordedRequest {
    QString method; // "GET", "POST", ...
    QString host;   // "main", "community", "shop", "test", "images"
    QString path;   // after the host prefix, e.g. "user/money"
    NameValues query;
    NameValues form; // form body fields, and the text fields of a multipart body
    QByteArray rawQuery;
    QByteArray body;
    QByteArray contentType;
    QHash<QByteArray, QByteArray> headers; // lower-case names
    struct Part {
        QString name;
        QString fileName;
        QByteArray contentType;
        QByteArray data;
    };
    QList<Part> parts;
    QString remoteAddress; // the peer's address
    // Whether the caller still waits for the answer (its connection is open); unset: yes.
    std::function<bool()> callerWaiting;

    QString route() const { return host + QLatin1Char('/') + path; }
    // The form or query held more than the caps allow: answered as bad input.
    bool overCaps = false;
};

// What the access log keeps of one request: never its body or parameters.
struct LoggedRequest {
    QString method;
    QString route;
    int status = 0;
    qint64 atMs = 0;     // when it was answered: the program's monotonic clock, in ms
    qsizetype bytes = 0; // the request body's length
};

// Bounds for decoding a form; a form over them is refused as a whole.
struct FormCaps {
    qsizetype maxFields = 1000;
    qsizetype maxValueBytes = 256 * 1024;
};

// application/x-www-form-urlencoded text (a form body or a query): "&"-joined pairs,
// "+" is a space, percent-escapes are UTF-8.
NameValues parseUrlEncoded(const QByteArray &text);
// The same within caps; nullopt as soon as the text holds more fields or a longer
// value (encoded) than they allow, without decoding the rest.
std::optional<NameValues> parseUrlEncoded(const QByteArray &text, const FormCaps &caps);

// The boundary parameter of a multipart content type, quotes removed; empty when the
// type is not multipart or names none.
QByteArray multipartBoundary(const QByteArray &contentType);

// The parts of a multipart/form-data body; nullopt when the body does not follow the
// boundary (a truncated or foreign body).
// Past `maxParts` parts it stops and answers nullopt too.
std::optional<QList<RecordedRequest::Part>> parseMultipart(const QByteArray &body, const QByteArray &boundary,
                                                           qsizetype maxParts = std::numeric_limits<qsizetype>::max());

} // namespace server
