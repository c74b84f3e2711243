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

// The header every write carries, whatever its method. A write whose answer was lost
// (none in time, a broken one, the line cut, given up) keeps its key for as long as the
// service keeps answers: the same write sent again (same method, address, fields and
// files) carries it again, so the service answers it as the first instead of doing it
// twice. An answer read ends that; QtNetwork's own resend carries the key too.
inline const QByteArray kIdempotencyKey = QByteArrayLiteral("Idempotency-Key");
inline constexpr qint64 kLostWriteKeyMs = 10 * 60 * 1000;

// Every POST, and the service's writes that travel as GET.
bool isWrite(const RequestSpec &call);

// While one lives, writes started go with a new key: for a write looked for after its
// lost answer and found missing, so an answer the service may keep under the old key
// (of a record since gone) is not given for it.
class FreshWriteKeys {
public:
    FreshWriteKeys();
    ~FreshWriteKeys();
    FreshWriteKeys(const FreshWriteKeys &) = delete;
    FreshWriteKeys &operator=(const FreshWriteKeys &) = delete;
};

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
