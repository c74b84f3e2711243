/*
 * Starts payments with WeChat Pay or Alipay and routes their results to the actions of the paying
 * page. Each start puts its actions into four shared slots, replacing those of the payment before.
 * Results return from the kits' callbacks or through callBackUrl, are sorted into success, cancel
 * and failure, and end in report(), which empties the slots before running the chosen action. One
 * payment can therefore be pending here at a time.
 */
#include "shop/orders/JQXPay.h"

#include "core/net/JsonMap.h"
#include "kits/Kits.h"
#include "kits/pay/AlipayKit.h"
#include "platform/foundation/Logging.h"

#include <QJsonObject>
#include <QVariantMap>

#include <algorithm>
#include <limits>

JQXPay &JQXPay::defaultPay() {
    // Built on first use and shared from then on. Return URLs must go to the same object that
    // started the payment, because the actions are kept in it.
    static JQXPay pay;
    return pay;
}

std::optional<kits::WXPayReq> JQXPay::payRequest(const QJsonValue &payData) {
    if (!payData.isObject())
        return std::nullopt;
    const QJsonObject o = payData.toObject();
    kits::WXPayReq req;
    req.partnerId = json::text(o.value(QStringLiteral("partnerid")));
    req.prepayId = json::text(o.value(QStringLiteral("prepayid")));
    req.nonceStr = json::text(o.value(QStringLiteral("noncestr")));
    const qint64 stamp = json::int64(o.value(QStringLiteral("timestamp")));
    // The request holds 32 unsigned bits, so the stamp is limited before the cast: -5 becomes 0
    // and 5000000000 becomes 4294967295. A bare cast would wrap the latter to 705032704.
    req.timeStamp = quint32(std::clamp<qint64>(stamp, 0, std::numeric_limits<quint32>::max()));
    req.package = json::text(o.value(QStringLiteral("package")));
    req.sign = json::text(o.value(QStringLiteral("sign")));
    return req;
}

void JQXPay::keep(Block block, Block success, Block cancel, Block fail) {
    // All four slots are overwritten, and a null argument clears its slot, so no action of an
    // earlier payment can answer for this one.
    m_block = std::move(block);
    m_successBlock = std::move(success);
    m_cancelBlockk = std::move(cancel);
    m_failedblock = std::move(fail);
}

bool JQXPay::sendWeChatRequest(const QJsonValue &payData) {
    const auto req = payRequest(payData);
    if (!req) {
        qCWarning(lcKits) << "pay: WeChat Pay data is not an object, nothing sent";
        return false;
    }
    // True means only that the kit took the request. The outcome of the payment arrives later
    // through onResp.
    return kits::Kits::instance().weChatPay().sendReq(*req);
}

void JQXPay::WXPay(const QJsonValue &payData, Block callBack, Block failed) {
    // The actions are stored before sending, so that a refused request already finds its failure
    // action in the slot.
    keep(std::move(callBack), nullptr, nullptr, std::move(failed));
    // A request WeChat never gets has failed; left silent, the paying page would wait.
    if (!sendWeChatRequest(payData))
        report(&JQXPay::m_failedblock, QVariant());
}

void JQXPay::WXPay(const QJsonValue &payData, Block success, Block cancel, Block fail) {
    // Same order as above: store first, then send, since a refusal is reported at once.
    keep(nullptr, std::move(success), std::move(cancel), std::move(fail));
    if (!sendWeChatRequest(payData))
        report(&JQXPay::m_failedblock, QVariant());
}

void JQXPay::AlipayWithOrderInfo(const QString &orderInfo, Block callBack) {
    // The lambda takes its copy of callBack before the move below empties the parameter. Swapping
    // the two statements would hand the kit an empty action.
    kits::Kits::instance().alipay().payOrder(orderInfo, alipayReturnScheme(), [callBack](const QVariant &result) {
        if (callBack)
            callBack(result);
    });
    keep(std::move(callBack), nullptr, nullptr, nullptr);
}

