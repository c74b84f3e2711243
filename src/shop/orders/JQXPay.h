#pragma once

#include "kits/pay/WeChatPayKit.h"
#include "platform/foundation/LifeToken.h"

#include <QJsonValue>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <optional>

// The one object through which the program pays an order with WeChat Pay or Alipay and
// through which both payment services' results come back. A paying page hands it the
// server's payment payload with its result actions; the matching kit switches to the
// payment app, and the return URL that opens the program runs the action that fits.
class JQXPay {
public:
    // A result action; it gets the result's "memo" (Alipay), nothing (WeChat Pay) or
    // the kit's result (the single-callback Alipay form).
    using Block = std::function<void(const QVariant &value)>;
    // What payByService's failure says when the user backed out of the payment app.
    static inline const QString kCancelled = QStringLiteral("支付取消");

    // The scheme by which the Alipay app returns to the program.
    static QString alipayReturnScheme() { return QStringLiteral("yunduoli"); }

    JQXPay() = default;
    JQXPay(const JQXPay &) = delete;
    JQXPay &operator=(const JQXPay &) = delete;

    static JQXPay &defaultPay();

    // Each start keeps the actions it is given as the actions of this payment; the
    // actions of an earlier payment go.
    void WXPay(const QJsonValue &payData, Block callBack, Block failed);
    void WXPay(const QJsonValue &payData, Block success, Block cancel, Block fail);
    void onResp(const kits::WXBaseResp &resp);
    void AlipayWithOrderInfo(const QString &orderInfo, Block callBack);
    void AlipayWithOrderInfo(const QString &orderInfo, Block success, Block cancelPay, Block fail);
    // The paying pages' road through a payment service: `onPaid` when the service
    // reports success, else `onFailed` with "支付取消" or "支付失败". `weChat` false:
    // Alipay with the order text.
    void payByService(bool weChat, const QJsonValue &payload, std::function<void()> onPaid,
                      std::function<void(const QString &text)> onFailed);
    // Lets the matching kit read a payment result from a URL that opened the program.
    void callBackUrl(const QUrl &url);

    Block block() const { return m_block; }
    void setBlock(Block b) { m_block = std::move(b); }
    Block successBlock() const { return m_successBlock; }
    void setSuccessBlock(Block b) { m_successBlock = std::move(b); }
    Block cancelBlockk() const { return m_cancelBlockk; }
    void setCancelBlockk(Block b) { m_cancelBlockk = std::move(b); }
    Block failedblock() const { return m_failedblock; }
    void setFailedblock(Block b) { m_failedblock = std::move(b); }

    // The WeChat Pay request made from a "trade/pay" payload; none unless it is an object.
    static std::optional<kits::WXPayReq> payRequest(const QJsonValue &payData);

private:
    // Whether WeChat took the request.
    bool sendWeChatRequest(const QJsonValue &payData);
    void keep(Block block, Block success, Block cancel, Block fail);
    void handleAlipayResult(const QVariant &result);
    // A payment reports once: its actions are forgotten before the chosen one runs.
    void report(Block JQXPay::*picked, const QVariant &value);

    Block m_block;
    Block m_successBlock;
    Block m_cancelBlockk;
    Block m_failedblock;
    platform::LifeToken m_life; // last: kit answers stop before the rest ends
};
