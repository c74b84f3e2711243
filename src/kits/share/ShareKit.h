#pragma once

#include <QImage>
#include <QString>
#include <QUrl>

#include <functional>
#include <map>

namespace kits {

// Platform names the sharing kit knows.
inline const QString kSharePlatformWechatSession = QStringLiteral("wxsession");
inline const QString kSharePlatformWechatTimeline = QStringLiteral("wxtimeline");
inline const QString kSharePlatformQQ = QStringLiteral("qq");
inline const QString kSharePlatformQzone = QStringLiteral("qzone");
inline const QString kSharePlatformSina = QStringLiteral("sina");
inline const QString kSharePlatformSms = QStringLiteral("sms");

// Response codes of shares and social logins.
inline constexpr int kShareResponseSuccess = 200;
inline constexpr int kShareResponseCancel = 5010;
inline constexpr int kShareResponseFailed = 5000;

struct ShareContent {
    QString text;
    QImage image; // none for "sms"
};

// The link and title a platform shows with a share; set before posting.
struct SharePlatformData {
    QString url;
    QString title;
};

// A partner account that a social login reports.
struct SocialAccount {
    QString platformName;
    QString userName;
    QString usid; // the partner's user id
    QString iconURL;
    QString accessToken;
};

struct SocialLoginResponse {
    int responseCode = kShareResponseFailed;
    SocialAccount account; // with code 200
};

struct WeChatConfig {
    QString appId;
    QString appSecret;
    QString redirectUrl;
};
struct QQConfig {
    QString appId;
    QString appKey;
    QString redirectUrl;
};

// The sharing and social-login kit for WeChat, QQ, Qzone, Weibo and SMS.
class ShareKit {
public:
    virtual ~ShareKit() = default;

    virtual void setAppKey(const QString &appKey) = 0;
    virtual void setQQWebFallbackEnabled(bool enabled) = 0;
    virtual void setWeChat(const WeChatConfig &config) = 0;
    virtual void setQQ(const QQConfig &config) = 0;
    virtual void setWeiboSSO(const QString &redirectUrl) = 0;
    // Whether the URL was a return from one of the partner applications.
    virtual bool handleOpenURL(const QUrl &url) = 0;

    virtual void setPlatformData(const QString &platformName, const SharePlatformData &data) = 0;
    // What was last set for the platform (empty when nothing was).
    virtual SharePlatformData platformDataFor(const QString &platformName) const = 0;
    virtual bool isQQInstalled() const = 0;
    // Posts to one platform; the completion gets a response code (200 success).
    virtual void postShare(const QString &platformName, const ShareContent &content,
                           std::function<void(int responseCode)> completion) = 0;
    // Lets the partner identify the user; the account is also kept among the stored
    // accounts under the platform's name.
    virtual void socialLogin(const QString &platformName,
                             std::function<void(const SocialLoginResponse &)> completion) = 0;
    virtual std::map<QString, SocialAccount> accounts() const = 0;
    // Ends the social login of that platform; the completion gets a response code (200 success).
    virtual void unauthorize(const QString &platformName, std::function<void(int responseCode)> completion) = 0;
};

// Sets the link of one QQ channel; the other keeps its link and only takes the title,
// so sharing to one never wipes what the other was given.
inline void setQQChannelData(ShareKit &kit, const QString &platformName, const QString &link, const QString &title) {
    kit.setPlatformData(platformName, {link, title});
    const QString other = platformName == kSharePlatformQQ ? kSharePlatformQzone : kSharePlatformQQ;
    SharePlatformData otherData = kit.platformDataFor(other);
    otherData.title = title;
    kit.setPlatformData(other, otherData);
}

} // namespace kits
