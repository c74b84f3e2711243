#pragma once

#include "kits/common/AnswerLater.h"
#include "kits/common/PartnerAuthorization.h"
#include "kits/share/ShareKit.h"

namespace kits {

// Shares and social logins answered on this machine: every share succeeds; a social
// login asks the partner's server (PartnerAuthorization) and reports the account it
// names, with the partner's one-time code as the access token.
class LocalShareKit : public ShareKit {
public:
    void setAppKey(const QString &appKey) override;
    void setQQWebFallbackEnabled(bool enabled) override { m_qqWebFallback = enabled; }
    void setWeChat(const WeChatConfig &config) override;
    void setQQ(const QQConfig &config) override;
    void setWeiboSSO(const QString &redirectUrl) override { m_weiboRedirect = redirectUrl; }
    bool handleOpenURL(const QUrl &url) override;

    void setPlatformData(const QString &platformName, const SharePlatformData &data) override;
    SharePlatformData platformDataFor(const QString &platformName) const override;
    // Whether a QQ application counts as present: a setting, as nothing here can look.
    bool isQQInstalled() const override;
    void postShare(const QString &platformName, const ShareContent &content,
                   std::function<void(int)> completion) override;
    void socialLogin(const QString &platformName, std::function<void(const SocialLoginResponse &)> completion) override;
    std::map<QString, SocialAccount> accounts() const override { return m_accounts; }
    // Forgets the platform's stored account.
    void unauthorize(const QString &platformName, std::function<void(int)> completion) override {
        m_accounts.erase(platformName);
        if (completion)
            completion(kShareResponseSuccess);
    }

    // The URL schemes by which the configured partners return, in lower case.
    QStringList returnSchemes() const;

private:
    static bool isKnownPlatform(const QString &name);

    QString m_appKey;
    bool m_qqWebFallback = true;
    WeChatConfig m_weChat;
    QQConfig m_qq;
    QString m_weiboRedirect;
    std::map<QString, SharePlatformData> m_platformData;
    std::map<QString, SocialAccount> m_accounts;
    PartnerAuthorization m_partners;
    platform::LifeToken m_life;
};

} // namespace kits
