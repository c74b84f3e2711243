#include "kits/pay/WeChatPayKit.h"

#include "kits/system/SystemEvents.h"
#include "platform/foundation/Logging.h"

#include <QUrlQuery>

namespace kits {

bool LocalWeChatPayKit::registerApp(const QString &appId) {
    m_appId = appId;
    return !appId.isEmpty();
}

QUrl LocalWeChatPayKit::returnUrl(const QString &appId, int errCode) {
    QUrl url;
    url.setScheme(appId);
    url.setHost(QStringLiteral("pay"));
    url.setPath(QStringLiteral("/"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("returnKey"), QString());
    query.addQueryItem(QStringLiteral("ret"), QString::number(errCode));
    url.setQuery(query);
    return url;
}

bool LocalWeChatPayKit::sendReq(const WXPayReq &request) {
    if (m_appId.isEmpty())
        return false;
    // No WeChat here: the payment succeeds when the request is complete, and WeChat's
    // return opens the program as it would on the phone.
    const bool complete = !request.partnerId.isEmpty() && !request.prepayId.isEmpty() && !request.sign.isEmpty();
    qCDebug(lcKits) << "wechat pay: request complete:" << complete;
    const QUrl url = returnUrl(m_appId, complete ? kWXSuccess : kWXErrCodeCommon);
    SystemEvents::instance().openURLLater(url, QStringLiteral("com.tencent.xin"));
    return true;
}

bool LocalWeChatPayKit::handleOpenURL(const QUrl &url, std::function<void(const WXBaseResp &)> receiver) {
    if (m_appId.isEmpty() || url.scheme().compare(m_appId, Qt::CaseInsensitive) != 0)
        return false;
    WXBaseResp response;
    if (url.host() == QLatin1String("pay")) {
        const QUrlQuery query(url);
        bool ok = false;
        const int code = query.queryItemValue(QStringLiteral("ret")).toInt(&ok);
        response.type = WXBaseResp::Type::Pay;
        response.errCode = ok ? code : kWXErrCodeCommon;
        response.returnKey = query.queryItemValue(QStringLiteral("returnKey"));
    }
    if (receiver)
        receiver(response);
    return true;
}

} // namespace kits
