#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace kits {

inline constexpr int kWXSuccess = 0;
inline constexpr int kWXErrCodeCommon = -1;
inline constexpr int kWXErrCodeUserCancel = -2;

struct WXPayReq {
    QString partnerId;
    QString prepayId;
    QString nonceStr;
    quint32 timeStamp = 0;
    QString package;
    QString sign;
};

struct WXBaseResp {
    enum class Type { Pay, Other };
    Type type = Type::Other;
    int errCode = kWXSuccess;
    QString errStr;
    QString returnKey;
};

// The WeChat Pay client kit.
class WeChatPayKit {
public:
    virtual ~WeChatPayKit() = default;
    virtual bool registerApp(const QString &appId) = 0;
    // Whether the request could be handed to WeChat.
    virtual bool sendReq(const WXPayReq &request) = 0;
    // Decodes a return URL and reports the response to `receiver`; false when the URL
    // was not WeChat's.
    virtual bool handleOpenURL(const QUrl &url, std::function<void(const WXBaseResp &)> receiver) = 0;
};

class LocalWeChatPayKit : public WeChatPayKit {
public:
    bool registerApp(const QString &appId) override;
    bool sendReq(const WXPayReq &request) override;
    bool handleOpenURL(const QUrl &url, std::function<void(const WXBaseResp &)> receiver) override;

    // The URL by which WeChat returns a payment's outcome.
    static QUrl returnUrl(const QString &appId, int errCode);

private:
    QString m_appId;
};

class FakeWeChatPayKit : public WeChatPayKit {
public:
    bool registerApp(const QString &appId) override {
        registeredAppId = appId;
        return true;
    }
    bool sendReq(const WXPayReq &request) override {
        requests.append(request);
        return sendAnswer;
    }
    bool handleOpenURL(const QUrl &url, std::function<void(const WXBaseResp &)> receiver) override {
        handledUrls << url;
        if (receiver && nextResponse)
            receiver(*nextResponse);
        return nextResponse.has_value();
    }

    QString registeredAppId;
    QList<WXPayReq> requests;
    bool sendAnswer = true;
    QList<QUrl> handledUrls;
    // What the next URL decodes to; none: the URL is not WeChat's.
    std::optional<WXBaseResp> nextResponse;
};

} // namespace kits
