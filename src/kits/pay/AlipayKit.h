#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

namespace kits {

// The Alipay client kit. A result is a dictionary with "resultStatus", "memo" and
// "result"; "9000" is a paid order, "6001" one the user cancelled.
class AlipayKit {
public:
    virtual ~AlipayKit() = default;
    // Pays an order text; the Alipay app returns to the program by a URL of `fromScheme`.
    // `callback` gets a result only when the kit finishes without that return.
    virtual void payOrder(const QString &orderString, const QString &fromScheme,
                          std::function<void(const QVariant &result)> callback) = 0;
    // Decodes a return URL; the callback gets the result (a QVariantMap when it could
    // be read).
    virtual void processOrderWithPaymentResult(const QUrl &resultUrl,
                                               std::function<void(const QVariant &result)> callback) = 0;
};

class LocalAlipayKit : public AlipayKit {
public:
    void payOrder(const QString &orderString, const QString &fromScheme,
                  std::function<void(const QVariant &)> callback) override;
    void processOrderWithPaymentResult(const QUrl &resultUrl, std::function<void(const QVariant &)> callback) override;

    // The return URL that carries a result back to the program.
    static QUrl returnUrl(const QString &scheme, const QString &resultStatus, const QString &memo,
                          const QString &result = {});
    // A field of the order text ("out_trade_no", "total_fee"), its quotes taken off.
    static QString orderField(const QString &orderString, const QString &key);
};

class FakeAlipayKit : public AlipayKit {
public:
    void payOrder(const QString &orderString, const QString &fromScheme,
                  std::function<void(const QVariant &)> callback) override {
        orders << orderString;
        schemes << fromScheme;
        immediateCallback = std::move(callback);
    }
    void processOrderWithPaymentResult(const QUrl &url, std::function<void(const QVariant &)> callback) override {
        processedUrls << url;
        if (callback)
            callback(nextResult);
    }

    QStringList orders;
    QStringList schemes;
    std::function<void(const QVariant &)> immediateCallback;
    QList<QUrl> processedUrls;
    // What the next URL decodes to.
    QVariant nextResult;
};

} // namespace kits
