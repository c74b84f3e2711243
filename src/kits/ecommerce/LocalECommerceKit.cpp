#include "kits/ecommerce/LocalECommerceKit.h"

#include "kits/common/LocalDevice.h"
#include "platform/foundation/Logging.h"
#include "platform/foundation/Paths.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace kits {

ECUser LocalECLoginService::sessionUser() const {
    if (!m_loggedIn)
        return {};
    return ECUser{QStringLiteral("淘宝用户"), QStringLiteral("tb") + localPushDeviceId().left(12), QString()};
}

void LocalECLoginService::showLogin(std::function<void(const ECLoginResult &)> done) {
    answerLater(m_life, [this, done = std::move(done)] {
        m_loggedIn = true;
        qCDebug(lcKits) << "ecommerce: local account signed in";
        ECLoginResult result;
        result.status = ECLoginResult::Status::Success;
        result.user = sessionUser();
        if (done)
            done(result);
    });
}

QString LocalECMediaStore::storedPath(const MediaUpload &upload) {
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]*$"));
    auto safe = [](const QString &part) { return plainName.match(part).hasMatch() && !part.contains(QLatin1String("..")); };
    if (!safe(upload.space) || !safe(upload.fileName))
        return {};
    const QStringList folders = upload.directory.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &folder : folders)
        if (!safe(folder))
            return {};
    QStringList parts{platform::Paths::cacheDir(), QStringLiteral("mediastore"), upload.space};
    parts << folders << upload.fileName;
    return parts.join(QLatin1Char('/'));
}

void LocalECMediaStore::upload(const MediaUpload &upload, std::function<void(qint64, qint64)> progress,
                               std::function<void(const QString &)> success,
                               std::function<void(const rx::Error &)> failure) {
    const QString path = storedPath(upload);
    rx::Error error;
    if (path.isEmpty()) {
        error = {QStringLiteral("kits.mediastore"), 1, QStringLiteral("bad space, folder or file name")};
    } else {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(upload.data) != upload.data.size() || !file.commit())
            error = {QStringLiteral("kits.mediastore"), 2, QStringLiteral("could not store the file")};
    }
    const qint64 size = upload.data.size();
    answerLater(m_life, [error, path, size, progress = std::move(progress), success = std::move(success),
                         failure = std::move(failure)] {
        if (error.code != 0) {
            qCWarning(lcKits) << "mediastore: upload refused:" << error.message;
            if (failure)
                failure(error);
            return;
        }
        if (progress)
            progress(size, size);
        if (success)
            success(QUrl::fromLocalFile(path).toString());
    });
}

void LocalECommerceKit::asyncInit() {
    qCDebug(lcKits) << "ecommerce: client started";
}

void LocalECommerceKit::asyncInit(std::function<void()> success, std::function<void(const rx::Error &)> failure) {
    Q_UNUSED(failure)
    answerLater(m_life, [this, success = std::move(success)] {
        if (m_pushEnabled)
            m_pushDeviceId = localPushDeviceId();
        qCDebug(lcKits) << "ecommerce: session started in environment" << m_environment;
        if (success)
            success();
    });
}

bool LocalECommerceKit::handleOpenURL(const QUrl &url) {
    // The service's returns come back under its own scheme.
    const bool mine = url.scheme().startsWith(QLatin1String("tbopen"), Qt::CaseInsensitive);
    if (mine)
        qCDebug(lcKits) << "ecommerce: took a return URL";
    return mine;
}

} // namespace kits
