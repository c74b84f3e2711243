// The payment provider behind the local payment windows. The shop opens a trade here
// when a buyer chooses WeChat Pay or Alipay; the window pays it here; the provider then
// tells the shop, signing under a secret only the service knows, so no client can claim
// a payment it did not make.
#include "server/Area.h"
#include "server/Money.h"
#include "server/OneTimeValues.h"
#include "server/Routes.h"
#include "server/ServerState.h"
#include "server/areas/payments/PaymentProvider.h"
#include "server/areas/shop/ShopTrades.h"

#include <QCryptographicHash>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>

namespace server {

namespace payments {

namespace {

QByteArray providerSecret(ServerState &state) {
    if (state.options.paymentSecret.isEmpty())
        state.options.paymentSecret = state.random.hex(32); // made once, kept for the run
    return state.options.paymentSecret.toUtf8();
}

std::optional<qint64> parseAmount(const QString &yuan) {
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,9})\\.([0-9]{2})$"));
    const auto match = form.match(yuan);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toLongLong() * 100 + match.captured(2).toLongLong();
}

// "tradeNo" and, from Alipay's window, "amount" (yuan text): the payer agreed to pay
// that trade. Paid once; the shop is told at once and its answer is the window's.
Reply pay(Call &call) {
    const QString tradeNo = call.text(QStringLiteral("tradeNo"));
    const QString amount = call.text(QStringLiteral("amount"));
    Database &db = call.db();
    const auto trade = db.selectOne(
        QStringLiteral("SELECT way, amount_cents, status FROM provider_trades WHERE trade_no = ?"), {tradeNo});
    if (!trade)
        return refusal(QStringLiteral("交易不存在"));
    const qint64 cents = trade->value(QStringLiteral("amount_cents")).toLongLong();
    if (!amount.isEmpty() && parseAmount(amount) != cents)
        return refusal(QStringLiteral("交易金额不符"));
    if (db.exec(QStringLiteral("UPDATE provider_trades SET status = 1 WHERE trade_no = ? AND status = 0"), {tradeNo}) !=
        1)
        return refusal(QStringLiteral("交易已支付"));
    // WeChat's notification names no amount, Alipay's does.
    const bool namesAmount = trade->value(QStringLiteral("way")).toString() == QLatin1String("03");
    const QString noticed =
        namesAmount ? QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0')) : QString();
    if (const auto refused = acceptNotice(call.state, tradeNo, noticed, signature(call.state, tradeNo, noticed))) {
        // The shop did not take it: nothing was paid after all. A trade left marked paid
        // (a full disk) is refused again rather than paid twice.
        (void)db.exec(QStringLiteral("UPDATE provider_trades SET status = 0 WHERE trade_no = ?"), {tradeNo});
        return refusal(*refused);
    }
    return success(QString(), QStringLiteral("支付成功"));
}

// "tradeNo": what the payment app shows before the payer agrees, the trade's amount.
Reply trade(Call &call) {
    const auto trade =
        call.db().selectOne(QStringLiteral("SELECT amount_cents FROM provider_trades WHERE trade_no = ?"),
                            {call.text(QStringLiteral("tradeNo"))});
    if (!trade)
        return refusal(QStringLiteral("交易不存在"));
    return success(QJsonObject{{"amount", formatCents(trade->value(QStringLiteral("amount_cents")).toLongLong())}});
}

} // namespace

bool openTrade(ServerState &state, const QString &tradeNo, const QString &way, qint64 amountCents) {
    return state.db.insert(QStringLiteral("INSERT INTO provider_trades (trade_no, way, amount_cents, opened_at)"
                                          " VALUES (?, ?, ?, ?)"),
                           {tradeNo, way, amountCents, timeText(now())}) > 0;
}

QString signature(ServerState &state, const QString &first, const QString &second) {
    return QString::fromLatin1(QMessageAuthenticationCode::hash((first + QLatin1Char('|') + second).toUtf8(),
                                                                providerSecret(state), QCryptographicHash::Sha256)
                                   .toHex());
}

std::optional<QString> acceptNotice(ServerState &state, const QString &tradeNo, const QString &amount,
                                    const QString &sign) {
    if (!sameSecret(sign, signature(state, tradeNo, amount)))
        return QStringLiteral("签名错误");
    return shop::payTrade(state, tradeNo, amount);
}

} // namespace payments

Area paymentsArea() {
    return Area{
        "payments",
        {
            // status 1 once paid.
            {"provider_trades", "trade_no TEXT PRIMARY KEY, way TEXT NOT NULL, amount_cents INTEGER NOT NULL,"
                                " status INTEGER NOT NULL DEFAULT 0, opened_at TEXT NOT NULL"},
        },
        {},
        [](RouteTable &routes) {
            routes.add(QStringLiteral("pay/gateway/pay"), Post, Access::Public, payments::pay);
            routes.add(QStringLiteral("pay/gateway/trade"), Post, Access::Public, payments::trade);
        },
        nullptr,
    };
}

} // namespace server
