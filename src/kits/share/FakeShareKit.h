/*
 * Replaces the sharing kit with one that a test controls. Configuration calls are logged by name
 * in calls and their values kept in fields, while shares and logins are only queued with their
 * completions. The test later finishes them with answerPost or answerLogin, and presets fields
 * such as takesUrls or unauthorizeCode to choose the immediate answers.
 */
#pragma once

#include "kits/share/ShareKit.h"

#include <QList>
#include <QStringList>

namespace kits {

class FakeShareKit : public ShareKit {
public:
    void setAppKey(const QString &key) override {
        calls << QStringLiteral("setAppKey");
        appKey = key;
    }
    void setQQWebFallbackEnabled(bool enabled) override {
        calls << QStringLiteral("setQQWebFallbackEnabled");
        qqWebFallback = enabled;
    }
    void setWeChat(const WeChatConfig &config) override {
        calls << QStringLiteral("setWeChat");
        weChat = config;
    }
    void setQQ(const QQConfig &config) override {
        calls << QStringLiteral("setQQ");
        qq = config;
    }
    void setWeiboSSO(const QString &url) override {
        calls << QStringLiteral("setWeiboSSO");
        weiboRedirect = url;
    }
    bool handleOpenURL(const QUrl &url) override {
        // Every URL is recorded, including those refused because takesUrls is false.
        openedUrls << url;
        return takesUrls;
    }
    void setPlatformData(const QString &platformName, const SharePlatformData &data) override {
        platformData[platformName] = data;
    }
    SharePlatformData platformDataFor(const QString &platformName) const override {
        // Uses find rather than operator[], which would insert an entry and cannot be called on a
        // const map.
        const auto it = platformData.find(platformName);
        return it == platformData.end() ? SharePlatformData{} : it->second;
    }
    bool isQQInstalled() const override { return qqInstalled; }
    void postShare(const QString &platformName, const ShareContent &content,
                   std::function<void(int)> completion) override {
        // The completion is held, not run, so a test can look at the state while the share is
        // still pending.
        posts.append(Post{platformName, content, std::move(completion)});
    }
    void socialLogin(const QString &platformName,
                     std::function<void(const SocialLoginResponse &)> completion) override {
        logins.append(Login{platformName, std::move(completion)});
    }
    std::map<QString, SocialAccount> accounts() const override { return storedAccounts; }
    // Answers at once with unauthorizeCode.
    void unauthorize(const QString &platformName, std::function<void(int)> completion) override {
        // Only notes the request: storedAccounts keeps its entry even when the code is success, so
        // a test that needs the account gone must erase it.
        unauthorized << platformName;
        if (completion)
            completion(unauthorizeCode);
    }

    // Answers the share or login at `index`, in the order they were asked for.
    void answerPost(int index, int responseCode);
    // A response with code 200 also puts its account in storedAccounts under the platform's name;
    // other codes leave the stored accounts alone.
    void answerLogin(int index, const SocialLoginResponse &response);

    struct Post {
        QString platformName;
        ShareContent content;
        std::function<void(int)> completion;
    };
    struct Login {
        QString platformName;
        std::function<void(const SocialLoginResponse &)> completion;
    };

    // Names of the five configuration setters in call order; shares, logins and URLs have their
    // own lists.
    QStringList calls;
    QString appKey;
    // Starts as true, so a test can tell that the program switched it off.
    bool qqWebFallback = true;
    WeChatConfig weChat;
    QQConfig qq;
    QString weiboRedirect;
    bool takesUrls = false;
    QList<QUrl> openedUrls;
    bool qqInstalled = false;
    std::map<QString, SharePlatformData> platformData;
    std::map<QString, SocialAccount> storedAccounts;
    QList<Post> posts;
    QList<Login> logins;
    QStringList unauthorized;
    int unauthorizeCode = kShareResponseSuccess;
};

} // namespace kits
