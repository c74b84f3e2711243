#include "kits/pay/AlipayKit.h"

#include "kits/system/SystemEvents.h"
#include "platform/foundation/Logging.h"

#include <QUrlQuery>
#include <QVariantMap>


namespace kits {

QUrl LocalAlipayKit::returnUrl(const QString &scheme, const QString &resultStatus, const QString &memo,
                               const QString &result) {
    QUrl url;
    url.setScheme(scheme);
    url.setHost(QStringLiteral("safepay"));
    url.setPath(QStringLiteral("/"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("resultStatus"), resultStatus);
    query.addQueryItem(QStringLiteral("memo"), memo);
    query.addQueryItem(QStringLiteral("result"), result);
    url.setQuery(query);
    return url;
}

void LocalAlipayKit::payOrder(const QString &orderString, const QString &fromScheme,
                              std::function<void(const QVariant &)> callback) {
    Q_UNUSED(callback)
    // There is no Alipay app here: the order is "paid" and the program is opened with
    // the return URL, as the app would after paying.
    const bool ok = !orderString.isEmpty();
    qCDebug(lcKits) << "alipay: order of" << orderString.size() << "characters, paid:" << ok;
    const QUrl url = returnUrl(fromScheme, ok ? QStringLiteral("9000") : QStringLiteral("4000"), QString());
    SystemEvents::instance().openURLLater(url, QStringLiteral("com.alipay.iphoneclient"));
}

void LocalAlipayKit::processOrderWithPaymentResult(const QUrl &resultUrl,
                                                   std::function<void(const QVariant &)> callback) {
    if (!callback)
        return;
    const QUrlQuery query(resultUrl);
    if (!query.hasQueryItem(QStringLiteral("resultStatus"))) {
        callback(QVariant());
        return;
    }
    QVariantMap result;
    for (const QString &key : {QStringLiteral("resultStatus"), QStringLiteral("memo"), QStringLiteral("result")}) {
        if (query.hasQueryItem(key))
            result.insert(key, query.queryItemValue(key, QUrl::FullyDecoded));
    }
    callback(result);
}

} // namespace kits
