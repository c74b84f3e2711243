/*
 * Turns a RequestSpec into an HTTP request and reports a parsed JSON value or an error through one
 * of two callbacks. send() picks an idempotency key for writes, start() builds the request, and
 * the finished handler stops the timer and lets readAnswer() judge the reply. A write that fails,
 * times out or is disposed of early leaves its key in a process-wide table, so the same write sent
 * again goes under the same key; a readable answer removes it. The manager, that table and the
 * in-flight count are shared without locks, so calls belong on one thread.
 */
#include "core/net/NetworkCall.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Logging.h"
#include "platform/foundation/ReplyEnd.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>
#include <QUuid>

#include <variant>

namespace net {

QString parameterText(const QVariant &value) {
    // QVariant would write a boolean as "true" or "false"; the form carries 1 or 0.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return value.toString();
}

QByteArray formEncode(const QVariantMap &params) {
    QByteArray out;
    // QVariantMap iterates in key order, so equal parameters give equal bytes, which
    // writeFingerprint() relies on. For example, {b: true, a: "x y"} becomes "a=x%20y&b=1".
    for (auto it = params.constBegin(); it != params.constEnd(); ++it) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(it.key(), "/?");
        out += '=';
        out += QUrl::toPercentEncoding(parameterText(it.value()), "/?");
    }
    return out;
}

QString urlWithQuery(const QString &url, const QByteArray &query) {
    if (query.isEmpty())
        return url;
    // With the query "size=20", "list?page=1" becomes "list?page=1&size=20" and "list" becomes
    // "list?size=20".
    return url + (url.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) + QString::fromLatin1(query);
}

QNetworkAccessManager &networkManager() {
    // Created on first use and kept for the life of the process; it belongs to the thread that
    // first asks for it. Replies are not deleted automatically, so the finished handler and the
    // Disposable in send() do that.
    static QNetworkAccessManager *manager = [] {
        auto *m = new QNetworkAccessManager();
        m->setAutoDeleteReplies(false);
        m->setTransferTimeout(0); // time-outs run on the platform clock
        return m;
    }();
    return *manager;
}

namespace {

rx::Error makeError(int code, const QString &message) {
    return rx::Error{kErrorDomain, code, message};
}

// Decides what an answer is: a parsed JSON value, or the failure to report.
std::variant<QJsonValue, rx::Error> readAnswer(QNetworkReply *reply, const QStringList &accepted) {
    // HTTP-level errors pass this test and are judged by their status, so a 404 is reported as
    // kStatus with its number rather than as a transport failure.
    if (reply->error() != QNetworkReply::NoError &&
        reply->error() < QNetworkReply::ContentAccessDenied) // below 200: no HTTP answer at all
        return makeError(kTransport, reply->errorString());
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299)
        return makeError(kStatus, QStringLiteral("HTTP status %1").arg(status));
    // "Application/JSON; charset=utf-8" is compared as "application/json", so the accepted types
    // must be lower case and without parameters.
    const QString type = reply->header(QNetworkRequest::ContentTypeHeader)
                             .toString()
                             .section(QLatin1Char(';'), 0, 0)
                             .trimmed()
                             .toLower();
    if (!accepted.contains(type))
        return makeError(kContentType, QStringLiteral("unacceptable content type \"%1\"").arg(type));
    const QByteArray body = reply->readAll();
    // A blank body under an accepted type is a successful null answer, not a parse error.
    if (body.trimmed().isEmpty())
        return QJsonValue(QJsonValue::Null);
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return makeError(kNotJson, parseError.errorString());
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

// The writes the service takes as GET (their routes take POST too).
const QStringList &writesSentAsGet() {
    static const QStringList paths{
        QStringLiteral("address/add"),       QStringLiteral("address/update"),    QStringLiteral("address/del"),
        QStringLiteral("order/update"),      QStringLiteral("order/cancel"),      QStringLiteral("collection/add"),
        QStringLiteral("collection/del"),    QStringLiteral("coupon/add"),        QStringLiteral("im/user/addfriend"),
        QStringLiteral("im/user/delfriend"), QStringLiteral("group/cancelgroups")};
    return paths;
}

// The keys of writes whose answers were lost, by what the write sends.
struct LostKeys {
    struct Kept {
        QByteArray key;
        qint64 atMs = 0;
    };
    // Held in memory only, so the keys do not outlast the process.
    QHash<QByteArray, Kept> keys;
    int fresh = 0; // FreshWriteKeys alive
};
LostKeys &lostKeys() {
    static LostKeys keys;
    return keys;
}
constexpr qsizetype kMaxLostKeys = 128;

// What makes two writes the same one: method, address, fields and files.
QByteArray writeFingerprint(const RequestSpec &call) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(call.method == RequestSpec::Method::Get ? QByteArrayView("GET\n") : QByteArrayView("POST\n"));
    hash.addData(call.url.toUtf8());
    hash.addData(QByteArrayView("\n"));
    hash.addData(formEncode(call.params));
    for (const auto &file : call.files) {
        for (const QByteArray &part : {file.name.toUtf8(), file.fileName.toUtf8(), file.contentType, file.data}) {
            hash.addData(QByteArrayView("\n"));
            // The length before each part keeps the boundaries distinct: "ab","c" and "a","bc"
            // would otherwise be told apart only by a separator that file data may itself contain.
            hash.addData(QByteArray::number(part.size()));
            hash.addData(part);
        }
    }
    return hash.result();
}

