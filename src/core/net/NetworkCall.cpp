#include "core/net/NetworkCall.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Logging.h"
#include "platform/foundation/ReplyEnd.h"

#include <QCoreApplication>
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
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return value.toString();
}

QByteArray formEncode(const QVariantMap &params) {
    QByteArray out;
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
    return url + (url.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) + QString::fromLatin1(query);
}

QNetworkAccessManager &networkManager() {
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
    if (reply->error() != QNetworkReply::NoError &&
        reply->error() < QNetworkReply::ContentAccessDenied) // below 200: no HTTP answer at all
        return makeError(kTransport, reply->errorString());
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299)
        return makeError(kStatus, QStringLiteral("HTTP status %1").arg(status));
    const QString type = reply->header(QNetworkRequest::ContentTypeHeader)
                             .toString()
                             .section(QLatin1Char(';'), 0, 0)
                             .trimmed()
                             .toLower();
    if (!accepted.contains(type))
        return makeError(kContentType, QStringLiteral("unacceptable content type \"%1\"").arg(type));
    const QByteArray body = reply->readAll();
    if (body.trimmed().isEmpty())
        return QJsonValue(QJsonValue::Null);
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return makeError(kNotJson, parseError.errorString());
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

QNetworkReply *start(const RequestSpec &call) {
    auto &nam = networkManager();
    const QByteArray encoded = formEncode(call.params);
    if (call.method == RequestSpec::Method::Get) {
        QNetworkRequest request(QUrl(urlWithQuery(call.url, encoded), QUrl::StrictMode));
        for (auto it = call.headers.constBegin(); it != call.headers.constEnd(); ++it)
            request.setRawHeader(it.key(), it.value());
        return nam.get(request);
    }
    QNetworkRequest request{QUrl(call.url)};
    for (auto it = call.headers.constBegin(); it != call.headers.constEnd(); ++it)
        request.setRawHeader(it.key(), it.value());
    // QtNetwork sends a POST again by itself when the connection drops before any answer
    // (a kept-alive one the peer closed), though the service may have done it: the key,
    // the same on that resend, lets the service answer the second as the first.
    if (!request.hasRawHeader(kIdempotencyKey))
        request.setRawHeader(kIdempotencyKey, QUuid::createUuid().toByteArray(QUuid::WithoutBraces));
    if (!call.multipart) {
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/x-www-form-urlencoded; charset=utf-8"));
        return nam.post(request, encoded);
    }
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

rx::Disposable send(const RequestSpec &call, std::function<void(const QJsonValue &)> onAnswer,
                    std::function<void(const rx::Error &)> onFailure) {
    QPointer<QNetworkReply> reply = start(call);
    auto inFlight = std::make_shared<InFlight>();
    const QUrl url = reply->url();
    auto timedOut = std::make_shared<bool>(false);
    auto timer = std::make_shared<platform::ScopedTimer>();
    timer->after(call.timeoutMs, [reply, timedOut] {
        if (!reply)
            return;
        // An answer or an error the network thread has already queued stands.
        QCoreApplication::sendPostedEvents(reply, QEvent::MetaCall);
        if (reply && !reply->isFinished() && reply->error() == QNetworkReply::NoError) {
            *timedOut = true;
            reply->abort();
        }
    });
    const QStringList accepted = call.acceptedTypes;
    const auto answered = std::make_shared<QMetaObject::Connection>();
    *answered = QObject::connect(
        reply, &QNetworkReply::finished, reply,
        [reply, url, timedOut, timer, accepted, inFlight, onAnswer = std::move(onAnswer),
         onFailure = std::move(onFailure)] {
            timer->cancel();
            reply->deleteLater();
            if (*timedOut) {
                qCWarning(lcNet) << "timed out:" << logging::address(url);
                onFailure(makeError(kTimeout, QStringLiteral("The request timed out.")));
            } else if (auto result = readAnswer(reply, accepted); auto *error = std::get_if<rx::Error>(&result)) {
                qCWarning(lcNet) << "failed:" << logging::address(url) << logging::cut(error->message);
                onFailure(*error);
            } else {
                onAnswer(std::get<QJsonValue>(result));
            }
            inFlight->end();
        });
    return rx::Disposable([reply, timer, inFlight, answered] {
        inFlight->end();
        timer->cancel();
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
