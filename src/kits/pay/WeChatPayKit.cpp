/*
 * Stands in for WeChat's payment round trip inside the program. A request opens a PaymentWindow,
 * and the window's outcome comes back as a URL posted through SystemEvents, which handleOpenURL
 * decodes into a response. An application id must be registered first, since it is both the gate
 * for requests and the scheme of the return URL.
 */
#include "kits/pay/WeChatPayKit.h"

#include "kits/pay/PaymentWindow.h"
#include "kits/system/SystemEvents.h"

#include <QUrlQuery>

namespace kits {

bool LocalWeChatPayKit::registerApp(const QString &appId) {
    m_appId = appId;
    return !appId.isEmpty();
}

// With code -2 the query becomes "returnKey=&ret=-2" under host "pay", the host handleOpenURL
// looks for.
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
    if (m_appId.isEmpty() || request.prepayId.isEmpty())
        return false;
    // In place of WeChat, a window of our own; its outcome comes back to the program by
    // WeChat's return URL.
    const QString appId = m_appId;
    auto *window = new PaymentWindow(
        QStringLiteral("微信支付"), request.prepayId, QString(), [appId](PaymentWindow::Outcome outcome) {
            const int code = outcome == PaymentWindow::Outcome::Paid        ? kWXSuccess
                             : outcome == PaymentWindow::Outcome::Cancelled ? kWXErrCodeUserCancel
                                                                            : kWXErrCodeCommon;
            SystemEvents::instance().openURLLater(returnUrl(appId, code), QStringLiteral("com.tencent.xin"));
        });
    window->show();
    return true;
}

bool LocalWeChatPayKit::handleOpenURL(const QUrl &url, std::function<void(const WXBaseResp &)> receiver) {
    // QUrl lower-cases schemes, so an id with capitals would not match in an exact comparison.
    if (m_appId.isEmpty() || url.scheme().compare(m_appId, Qt::CaseInsensitive) != 0)
        return false;
    WXBaseResp response;
    if (url.host() == QLatin1String("pay")) {
        const QUrlQuery query(url);
        bool ok = false;
        const int code = query.queryItemValue(QStringLiteral("ret")).toInt(&ok);
        response.type = WXBaseResp::Type::Pay;
        // A failed toInt yields 0, which equals kWXSuccess; a missing or garbled "ret" must
        // therefore become -1.
        response.errCode = ok ? code : kWXErrCodeCommon;
        response.returnKey = query.queryItemValue(QStringLiteral("returnKey"));
    }
    if (receiver)
        receiver(response);
    return true;
}

} // namespace kits
