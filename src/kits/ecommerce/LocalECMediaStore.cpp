/*
 * Posts a picture to the image host as a multipart form and turns the reply into at most one
 * success or failure. The callbacks and the timer of an upload sit in one shared UploadCall, held
 * by the timer, the signal handlers and the returned Disposable. The answer and a disposal both
 * empty it through end(), so whatever comes after finds no callback left to run. The time-out
 * reports nothing itself: it aborts the reply and leaves the report to the finished handler, which
 * asks readAnswer() for the result.
 */
#include "kits/ecommerce/LocalECMediaStore.h"

#include "kits/common/SessionSource.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Logging.h"
#include "platform/foundation/ReplyEnd.h"
#include "platform/foundation/Settings.h"

#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include <variant>

namespace kits {

namespace {

constexpr int kStoreOk = 10000;

rx::Error mediaError(int code, const QString &message) {
    return rx::Error{kMediaErrorDomain, code, message};
}

// Judged by the leading bytes alone; the file name plays no part.
QByteArray pictureType(const QByteArray &data) {
    if (data.startsWith("\xFF\xD8\xFF"))
        return QByteArrayLiteral("image/jpeg");
    if (data.startsWith("\x89PNG"))
        return QByteArrayLiteral("image/png");
    return QByteArrayLiteral("application/octet-stream"); // the store refuses it
}

// A header parameter's text with nothing that could end the header or the quotes.
QString headerSafe(QString text) {
    return text.remove(QLatin1Char('"')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QLatin1Char('\\'));
}

QHttpPart formField(const QString &name, const QByteArray &value) {
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"%1\"").arg(name));
    part.setBody(value);
    return part;
}

// The body has no parent yet, so the caller must give it an owner; upload() hands it to the reply.
QHttpMultiPart *uploadBody(const MediaUpload &upload, const QString &token) {
    auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    multi->append(formField(QStringLiteral("token"), token.toUtf8()));
    multi->append(formField(QStringLiteral("space"), upload.space.toUtf8()));
    multi->append(formField(QStringLiteral("dir"), upload.directory.toUtf8()));
    multi->append(formField(QStringLiteral("name"), upload.fileName.toUtf8()));
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"file\"; filename=\"%1\"").arg(headerSafe(upload.fileName)));
    file.setHeader(QNetworkRequest::ContentTypeHeader, pictureType(upload.data));
    file.setBody(upload.data);
    multi->append(file);
    return multi;
}

// The envelope: "code" 10000 with "resultCode"."url", or a refusal with its "message".
// Refusals may come with an error status; anything else is a failed transport. The
// private space is never served, so the store gives its files no address: they get
// one that names them ("mediastore://jqxprivate/<dir>/<name>").
std::variant<QString, rx::Error> readAnswer(QNetworkReply *reply, bool timedOut, const MediaUpload &upload) {
    // Asked first, because an aborted reply also carries a network error and would otherwise be
    // reported with that error's text.
    if (timedOut)
        return mediaError(kMediaTransport, QStringLiteral("The upload timed out."));
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    if (answer.contains(QLatin1String("code"))) {
        // Going through QVariant accepts the code as a number or as text, so 10000 and "10000"
        // both count.
        const int code = answer.value(QLatin1String("code")).toVariant().toInt();
        const QString url = answer.value(QLatin1String("resultCode")).toObject().value(QLatin1String("url")).toString();
        if (code == kStoreOk && !url.isEmpty())
            return url;
        // Reached only when the url is empty. A public picture with code 10000 but no url matches
        // no branch here and ends below as a transport failure.
        if (code == kStoreOk && upload.space == kMediaSpacePrivate)
            return QStringLiteral("mediastore://%1/%2/%3").arg(upload.space, upload.directory, upload.fileName);
        if (code != kStoreOk)
            return mediaError(kMediaRefused, answer.value(QLatin1String("message")).toString());
    }
    if (reply->error() != QNetworkReply::NoError)
        return mediaError(kMediaTransport, reply->errorString());
    return mediaError(kMediaTransport, QStringLiteral("The store's answer could not be read."));
}

struct UploadCall {
    MediaProgress progress;
    MediaSuccess success;
    MediaFailure failure;
    platform::TimerId timer = 0;
    bool timedOut = false;

    // Dropping the callbacks also frees what they captured. A caller that still has to run one
    // must move or copy it out first, as the handlers in upload() do.
    void end() {
        platform::Clock::current().cancel(timer);
        progress = nullptr;
        success = nullptr;
        failure = nullptr;
    }
};

} // namespace

