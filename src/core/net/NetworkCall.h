#pragma once

#include "platform/rx/Observable.h"

#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QHttpMultiPart;
class QNetworkAccessManager;

namespace net {

// One HTTP exchange as the request objects describe it.
struct RequestSpec {
    enum class Method { Get, Post };
    struct FilePart {
        QString name;
        QString fileName;
        QByteArray contentType;
        QByteArray data;
    };

    Method method = Method::Get;
    QString url;
    QVariantMap params;
    QHash<QByteArray, QByteArray> headers;
    bool multipart = false; // POST as multipart form: the parameters as fields, then the files
    QList<FilePart> files;
    qint64 timeoutMs = 60000;
    QStringList acceptedTypes;
};

// Form and query encoding: UTF-8 key=value pairs joined by "&", keys in order, every
// character escaped but letters, digits, "-", "." "_", "~", "/" and "?".
QByteArray formEncode(const QVariantMap &params);
// The text a parameter value travels as (numbers in decimal, booleans as 1/0).
QString parameterText(const QVariant &value);
// The URL with the query appended ("&" when it already has one).
QString urlWithQuery(const QString &url, const QByteArray &query);

// The header every POST carries: one new key per request, which QtNetwork's own resend
// of it carries again.
inline const QByteArray kIdempotencyKey = QByteArrayLiteral("Idempotency-Key");

// Sends one request; exactly one of the two callbacks runs on the main thread unless
// the returned handle is disposed first, which aborts the request.
rx::Disposable send(const RequestSpec &call, std::function<void(const QJsonValue &)> onAnswer,
                    std::function<void(const rx::Error &)> onFailure);

QNetworkAccessManager &networkManager();

// Requests sent whose answer has not been handled yet (tests wait for 0).
int requestsInFlight();

inline const QString kErrorDomain = QStringLiteral("com.yunduoli.net");
enum ErrorCode { kTransport = 1, kTimeout = 2, kStatus = 3, kContentType = 4, kNotJson = 5 };

} // namespace net
