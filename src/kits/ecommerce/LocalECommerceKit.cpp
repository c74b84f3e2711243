/*
 * Answers the shopping kit's start, login and return URLs on this machine, passing a login on to
 * the partner authorization and handing its proof back as the user's data.
 */
#include "kits/ecommerce/LocalECommerceKit.h"

#include "kits/common/LocalDevice.h"
#include "platform/foundation/Logging.h"

namespace kits {

void LocalECLoginService::showLogin(std::function<void(const ECLoginResult &)> done) {
    m_partner.authorize(
        QStringLiteral("taobao"), m_life.guard([done = std::move(done)](const std::optional<PartnerProof> &proof) {
            ECLoginResult result;
            if (proof) {
                qCDebug(lcKits) << "ecommerce: local account signed in";
                result.status = ECLoginResult::Status::Success;
                // The one-time code travels in the user's last field; the third is left empty.
                result.user = ECUser{QStringLiteral("淘宝用户"), proof->openId, QString(), proof->code};
            } else {
                result.error =
                    rx::Error{QStringLiteral("kits.ecommerce.login"), 1, QStringLiteral("Taobao did not answer.")};
            }
            if (done)
                done(result);
        }));
}

void LocalECommerceKit::asyncInit() {
    qCDebug(lcKits) << "ecommerce: client started";
}

void LocalECommerceKit::asyncInit(std::function<void()> success, std::function<void(const rx::Error &)> failure) {
    Q_UNUSED(failure)
    answerLater(m_life, [this, success = std::move(success)] {
        // Read when the answer runs, so a setCloudPushEnabled() made in between still counts. The
        // id is stored before success() so that the callback can already read it.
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
    // Only the start of the scheme is compared, so "tbopen123" is taken too.
    if (mine)
        qCDebug(lcKits) << "ecommerce: took a return URL";
    return mine;
}

} // namespace kits