LocalECMediaStore::LocalECMediaStore() : m_network(std::make_unique<QNetworkAccessManager>()) {
    m_network->setTransferTimeout(0); // the time-out runs on the platform clock
}

LocalECMediaStore::~LocalECMediaStore() {
    // Uploads still running end without a word to their callers.
    const auto replies = m_network->findChildren<QNetworkReply *>();
    for (QNetworkReply *reply : replies) {
        // Disconnecting before the abort keeps the finished handler from running. A timer still
        // pending holds the reply by QPointer, which is null once the network manager has deleted
        // it, so it then does nothing.
        reply->disconnect();
        platform::abortReply(reply);
    }
}

// Callbacks are not run before this returns. Disposing the result stops the upload, and neither
// success nor failure is reported after that.
rx::Disposable LocalECMediaStore::upload(const MediaUpload &upload, MediaProgress progress, MediaSuccess success,
                                         MediaFailure failure) {
    auto call = std::make_shared<UploadCall>(UploadCall{std::move(progress), std::move(success), std::move(failure)});
    const bool knownSpace = upload.space == kMediaSpacePublic || upload.space == kMediaSpacePrivate;
    const QString token = sessionToken();
    if (!knownSpace || upload.data.isEmpty() || token.isEmpty()) {
        // Answered later all the same, as every upload is.
        const rx::Error error = !knownSpace             ? mediaError(kMediaBadUpload, QStringLiteral("unknown space"))
                                : upload.data.isEmpty() ? mediaError(kMediaBadUpload, QStringLiteral("no picture data"))
                                                        : mediaError(kMediaNoSession, QStringLiteral("no session"));
        // Queued on the network manager, so the failure is dropped if the store is destroyed
        // first. If the caller has disposed the call meanwhile, the moved failure is empty and
        // nothing is reported.
        QMetaObject::invokeMethod(
            m_network.get(),
            [call, error] {
                auto failure = std::move(call->failure);
                call->end();
                if (failure)
                    failure(error);
            },
            Qt::QueuedConnection);
        return rx::Disposable([call] { call->end(); });
    }

    // The word is appended without a slash, so the image host setting has to end in one;
    // pathOnHost() counts on the same.
    const QUrl target(platform::Settings::instance().imageHost() + QStringLiteral("upload"));
    QHttpMultiPart *body = uploadBody(upload, token);
    QPointer<QNetworkReply> reply = m_network->post(QNetworkRequest(target), body);
    // post() does not take the body over, and it must live as long as the sending does. As a child
    // it is deleted with the reply.
    body->setParent(reply);
    call->timer = platform::Clock::current().after(kTimeoutMs, [reply, call] {
        if (reply) {
            // Set before the abort, so that a finished signal raised by it is already read as a
            // time-out.
            call->timedOut = true;
            platform::abortReply(reply);
        }
    });
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [call](qint64 sent, qint64 total) {
        // Qt gives a total of -1 while the size is unknown, and such reports are not passed on.
        if (call->progress && total > 0) {
            // Cancelling runs end(), which clears call->progress; without the copy the function
            // would be destroyed while it runs.
            auto progress = call->progress; // it may cancel the upload
            progress(sent, total);
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, call, upload] {
        reply->deleteLater();
        const auto result = readAnswer(reply, call->timedOut, upload);
        // Taken out before end() clears them, and end() runs before either is called, so the timer
        // is already cancelled when the caller's code starts.
        auto success = std::move(call->success);
        auto failure = std::move(call->failure);
        call->end();
        if (const auto *url = std::get_if<QString>(&result)) {
            if (success)
                success(*url);
            return;
        }
        const rx::Error &error = std::get<rx::Error>(result);
        qCWarning(lcKits) << "mediastore: upload failed:" << error.code << error.message;
        if (failure)
            failure(error);
    });
    return rx::Disposable([reply, call] {
        call->end();
        if (reply) {
            // With the finished handler cut off, its deleteLater() will not run, so the reply is
            // released here.
            reply->disconnect();
            platform::abortReply(reply);
            reply->deleteLater();
        }
    });
}

QString ECMediaStore::pathOnHost(const QString &url) {
    const QString imageHost = platform::Settings::instance().imageHost();
    // An empty host is a prefix of any text, so it is ruled out first. With a host "H/",
    // "H/a/b.jpg?x=1" gives "/a/b.jpg?x=1", the query kept; a URL from elsewhere goes through
    // QUrl, whose path leaves the query out.
    if (!imageHost.isEmpty() && url.startsWith(imageHost))
        return QLatin1Char('/') + url.mid(imageHost.size());
    return QUrl(url).path();
}

} // namespace kits
