#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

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

    QString route() const { return host + QLatin1Char('/') + path; }
};

// application/x-www-form-urlencoded text (a form body or a query): "&"-joined pairs,
// "+" is a space, percent-escapes are UTF-8.
NameValues parseUrlEncoded(const QByteArray &text);

// The boundary parameter of a multipart content type, quotes removed; empty when the
// type is not multipart or names none.
QByteArray multipartBoundary(const QByteArray &contentType);

// The parts of a multipart/form-data body; nullopt when the body does not follow the
// boundary (a truncated or foreign body).
std::optional<QList<RecordedRequest::Part>> parseMultipart(const QByteArray &body,
                                                           const QByteArray &boundary);

} // namespace server
