/*
 * Logs this device's user in with a partner by posting a stored credential to the partner's server
 * and turning the JSON answer into a proof. The credential is made once per platform and kept in
 * the keychain, so later requests present the same identity. Replies belong to the network
 * manager, and the destructor ends those still open before the manager goes.
 */
#include "kits/common/PartnerAuthorization.h"

#include "platform/foundation/Keychain.h"
#include "platform/foundation/Logging.h"
#include "platform/foundation/ReplyEnd.h"
#include "platform/foundation/Settings.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QUrlQuery>

namespace kits {

namespace {
constexpr int kPartnerOk = 10000;
const QString kCredentialService = QStringLiteral("kits.partner.credential");
} // namespace

PartnerAuthorization::PartnerAuthorization() : m_network(std::make_unique<QNetworkAccessManager>()) {}

PartnerAuthorization::~PartnerAuthorization() {
    const auto replies = m_network->findChildren<QNetworkReply *>();
    for (QNetworkReply *reply : replies) {
        // Disconnected first, because the life token is still alive in the destructor body and the
        // guard would let an aborted reply call done.
        reply->disconnect();
        platform::abortReply(reply);
    }
}

QString PartnerAuthorization::credential(const QString &platform) {
    platform::Keychain &keychain = platform::Keychain::instance();
    // An empty stored value counts as missing and is replaced.
    if (const auto kept = keychain.load(kCredentialService, platform); kept && !kept->isEmpty())
        return QString::fromLatin1(*kept);
    QByteArray secret(16, Qt::Uninitialized);
    // Fills the 16 bytes as four 32-bit words from the system's generator; in hexadecimal they
    // become 32 characters.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(secret.data()), secret.size() / 4);
    const QByteArray text = secret.toHex();
    keychain.save(kCredentialService, platform, text);
    return QString::fromLatin1(text);
}

void PartnerAuthorization::authorize(const QString &platform, std::function<void(std::optional<PartnerProof>)> done) {
    QNetworkRequest request(QUrl(platform::Settings::instance().value(QStringLiteral("kits/partnerHost")) +
                                 QStringLiteral("oauth/authorize")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("platform"), platform);
    form.addQueryItem(QStringLiteral("credential"), credential(platform));
    QNetworkReply *reply = m_network->post(request, form.toString(QUrl::FullyEncoded).toUtf8());
    QObject::connect(reply, &QNetworkReply::finished, reply, m_life.guard([reply, platform, done = std::move(done)] {
        reply->deleteLater();
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        const QJsonObject result = answer.value(QLatin1String("resultCode")).toObject();
        PartnerProof proof{result.value(QLatin1String("openid")).toString(),
                           result.value(QLatin1String("code")).toString()};
        // Needs a clean transfer, the success code and both proof fields. Broken JSON or missing
        // fields read as empty values and so end as a refusal; the code may come as a number or as
        // a numeric string.
        const bool ok = reply->error() == QNetworkReply::NoError &&
                        answer.value(QLatin1String("code")).toVariant().toInt() == kPartnerOk &&
                        !proof.openId.isEmpty() && !proof.code.isEmpty();
        qCDebug(lcKits) << "partner" << platform << "authorized:" << ok;
        if (done)
            done(ok ? std::optional<PartnerProof>(proof) : std::nullopt);
    }));
}

} // namespace kits
