/*
 * Answers shares and social logins locally and recognises the URLs by which partners return. The
 * configuration setters fill the ids from which returnSchemes builds the accepted schemes, so
 * handleOpenURL refuses everything until a partner is configured. Shares are only checked for a
 * known platform and answered later; logins go through PartnerAuthorization, and a proven account
 * is kept in m_accounts before the caller hears of it.
 */
#include "kits/share/LocalShareKit.h"

#include "kits/Kits.h"
#include "kits/common/KitSettings.h"
#include "kits/common/LocalDevice.h"
#include "kits/pay/WeChatPayKit.h"
#include "platform/foundation/Logging.h"
#include "platform/foundation/Settings.h"

namespace kits {

void LocalShareKit::setAppKey(const QString &appKey) {
    m_appKey = appKey;
    qCDebug(lcKits) << "share: application key" << redacted(appKey);
}

void LocalShareKit::setWeChat(const WeChatConfig &config) {
    m_weChat = config;
    // WeChat Pay shares the WeChat identity and is registered with it here.
    Kits::instance().weChatPay().registerApp(config.appId);
}

void LocalShareKit::setQQ(const QQConfig &config) {
    m_qq = config;
}

// Partners without an id are left out, so no bare prefix is ever accepted. A QQ id of "12AB" gives
// "tencent12ab"; Weibo needs both the application key and the redirect URL before its "wb" scheme
// counts.
QStringList LocalShareKit::returnSchemes() const {
    QStringList schemes;
    if (!m_weChat.appId.isEmpty())
        schemes << m_weChat.appId.toLower();
    if (!m_qq.appId.isEmpty())
        schemes << QStringLiteral("tencent") + m_qq.appId.toLower();
    if (!m_appKey.isEmpty() && !m_weiboRedirect.isEmpty())
        schemes << QStringLiteral("wb") + m_appKey.toLower();
    return schemes;
}

bool LocalShareKit::handleOpenURL(const QUrl &url) {
    const QString scheme = url.scheme().toLower();
    if (scheme.isEmpty() || !returnSchemes().contains(scheme))
        return false;
    // A WeChat Pay return carries the WeChat scheme too, but it is the payment's.
    if (scheme == m_weChat.appId.toLower() && url.host() == QLatin1String("pay"))
        return false;
    qCDebug(lcKits) << "share: took a partner return";
    return true;
}

bool LocalShareKit::isQQInstalled() const {
    // Only the exact text "1" counts as installed; an unset value or "true" does not.
    return platform::Settings::instance().value(QStringLiteral("kits/qqInstalled")) == QLatin1String("1");
}

bool LocalShareKit::isKnownPlatform(const QString &name) {
    static const QStringList known{kSharePlatformWechatSession, kSharePlatformWechatTimeline, kSharePlatformQQ,
                                   kSharePlatformQzone,         kSharePlatformSina,           kSharePlatformSms};
    return known.contains(name);
}

void LocalShareKit::setPlatformData(const QString &platformName, const SharePlatformData &data) {
    m_platformData[platformName] = data;
}

SharePlatformData LocalShareKit::platformDataFor(const QString &platformName) const {
    const auto it = m_platformData.find(platformName);
    return it == m_platformData.end() ? SharePlatformData{} : it->second;
}

// Nothing leaves the machine: the content is used for the log line alone. The code is settled now,
// 200 for a known platform and 5000 otherwise, but delivered through answerLater.
void LocalShareKit::postShare(const QString &platformName, const ShareContent &content,
                              std::function<void(int)> completion) {
    const int code = isKnownPlatform(platformName) ? kShareResponseSuccess : kShareResponseFailed;
    qCDebug(lcKits) << "share: post to" << platformName << "with" << content.text.size() << "characters, answer"
                    << code;
    answerLater(m_life, [code, completion = std::move(completion)] {
        if (completion)
            completion(code);
    });
}

void LocalShareKit::socialLogin(const QString &platformName,
                                std::function<void(const SocialLoginResponse &)> completion) {
    // SMS is a valid share target but has no account to log in to, so it is refused like an
    // unknown name.
    if (!isKnownPlatform(platformName) || platformName == kSharePlatformSms) {
        qCDebug(lcKits) << "share: no social login with" << platformName;
        answerLater(m_life, [completion = std::move(completion)] {
            if (completion)
                completion(SocialLoginResponse{});
        });
        return;
    }
    // The partner's own login: its server names the account and proves the login.
    m_partners.authorize(platformName, m_life.guard([this, platformName, completion = std::move(completion)](
                                                        const std::optional<PartnerProof> &proof) {
        SocialLoginResponse response;
        // Without a proof the response keeps its failed default, and an account stored by an
        // earlier login stays in place.
        if (proof) {
            response.responseCode = kShareResponseSuccess;
            // The values follow SocialAccount's field order: the partner's open id becomes usid,
            // the icon URL stays empty and the one-time code serves as the access token.
            response.account =
                SocialAccount{platformName, QStringLiteral("本机用户"), proof->openId, QString(), proof->code};
            m_accounts[platformName] = response.account;
        }
        qCDebug(lcKits) << "share: social login with" << platformName << "answer" << response.responseCode;
        if (completion)
            completion(response);
    }));
}

} // namespace kits