// The key a write goes with: the one of its lost twin, else a new one.
QByteArray keyFor(const QByteArray &fingerprint) {
    LostKeys &lost = lostKeys();
    const qint64 now = platform::Clock::current().nowMs();
    const auto it = lost.keys.constFind(fingerprint);
    // The entry stays in the table while its key is reused, so another loss does not restart its
    // lifetime. A living FreshWriteKeys bypasses it.
    if (lost.fresh == 0 && it != lost.keys.constEnd() && now - it->atMs <= kLostWriteKeyMs)
        return it->key;
    // An expired or bypassed entry has to go, because keepLostKey() does not overwrite one and
    // would hold on to the old key instead of the new one.
    lost.keys.remove(fingerprint);
    return QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
}

void keepLostKey(const QByteArray &fingerprint, const QByteArray &key) {
    LostKeys &lost = lostKeys();
    const qint64 now = platform::Clock::current().nowMs();
    // Room is made only for a write not yet in a full table: expired keys go first, and if 128 are
    // still left, the one lost longest ago is dropped.
    if (lost.keys.size() >= kMaxLostKeys && !lost.keys.contains(fingerprint)) {
        for (auto it = lost.keys.begin(); it != lost.keys.end();) {
            it = now - it->atMs > kLostWriteKeyMs ? lost.keys.erase(it) : std::next(it);
        }
        if (lost.keys.size() >= kMaxLostKeys) { // the oldest goes
            auto oldest = lost.keys.begin();
            for (auto it = lost.keys.begin(); it != lost.keys.end(); ++it) {
                if (it->atMs < oldest->atMs)
                    oldest = it;
            }
            lost.keys.erase(oldest);
        }
    }
    // The first loss's time stands: the service keeps its answer from then.
    if (!lost.keys.contains(fingerprint))
        lost.keys.insert(fingerprint, LostKeys::Kept{key, now});
}

void forgetLostKey(const QByteArray &fingerprint) {
    lostKeys().keys.remove(fingerprint);
}

QNetworkReply *start(const RequestSpec &call, const QByteArray &writeKey) {
    auto &nam = networkManager();
    const QByteArray encoded = formEncode(call.params);
    if (call.method == RequestSpec::Method::Get) {
        // The query is already percent-encoded, so the address is parsed strictly, without Qt's
        // tolerant repairs.
        QNetworkRequest request(QUrl(urlWithQuery(call.url, encoded), QUrl::StrictMode));
        for (auto it = call.headers.constBegin(); it != call.headers.constEnd(); ++it)
            request.setRawHeader(it.key(), it.value());
        // A key given in the call's own headers wins; send() takes writeKey from there as well, so
        // the kept key and the sent one agree.
        if (!writeKey.isEmpty() && !request.hasRawHeader(kIdempotencyKey))
            request.setRawHeader(kIdempotencyKey, writeKey);
        return nam.get(request);
    }
    QNetworkRequest request{QUrl(call.url)};
    for (auto it = call.headers.constBegin(); it != call.headers.constEnd(); ++it)
        request.setRawHeader(it.key(), it.value());
    // QtNetwork sends a request again by itself when the connection drops before any
    // answer (a kept-alive one the peer closed), though the service may have done it:
    // the key, the same on that resend, lets the service answer the second as the first.
    if (!writeKey.isEmpty() && !request.hasRawHeader(kIdempotencyKey))
        request.setRawHeader(kIdempotencyKey, writeKey);
    if (!call.multipart) {
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/x-www-form-urlencoded; charset=utf-8"));
        return nam.post(request, encoded);
    }
    // No content type is set for this form: the network manager adds it with the boundary that
    // separates the parts.
    auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (auto it = call.params.constBegin(); it != call.params.constEnd(); ++it) {
        QHttpPart field;
        field.setHeader(QNetworkRequest::ContentDispositionHeader,
                        QStringLiteral("form-data; name=\"%1\"").arg(it.key()));
        field.setBody(parameterText(it.value()).toUtf8());
        multi->append(field);
    }
    for (const auto &file : call.files) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"").arg(file.name, file.fileName));
        part.setHeader(QNetworkRequest::ContentTypeHeader, file.contentType);
        part.setBody(file.data);
        multi->append(part);
    }
    QNetworkReply *reply = nam.post(request, multi);
    // The parts must live until the upload ends, so the reply owns them and they are deleted with
    // it.
    multi->setParent(reply);
    return reply;
}

} // namespace

namespace {
int g_inFlight = 0;

// Counts a request from its start until its answer has been handled or it was dropped.
class InFlight {
public:
    InFlight() { ++g_inFlight; }
    ~InFlight() { end(); }
    // The finished handler, the Disposable and the destructor may each call this; m_live makes the
    // request count down once.
    void end() {
        if (m_live)
            --g_inFlight;
        m_live = false;
    }

private:
    bool m_live = true;
};
} // namespace