void JQXPay::AlipayWithOrderInfo(const QString &orderInfo, Block success, Block cancelPay, Block fail) {
    // A result the kit reports without a return URL is the same payment's outcome.
    kits::Kits::instance().alipay().payOrder(
        orderInfo, alipayReturnScheme(), m_life.guard([this](const QVariant &result) { handleAlipayResult(result); }));
    // Moves the three actions into their slots, where handleAlipayResult finds them; the unused
    // single-callback slot is cleared.
    keep(nullptr, std::move(success), std::move(cancelPay), std::move(fail));
}

void JQXPay::payByService(bool weChat, const QJsonValue &payload, std::function<void()> onPaid,
                          std::function<void(const QString &)> onFailed) {
    // The wrappers drop the service's own value and tolerate missing actions, so a page receives
    // the same two calls for either service. Cancelling and failing share onFailed and differ only
    // in the text.
    Block success = [onPaid](const QVariant &) {
        if (onPaid)
            onPaid();
    };
    Block cancel = [onFailed](const QVariant &) {
        if (onFailed)
            onFailed(kCancelled);
    };
    Block fail = [onFailed](const QVariant &) {
        if (onFailed)
            onFailed(QStringLiteral("支付失败"));
    };
    // The payload's form depends on the service: an object for WeChat Pay, a plain string for
    // Alipay.
    if (weChat)
        WXPay(payload, success, cancel, fail);
    else
        AlipayWithOrderInfo(payload.toString(), success, cancel, fail);
}

void JQXPay::callBackUrl(const QUrl &url) {
    // The host names the service that returns: "safepay" goes to Alipay and "pay" to WeChat Pay. A
    // URL with another host is ignored and leaves the kept actions in place.
    const QString host = url.host(QUrl::FullyDecoded);
    if (host == QLatin1String("safepay")) {
        kits::Kits::instance().alipay().processOrderWithPaymentResult(
            url, m_life.guard([this](const QVariant &result) { handleAlipayResult(result); }));
    } else if (host == QLatin1String("pay")) {
        kits::Kits::instance().weChatPay().handleOpenURL(
            url, m_life.guard([this](const kits::WXBaseResp &resp) { onResp(resp); }));
    }
}

void JQXPay::handleAlipayResult(const QVariant &result) {
    // A result that is not a map decides nothing. The actions stay kept, so a proper result can
    // still arrive.
    if (result.typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap map = result.toMap();
    const QString status = map.value(QStringLiteral("resultStatus")).toString();
    const QVariant memo = map.value(QStringLiteral("memo"));
    // 9000 is success and 6001 the user's cancelling. Any other status, a missing one included,
    // counts as failure.
    if (status == QLatin1String("9000"))
        report(&JQXPay::m_successBlock, memo);
    else if (status == QLatin1String("6001"))
        report(&JQXPay::m_cancelBlockk, memo);
    else
        report(&JQXPay::m_failedblock, memo);
}

void JQXPay::onResp(const kits::WXBaseResp &resp) {
    // Answers to other kinds of WeChat request must not use up the actions of a pending payment.
    if (resp.type != kits::WXBaseResp::Type::Pay)
        return;
    if (resp.errCode == kits::kWXSuccess)
        report(&JQXPay::m_successBlock, QVariant());
    else if (resp.errCode == kits::kWXErrCodeUserCancel)
        report(&JQXPay::m_cancelBlockk, QVariant());
    else
        report(&JQXPay::m_failedblock, QVariant());
}

void JQXPay::report(Block JQXPay::*picked, const QVariant &value) {
    // The chosen action is moved out before keep() clears the slots, or it would be lost with the
    // rest. The member pointer lets callers name a slot without running it.
    Block chosen = std::move(this->*picked);
    // Forgotten first, so a second return URL of the same payment runs nothing and the
    // action itself may start the next payment.
    keep(nullptr, nullptr, nullptr, nullptr);
    // Empty when the slot was never filled or an earlier result has already used it.
    if (chosen)
        chosen(value);
}
