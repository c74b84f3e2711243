/*
 * Stands in for the Alipay app with a payment window and carries its outcome back as a URL.
 * payOrder reads the trade number and amount from the order text, and the window's outcome becomes
 * a status in a URL of the caller's scheme. When that URL is handed to
 * processOrderWithPaymentResult, it is decoded into the result dictionary.
 */
#include "kits/pay/AlipayKit.h"

#include "kits/pay/PaymentWindow.h"
#include "kits/system/SystemEvents.h"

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

QString LocalAlipayKit::orderField(const QString &orderString, const QString &key) {
    // The order text is key="value" pairs joined by "&".
    for (const QString &pair : orderString.split(QLatin1Char('&'))) {
        // Only the first "=" separates key from value, so a value may contain more of them.
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        if (eq < 0 || pair.left(eq).trimmed() != key)
            continue;
        QString value = pair.mid(eq + 1).trimmed();
        // Quotes come off only as a pair: "0.01" in quotes becomes 0.01, and the size test keeps a
        // lone quote mark from counting as both ends.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return QString();
}

void LocalAlipayKit::payOrder(const QString &orderString, const QString &fromScheme,
                              std::function<void(const QVariant &)> callback) {
    Q_UNUSED(callback)
    // In place of the Alipay app, a window of our own; its outcome comes back to the
    // program by the return URL, as the app's would.
    const QString tradeNo = orderField(orderString, QStringLiteral("out_trade_no"));
    const QString amount = orderField(orderString, QStringLiteral("total_fee"));
    // The window has no parent and deletes itself when it finishes. Opening another payment first
    // silences this one, so an order may end with no return URL.
    auto *window =
        new PaymentWindow(QStringLiteral("支付宝"), tradeNo, amount, [fromScheme](PaymentWindow::Outcome outcome) {
            const QString status = outcome == PaymentWindow::Outcome::Paid        ? QStringLiteral("9000")
                                   : outcome == PaymentWindow::Outcome::Cancelled ? QStringLiteral("6001")
                                                                                  : QStringLiteral("4000");
            // The scheme is captured by value because the outcome arrives after payOrder has
            // returned.
            SystemEvents::instance().openURLLater(returnUrl(fromScheme, status, QString()),
                                                  QStringLiteral("com.alipay.iphoneclient"));
        });
    window->show();
}

void LocalAlipayKit::processOrderWithPaymentResult(const QUrl &resultUrl,
                                                   std::function<void(const QVariant &)> callback) {
    if (!callback)
        return;
    const QUrlQuery query(resultUrl);
    if (!query.hasQueryItem(QStringLiteral("resultStatus"))) {
        // A URL without a status gives an invalid QVariant, which the caller can tell from a
        // result map.
        callback(QVariant());
        return;
    }
    QVariantMap result;
    for (const QString &key : {QStringLiteral("resultStatus"), QStringLiteral("memo"), QStringLiteral("result")}) {
        // A field absent from the URL stays absent from the map, while one present but empty is
        // kept as an empty string.
        if (query.hasQueryItem(key))
            result.insert(key, query.queryItemValue(key, QUrl::FullyDecoded));
    }
    callback(result);
}

} // namespace kits