int requestsInFlight() {
    return g_inFlight;
}

bool isWrite(const RequestSpec &call) {
    if (call.method == RequestSpec::Method::Post)
        return true;
    const QString path = QUrl(call.url).path();
    for (const QString &write : writesSentAsGet()) {
        // The character before the match must be a slash: "/api/order/update" is a write, while
        // "/api/reorder/update" is not, though it ends the same way. The address has to be
        // absolute, so that its path has that leading slash.
        if (path.endsWith(write) && path.at(path.size() - write.size() - 1) == QLatin1Char('/'))
            return true;
    }
    return false;
}

FreshWriteKeys::FreshWriteKeys() {
    // A counter rather than a flag, so guards may overlap. The guard must be alive when send() is
    // called, as the key is chosen there and then.
    ++lostKeys().fresh;
}

FreshWriteKeys::~FreshWriteKeys() {
    --lostKeys().fresh;
}

// Calls at most one of the callbacks, and neither once the returned Disposable has been disposed
// of. Reads skip the key handling: their fingerprint stays empty, which is what the later checks
// test.
rx::Disposable send(const RequestSpec &call, std::function<void(const QJsonValue &)> onAnswer,
                    std::function<void(const rx::Error &)> onFailure) {
    // A write keeps its key from a loss until an answer is read.
    QByteArray fingerprint;
    QByteArray writeKey;
    if (isWrite(call)) {
        fingerprint = writeFingerprint(call);
        writeKey = call.headers.value(kIdempotencyKey);
        if (writeKey.isEmpty())
            writeKey = keyFor(fingerprint);
    }
    // Set as soon as the finished handler starts, so disposing from inside a callback is not taken
    // for a lost answer.
    auto handled = std::make_shared<bool>(false);
    const auto lostAnswer = [fingerprint, writeKey] {
        if (!fingerprint.isEmpty())
            keepLostKey(fingerprint, writeKey);
    };
    // A guarded pointer, since the timer and the Disposable may run after the reply has been
    // deleted.
    QPointer<QNetworkReply> reply = start(call, writeKey);
    auto inFlight = std::make_shared<InFlight>();
    const QUrl url = reply->url();
    auto timedOut = std::make_shared<bool>(false);
    auto timer = std::make_shared<platform::ScopedTimer>();
    timer->after(call.timeoutMs, [reply, timedOut] {
        if (!reply)
            return;
        // An answer or an error the network thread has already queued stands.
        QCoreApplication::sendPostedEvents(reply, QEvent::MetaCall);
        // Looked at again because the events just delivered may have finished the reply or brought
        // an error.
        if (reply && !reply->isFinished() && reply->error() == QNetworkReply::NoError) {
            *timedOut = true;
            // abort() emits finished() before it returns, so the flag is set first; otherwise the
            // handler would report a transport error instead of a time-out.
            reply->abort();
        }
    });
    const QStringList accepted = call.acceptedTypes;
    // Filled in after the handler is built and shared with the Disposable, which can then
    // disconnect this one connection.
    const auto answered = std::make_shared<QMetaObject::Connection>();
    *answered = QObject::connect(
        reply, &QNetworkReply::finished, reply,
        [reply, url, timedOut, timer, accepted, inFlight, fingerprint, lostAnswer, onAnswer = std::move(onAnswer),
         handled, onFailure = std::move(onFailure)] {
            *handled = true;
            timer->cancel();
            reply->deleteLater();
            if (*timedOut) {
                qCWarning(lcNet) << "timed out:" << logging::address(url);
                lostAnswer();
                onFailure(makeError(kTimeout, QStringLiteral("The request timed out.")));
            } else if (auto result = readAnswer(reply, accepted); auto *error = std::get_if<rx::Error>(&result)) {
                qCWarning(lcNet) << "failed:" << logging::address(url) << logging::cut(error->message);
                // Every failure counts as a loss, an error status or an unreadable body included.
                // The key is kept before the callback runs, so a repeat sent from within onFailure
                // already finds it.
                lostAnswer();
                onFailure(*error);
            } else {
                // Any readable JSON settles the key, even if its content is a refusal. Forgetting
                // it before the callback means the same write sent from onAnswer goes out as a new
                // one.
                if (!fingerprint.isEmpty())
                    forgetLostKey(fingerprint);
                onAnswer(std::get<QJsonValue>(result));
            }
            // Ended after the callback, so a follow-up request sent from there is counted before
            // this one stops, unless the callback disposed of this one.
            inFlight->end();
        });
    return rx::Disposable([reply, timer, inFlight, answered, lostAnswer, handled] {
        inFlight->end();
        timer->cancel();
        if (!*handled)
            lostAnswer(); // given up on: it may have arrived all the same
        if (reply) {
            // Only our own handler goes: the reply's other connections carry the abort
            // to the network thread, which hangs up.
            QObject::disconnect(*answered);
            platform::abortReply(reply);
            reply->deleteLater();
        }
    });
}

} // namespace net
