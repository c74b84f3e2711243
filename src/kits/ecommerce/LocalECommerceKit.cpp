#include "kits/ecommerce/LocalECommerceKit.h"

#include "kits/common/LocalDevice.h"
#include "platform/foundation/Logging.h"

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
