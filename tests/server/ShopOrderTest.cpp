// Orders and payment on the stand-in: totals are the service's own, an order is paid
// once whatever road pays it, money never goes below zero and a caller reaches only
// its own orders and waybills.
#include "ServerHttp.h"

#include "platform/foundation/Settings.h"
#include "server/Money.h"
#include "server/areas/payments/PaymentProvider.h"
#include "server/areas/shop/ShopRoutes.h"

#include <QJsonArray>
#include <QMessageAuthenticationCode>
#include <QSet>

namespace servertest {
namespace {

// Seeded orders of the first demo account (128.50 on its balance).
constexpr const char *kUnpaid = "20261201000001";      // 2 × 39.90 = 79.80
// The three unpaid amounts are chosen against the balance of 128.50: any two of them fit, at most
// 79.80 + 36.80 = 116.60, but all three come to 146.30 and do not.
constexpr const char *kUnpaidSmall = "20261205000006"; // 29.70
constexpr const char *kUnpaidThird = "20261209000012"; // 36.80
constexpr const char *kShipped = "20261203000003";     // state 3, waybill YT7300001234567
constexpr const char *kPaid = "20261202000002";        // state 2
constexpr const char *kUnpaidGroup = "20261210000014"; // 8.00, its place in group 4

// The helpers act for the first account unless a token is passed as who. They read the results
// back through the service's own routes, so a test sees what a client would see.
class ShopOrders : public StandInTest {
protected:
    // A refused request gives an empty object, so its status reads as an empty text and fails a
    // comparison with a state.
    QJsonObject detail(const QString &orderNo, const QString &who = {}) {
        return get("main/order/detail", {{"token", who.isEmpty() ? m_token : who}, {"orderId", orderNo}}).object();
    }
    // The balance is part of the pay information. Product 1 is named just to make that request;
    // nothing is ordered by it.
    QString balance(const QString &who = {}) {
        return get("main/product/topay", {{"token", who.isEmpty() ? m_token : who}, {"productId", "1"}})
            .object()
            .value("member")
            .toObject()
            .value("money")
            .toString();
    }
    // The remaining count as the goods' detail shows it, as text; tests that do sums with it
    // convert it first.
    QString stock(int productId) {
        return get("shop/product/detail", {{"productId", QString::number(productId)}})
            .object()
            .value("product")
            .toObject()
            .value("surplus_num")
            .toString();
    }
    // The ways are "01" for the balance, "02" for WeChat and "03" for Alipay. The first settles
    // the order at once; the other two open a trade and leave the order unpaid until the provider
    // reports it.
    Answer pay(const QString &orderNo, const QString &way, const QString &who = {}) {
        return post("shop/trade/pay",
                    {{"token", who.isEmpty() ? m_token : who}, {"payType", way}, {"orderId", orderNo}});
    }
    // Carries no session token: the caller is the provider, and the signature takes the place of a
    // login.
    Answer notify(const QString &tradeNo, const QString &amount, const QString &signature) {
        return post("shop/trade/notify", {{"tradeNo", tradeNo}, {"amount", amount}, {"sign", signature}});
    }
    // The payment provider's signature, as its notifications carry it.
    QString sign(const QString &tradeNo, const QString &amount) {
        // Computed by the service's own function from the running server's state, so the tests can
        // sign correctly without knowing the secret.
        return server::payments::signature(server().stateForTesting(), tradeNo, amount);
    }
    // The payment window's request to the provider.
    Answer providerPays(const QString &tradeNo, const QString &amount = {}) {
        // Sends no session token either; the trade number is what the provider goes by.
        return post("pay/gateway/pay", {{"tradeNo", tradeNo}, {"amount", amount}});
    }
    // An amount that cannot be read becomes -1, which fails the check that the balance is not
    // below zero instead of passing as nothing.
    static qint64 parseCents(const QString &yuan) { return server::parseYuan(yuan).value_or(-1); }
    // Keeps the service's order, since the tests check the sorting as well as the orders found.
    QStringList listed(const QString &status, int page = 1) {
        QStringList ids;
        for (const QJsonValue &v :
             getAs("main/order/getorders",
                   {{"status", status}, {"pageNumber", QString::number(page)}, {"pageSize", "10"}})
                 .array())
            ids << v.toObject().value("orderId").toString();
        return ids;
    }
};

// 128.50 less 79.80 leaves 48.70. The second payment must be refused because of the order's state,
// and the balance read again shows that nothing more was taken.
TEST_F(ShopOrders, ABalancePaymentTakesExactlyTheTotalAndPaysTheOrderOnce) {
    EXPECT_EQ(balance(), "128.50");
    const Answer a = pay(kUnpaid, "01");
    EXPECT_EQ(a.code(), 10000);
    EXPECT_EQ(a.message(), "支付成功");
    EXPECT_EQ(balance(), "48.70");
    EXPECT_EQ(detail(kUnpaid).value("status").toString(), "2");
    EXPECT_EQ(detail(kUnpaid).value("supportmethod").toString(), "余额支付");
    EXPECT_NE(pay(kUnpaid, "01").code(), 10000);
    EXPECT_EQ(balance(), "48.70");
}

TEST_F(ShopOrders, BalancePaymentsInTurnNeverGoBelowZero) {
    EXPECT_EQ(pay(kUnpaid, "01").code(), 10000);
    EXPECT_EQ(pay(kUnpaidSmall, "01").code(), 10000);
    // 128.50 - 79.80 - 29.70 leaves 19.00, less than the 36.80 of the third order. The refusal
    // keeps both the balance and the order's state.
    const Answer third = pay(kUnpaidThird, "01");
    EXPECT_EQ(third.message(), "余额不足");
    EXPECT_EQ(balance(), "19.00");
    EXPECT_EQ(detail(kUnpaidThird).value("status").toString(), "1");
}

// Payments racing for one balance: the orders it covers are paid, the rest refused, the
// same order never twice, and the balance never below zero.
TEST_F(ShopOrders, BalancePaymentsAtOnceNeverGoBelowZeroNorPayAnOrderTwice) {
    // Two of the orders stand in the list twice, so the requests race for the same order as well
    // as for the same money. The amounts are in cents, to be added up without rounding.
    const std::pair<const char *, qint64> orders[] = {
        {kUnpaid, 7980}, {kUnpaidThird, 3680}, {kUnpaid, 7980}, {kUnpaidSmall, 2970}, {kUnpaidThird, 3680}};
    QList<Params> forms;
    for (const auto &[order, cents] : orders)
        forms << Params{{"token", m_token}, {"payType", "01"}, {"orderId", order}};
    // The answers must come back in the order of the forms, because the loop below matches them to
    // the orders by index.
    const QList<Answer> answers = postAtOnce("shop/trade/pay", forms);
    qint64 taken = 0;
    QSet<QString> paid;
    for (int i = 0; i < answers.size(); ++i) {
        if (answers[i].code() != 10000)
            continue;
        // Checked before the order is put into the set, so a second success for the same order is
        // caught here.
        EXPECT_FALSE(paid.contains(orders[i].first)) << orders[i].first << " paid twice";
        paid << orders[i].first;
        taken += orders[i].second;
    }
    EXPECT_FALSE(paid.isEmpty());
    // Which orders win depends on timing, so the test sets bounds and not a fixed outcome: at
    // least one is paid, and never all three.
    EXPECT_LT(paid.size(), 3) << "128.50 covers no three of them";
    // The balance must match the answers given. If the orders of 79.80 and 36.80 won, 12850 -
    // 11660 leaves 1190 cents, too little for the 29.70 one.
    EXPECT_EQ(parseCents(balance()), 12850 - taken);
    EXPECT_GE(parseCents(balance()), 0);
    // An order's state has to agree with its answer: paid exactly where a request reported
    // success, still unpaid elsewhere.
    for (const char *order : {kUnpaid, kUnpaidSmall, kUnpaidThird})
        EXPECT_EQ(detail(order).value("status").toString(), paid.contains(order) ? "2" : "1") << order;
}

TEST_F(ShopOrders, ThePayRoadsAnswerTheirPayloadsAndRefuseOtherWays) {
    // The two ways answer in different shapes: WeChat's payload is an object of fields, Alipay's a
    // single text of key="value" pairs.
    const QJsonObject wechat = pay(kUnpaid, "02").object();
    for (const char *key : {"partnerid", "prepayid", "noncestr", "timestamp", "package", "sign"})
        EXPECT_FALSE(wechat.value(key).toString().isEmpty()) << key;
    const QString alipay = pay(kUnpaid, "03").result().toString();
    EXPECT_TRUE(alipay.contains("total_fee=\"79.80\"")) << alipay.toStdString();
    EXPECT_TRUE(alipay.contains("out_trade_no=")) << alipay.toStdString();
    // An unknown way is refused, and so is a known way for an order that is already paid.
    EXPECT_NE(pay(kUnpaid, "04").code(), 10000);
    EXPECT_NE(pay(kPaid, "02").code(), 10000);
    // Opening trades, even two for one order, does not pay it.
    EXPECT_EQ(detail(kUnpaid).value("status").toString(), "1");
}

TEST_F(ShopOrders, ANotificationPaysItsTradeOnceAndOnlyWhenSigned) {
    // The WeChat payload carries the shop's trade number in prepayid; the notifications have to
    // name that number, not the order's.
    const QString trade = pay(kUnpaid, "02").object().value("prepayid").toString();
    const QString unknown = QStringLiteral("T000");
    // Each of the three refusals has a single cause: a wrong signature, then a wrong amount
    // correctly signed, then an unknown trade correctly signed. A valid signature alone therefore
    // does not pay an order.
    EXPECT_NE(notify(trade, "79.80", "00").code(), 10000);
    EXPECT_NE(notify(trade, "0.01", sign(trade, "0.01")).code(), 10000);
    EXPECT_NE(notify(unknown, "79.80", sign(unknown, "79.80")).code(), 10000);
    EXPECT_EQ(detail(kUnpaid).value("status").toString(), "1");

    EXPECT_EQ(notify(trade, "79.80", sign(trade, "79.80")).code(), 10000);
    EXPECT_EQ(detail(kUnpaid).value("status").toString(), "2");
    // The order records the way of the trade that paid it.
    EXPECT_EQ(detail(kUnpaid).value("supportmethod").toString(), "微信支付");
    // The very same notification again, as a provider may repeat it, is refused because the trade
    // has been paid.
    EXPECT_NE(notify(trade, "79.80", sign(trade, "79.80")).code(), 10000);
    // Paid by notification: the balance road finds nothing left to pay.
    EXPECT_NE(pay(kUnpaid, "01").code(), 10000);
    // Money that came through the provider does not touch the account's balance.
    EXPECT_EQ(balance(), "128.50");
}

// WeChat names no amount: the trade's own is paid, and the signature still binds the
// trade.
TEST_F(ShopOrders, ANotificationWithoutAnAmountPaysTheTradesOwn) {
    const QString trade = pay(kUnpaid, "02").object().value("prepayid").toString();
    // The signature is genuine but was made for another trade number, so it cannot be carried over
    // to this one.
    EXPECT_NE(notify(trade, "", sign(QStringLiteral("T000"), "")).code(), 10000);
    EXPECT_EQ(detail(kUnpaid).value("status").toString(), "1");
    // With an empty amount nothing is compared with the price; the order is paid for the amount
    // that the trade was opened with.
    EXPECT_EQ(notify(trade, "", sign(trade, "")).code(), 10000);
    EXPECT_EQ(detail(kUnpaid).value("status").toString(), "2");
}

// What a client holds cannot make a notification: the provider's secret is the
// service's own, and the client's settings carry no payment key at all.
TEST_F(ShopOrders, ANotificationSignedWithAnythingTheClientHoldsIsRefused) {
    const QString trade = pay(kUnpaid, "02").object().value("prepayid").toString();
    EXPECT_TRUE(platform::Settings::instance().value(QStringLiteral("kits/paymentKey")).isEmpty());
    // Three keys are tried: a fixed text, an empty one and the key with which the client signs its
    // own requests.
    for (const QByteArray &key : {QByteArray("yunduo-local-payment"), QByteArray(),
                                  platform::Settings::instance().value(QStringLiteral("crypto/signingKey")).toUtf8()}) {
        // Built exactly as the service builds it, an HMAC-SHA256 in hex over the trade number, a
        // bar and the amount, here empty. The key is thus the one thing wrong with it.
        const QString forged = QString::fromLatin1(
            QMessageAuthenticationCode::hash(trade.toUtf8() + "|", key, QCryptographicHash::Sha256).toHex());
        // The message is checked, not just the code, so that a refusal for another reason does not
        // pass for a rejected signature.
        EXPECT_EQ(notify(trade, "", forged).message(), QStringLiteral("签名错误")) << key.toStdString();
    }
    EXPECT_EQ(detail(kUnpaid).value("status").toString(), "1");
    EXPECT_EQ(balance(), "128.50");
}

// Each run of the service signs under a secret of its own unless one is set.
TEST_F(ShopOrders, TheProvidersSecretIsTheServicesOwn) {
    server::Options options = testOptions();
    // With the seed cleared and no secret set by this test, the second server has to come up with
    // a secret that differs from the fixture's.
    options.randomSeed.reset();
    server::StandInServer other(options);
    ASSERT_TRUE(other.isReady());
    // Both servers sign the same trade number and the same empty amount, so the results can differ
    // through the secret alone.
    EXPECT_NE(server::payments::signature(other.stateForTesting(), "T1", ""), sign("T1", ""));
    options.paymentSecret = QStringLiteral("a secret set for the service");
    server::StandInServer set(options);
    // Pins the format as well as the key: the text signed is "T1|", the bar staying in place when
    // the amount is empty, and the result is lower-case hex. A provider set up with the same
    // secret depends on exactly this.
    EXPECT_EQ(server::payments::signature(set.stateForTesting(), "T1", ""),
              QString::fromLatin1(
                  QMessageAuthenticationCode::hash("T1|", options.paymentSecret.toUtf8(), QCryptographicHash::Sha256)
                      .toHex()));
}

// paid says whether the provider's payment should succeed; the order's state is expected to follow
// it.
struct ProviderRow {
    const char *name;
    const char *way;
    const char *amount; // what the window sends
    bool paid;
};

class ProviderPayments : public ShopOrders, public ::testing::WithParamInterface<ProviderRow> {};

// The window's road: the provider pays its trade and tells the shop, which marks the
// order paid with the way the trade was opened for; once.
TEST_P(ProviderPayments, PayTheTradesOrderThroughTheProvider) {
    const ProviderRow &row = GetParam();
    const Answer opened = pay(kUnpaid, row.way);
    // The trade number sits in a field of WeChat's payload, but in Alipay's text it is the first
    // quoted value: splitting at the quotes makes piece 1 the part between the first two.
    const QString trade = QString::fromLatin1(row.way) == "02" ? opened.object().value("prepayid").toString()
                                                               : opened.result().toString().section('"', 1, 1);
    // Stops here when no number was found, because an empty one would make the refused row pass
    // for the wrong reason.
    ASSERT_FALSE(trade.isEmpty());
    const Answer paid = providerPays(trade, QString::fromLatin1(row.amount));
    // Compares two truths, so a row meant to fail needs no particular error code.
    EXPECT_EQ(paid.code() == 10000, row.paid) << paid.body.toStdString();
    EXPECT_EQ(detail(kUnpaid).value("status").toString(), row.paid ? "2" : "1");
    if (row.paid) {
        EXPECT_EQ(detail(kUnpaid).value("supportmethod").toString(),
                  QString::fromLatin1(row.way) == "02" ? "微信支付" : "支付宝支付");
        // The provider refuses the trade once it is paid, even with the right amount.
        EXPECT_NE(providerPays(trade, QString::fromLatin1(row.amount)).code(), 10000) << "paid once";
    }
    EXPECT_EQ(balance(), "128.50");
}

// WeChat's window sends no amount and is accepted. Alipay's does, and it has to equal the order's
// 79.80; with 0.01 the order stays unpaid.
INSTANTIATE_TEST_SUITE_P(Ways, ProviderPayments,
                         ::testing::Values(ProviderRow{"weChat", "02", "", true},
                                           ProviderRow{"alipay", "03", "79.80", true},
                                           ProviderRow{"alipayOtherAmount", "03", "0.01", false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ShopOrders, TheProviderPaysOnlyTradesTheShopOpened) {
    // This number has the leading T and an order-like body but was never opened as a trade. The
    // next call tries the bare order number, which a client knows, and that does not work as a
    // trade number either.
    EXPECT_NE(providerPays(QStringLiteral("T2026120100000199999")).code(), 10000);
    EXPECT_NE(providerPays(QString::fromLatin1(kUnpaid)).code(), 10000);
    EXPECT_EQ(detail(kUnpaid).value("status").toString(), "1");
}

// Knowing a trade number is what lets a payment window see and pay it: it holds 128
// random bits, and the provider tells the amount only of a trade it opened, answering
// any other number alike.
TEST_F(ShopOrders, TradeNumbersCannotBeGuessed) {
    const QString trade = pay(kUnpaid, "02").object().value("prepayid").toString();
    // The readable part, T and the order number, can be worked out by anyone who knows the order;
    // the 32 hex digits after it, four bits each, make up the 128 bits.
    const QString prefix = QStringLiteral("T") + QString::fromLatin1(kUnpaid);
    ASSERT_TRUE(trade.startsWith(prefix));
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(trade.mid(prefix.size())).hasMatch()) << trade.toStdString();
    EXPECT_EQ(post("pay/gateway/trade", {{"tradeNo", trade}}).object().value("amount").toString(), "79.80");
    QString near = trade;
    // Changes the last digit to one that surely differs: 0 becomes 1 and anything else becomes 0.
    // The guess is therefore as close to the real number as it can be.
    near.back() = near.back() == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    const Answer guessed = post("pay/gateway/trade", {{"tradeNo", near}});
    EXPECT_NE(guessed.code(), 10000);
    // The whole bodies are compared, so that neither the message nor any other field shows how
    // near a guess came.
    EXPECT_EQ(guessed.body, post("pay/gateway/trade", {{"tradeNo", prefix + "000001"}}).body);
}

// One order can have two trades open at the same time. Once the second has paid it, a notification
// for the first is refused although its signature and amount are right, so the buyer is not
// charged into the order twice.
TEST_F(ShopOrders, ASecondTradeOfAPaidOrderIsNeverNotifiedIntoAPayment) {
    const QString first = pay(kUnpaid, "03").result().toString().section('"', 1, 1);
    const QString second = pay(kUnpaid, "02").object().value("prepayid").toString();
    EXPECT_EQ(notify(second, "79.80", sign(second, "79.80")).code(), 10000);
    EXPECT_NE(notify(first, "79.80", sign(first, "79.80")).code(), 10000);
}

TEST_F(ShopOrders, ANewOrderCostsTheServicesPriceAndTakesTheStock) {
    const QString before = stock(1);
    // The request claims a total of 0.01. The service works out its own, 3 × 39.90 = 119.70, and
    // does not refuse the order over the difference.
    const Answer a = postAs(
        "main/order/add",
        {{"addressId", "1"}, {"orderSumPrice", "0.01"}, {"productId", "1"}, {"quantity", "3"}, {"buyType", "1"}});
    ASSERT_EQ(a.code(), 10000) << a.message().toStdString();
    const QString orderNo = a.object().value("orderId").toString();
    // A plain purchase, buyType "1", has no groupId key at all, so a client can tell it from a
    // group buy by the key's presence.
    EXPECT_FALSE(a.object().contains("groupId"));
    const QJsonObject d = detail(orderNo);
    EXPECT_EQ(d.value("orderSumPrice").toString(), "119.70");
    EXPECT_EQ(d.value("status").toString(), "1");
    EXPECT_EQ(d.value("name").toString(), "陈小桃");
    // The stock goes down when the order is made, while it is still unpaid; cancelling is what
    // gives it back.
    EXPECT_EQ(stock(1).toInt(), before.toInt() - 3);
}

// buyType "0" takes the group price of 29.90 where a plain purchase of the same article costs
// 39.90. The group id in the answer must be the one stored with the order.
TEST_F(ShopOrders, AGroupBuyCostsTheGroupPriceAndOpensAGroup) {
    const Answer a =
        postAs("main/order/add", {{"addressId", "1"}, {"productId", "1"}, {"quantity", "1"}, {"buyType", "0"}});
    ASSERT_EQ(a.code(), 10000);
    const QString group = a.object().value("groupId").toString();
    EXPECT_FALSE(group.isEmpty());
    const QJsonObject d = detail(a.object().value("orderId").toString());
    EXPECT_EQ(d.value("orderSumPrice").toString(), "29.90");
    EXPECT_EQ(d.value("groupId").toString(), group);
}

// An empty message means that any refusal will do and its wording is not checked.
struct BadOrder {
    const char *name;
    Params params;
    const char *message;
};

class ShopOrderRefusals : public ShopOrders, public ::testing::WithParamInterface<BadOrder> {};

TEST_P(ShopOrderRefusals, TakeNothingFromTheStock) {
    // Goods 22 is watched because most rows order it and just 3 pieces are left, so a refused
    // order that still took some would show.
    const QString before = stock(22);
    const Answer a = postAs("main/order/add", GetParam().params);
    EXPECT_NE(a.code(), 10000);
    if (*GetParam().message) {
        EXPECT_EQ(a.message(), GetParam().message);
    }
    EXPECT_EQ(stock(22), before);
}

// With 3 pieces in stock and a limit of 6, a quantity of 4 runs into the stock, while 7 is past
// the limit and gets that message instead. Address 3 exists but is the second account's, and it is
// answered as if no address had been given.
INSTANTIATE_TEST_SUITE_P(
    Orders, ShopOrderRefusals,
    ::testing::Values(
        BadOrder{"NoAddress", {{"productId", "22"}, {"quantity", "1"}, {"buyType", "1"}}, "请添加地址"},
        BadOrder{"AnotherUsersAddress",
                 {{"addressId", "3"}, {"productId", "22"}, {"quantity", "1"}, {"buyType", "1"}},
                 "请添加地址"},
        BadOrder{
            "OverTheStock", {{"addressId", "1"}, {"productId", "22"}, {"quantity", "4"}, {"buyType", "1"}}, "库存不足"},
        BadOrder{"OverTheLimit",
                 {{"addressId", "1"}, {"productId", "22"}, {"quantity", "7"}, {"buyType", "1"}},
                 "购买数量不正确"},
        BadOrder{"ZeroPieces", {{"addressId", "1"}, {"productId", "22"}, {"quantity", "0"}, {"buyType", "1"}}, ""},
        BadOrder{
            "OffSale", {{"addressId", "1"}, {"productId", "9"}, {"quantity", "1"}, {"buyType", "1"}}, "商品已下架"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ShopOrders, ACartOrderTakesTheCallersLinesOutOfTheCart) {
    // Two pieces of goods 1 make 79.80, so the 92.30 includes 12.50 for the one piece on the other
    // line. The total of 1 sent by the caller is not used.
    const Answer a = postAs("shop/order/add", {{"cartIds", "1|2,2|1"}, {"addressId", "1"}, {"orderSumPrice", "1"}});
    ASSERT_EQ(a.code(), 10000) << a.message().toStdString();
    EXPECT_EQ(detail(a.object().value("orderId").toString()).value("orderSumPrice").toString(), "92.30");
    // Both lines were ordered, so the cart must be empty; lines left behind could be ordered a
    // second time.
    EXPECT_TRUE(getAs("shop/cart/list").array().isEmpty());
    const QString other = token(kOtherPhone);
    // Address 3 is this account's own, so the address cannot be the cause of the refusal.
    EXPECT_NE(post("shop/order/add", {{"token", other}, {"cartIds", "1|1"}, {"addressId", "3"}}).code(), 10000);
}

// This route calls the count num where main/order/add calls it quantity. It comes to the same 3 ×
// 39.90 and likewise sets aside the total it was sent.
TEST_F(ShopOrders, BuyNowOrdersOneProductAtItsOwnPrice) {
    const Answer a = postAs("shop/order/addNowOrder",
                            {{"productId", "1"}, {"num", "3"}, {"addressId", "2"}, {"orderSumPrice", "1.00"}});
    ASSERT_EQ(a.code(), 10000);
    EXPECT_EQ(detail(a.object().value("orderId").toString()).value("orderSumPrice").toString(), "119.70");
}

TEST_F(ShopOrders, TheCommonAddressIsTheDefaultOrEmpty) {
    const QJsonObject a = getAs("shop/order/getCommonAddress").object();
    EXPECT_EQ(a.value("id").toInteger(), 1);
    EXPECT_EQ(a.value("type").toInteger(), 0);
    // An account without addresses gets a success whose result is an empty text, not an empty
    // object, so a client has to be ready for both shapes.
    const Answer none = get("shop/order/getCommonAddress", {{"token", token("13700137000")}});
    EXPECT_EQ(none.code(), 10000);
    EXPECT_EQ(none.result().toString(), "");
    // The pay information answers the same situation differently, with an address object whose id
    // is 0. The fallback of -1 keeps a missing id from passing as that 0.
    EXPECT_EQ(get("main/product/topay", {{"token", token("13700137000")}, {"productId", "1"}})
                  .object()
                  .value("address")
                  .toObject()
                  .value("id")
                  .toInteger(-1),
              0);
}

TEST_F(ShopOrders, ThePayInformationNamesGoodsBalanceAndPage) {
    // No quantity is sent, and the number comes back as "1". Both prices are included, so the
    // client can show the group price beside the plain one.
    const QJsonObject info = getAs("main/product/topay", {{"productId", "1"}, {"type", "1"}}).object();
    EXPECT_EQ(info.value("number").toString(), "1");
    EXPECT_EQ(info.value("type").toString(), "1");
    EXPECT_EQ(info.value("product").toObject().value("group_price").toString(), "29.90");
    EXPECT_EQ(info.value("product").toObject().value("pref_price").toString(), "39.90");
    EXPECT_EQ(info.value("url").toString(), baseUrl() + "shop/taste/goods?id=1");
    EXPECT_EQ(balance(token(kOtherPhone)), "6.80");
}

// Status "0" means every state: ten orders on the first page and four on the second, 14 in all.
// Order numbers begin with the date, so newest first shows as descending numbers.
TEST_F(ShopOrders, TheListPagesByStateNewestFirst) {
    EXPECT_EQ(listed("0").size(), 10);
    EXPECT_EQ(listed("0", 2).size(), 4);
    EXPECT_EQ(listed("1"), (QStringList{kUnpaidGroup, kUnpaidThird, "20261206000008", kUnpaidSmall, kUnpaid}));
    EXPECT_EQ(listed("3"), (QStringList{"20261207000009", kShipped}));
    EXPECT_EQ(getAs("main/order/getorders", {{"status", "7"}}).message(), "参数错误");
    // Index 1 of the unpaid list is the order of 36.80, the one after the group order.
    const QJsonObject third = getAs("main/order/getorders", {{"status", "1"}}).array().at(1).toObject();
    EXPECT_EQ(third.value("order_sumPrice").toString(), "36.80");
    EXPECT_EQ(third.value("price").toString(), "36.80");
    // The counters must agree with the lists above: five unpaid orders and two shipped ones.
    const QJsonObject counts = getAs("main/group/allnum").object();
    EXPECT_EQ(counts.value("paymentsDue").toString(), "5");
    EXPECT_EQ(counts.value("collectinggoods").toString(), "2");
}

// This order holds two pieces of goods 1, so cancelling it raises the stock by 2. It moves to
// state 5, leaves the list of all orders and can no longer be paid, but its detail can still be
// read.
TEST_F(ShopOrders, CancellingClosesOnlyAnUnpaidOrderAndGivesTheStockBack) {
    const QString before = stock(1);
    EXPECT_EQ(getAs("main/order/cancel", {{"orderId", kUnpaid}}).code(), 10000);
    EXPECT_EQ(stock(1).toInt(), before.toInt() + 2);
    EXPECT_EQ(detail(kUnpaid).value("status").toString(), "5");
    EXPECT_FALSE(listed("0").contains(kUnpaid));
    EXPECT_NE(pay(kUnpaid, "01").code(), 10000);
    EXPECT_NE(getAs("main/order/cancel", {{"orderId", kPaid}}).code(), 10000);
}

TEST_F(ShopOrders, ReceiptMovesOnlyAShippedOrderToFinished) {
    // The buyer may make a single move, from shipped (3) to finished (4). Setting any other state
    // is refused, as is skipping ahead from paid (2), and a repeated receipt fails because the
    // order is no longer in state 3.
    EXPECT_NE(getAs("main/order/update", {{"orderId", kShipped}, {"status", "2"}}).code(), 10000);
    EXPECT_NE(getAs("main/order/update", {{"orderId", kPaid}, {"status", "4"}}).code(), 10000);
    EXPECT_EQ(getAs("main/order/update", {{"orderId", kShipped}, {"status", "4"}}).code(), 10000);
    EXPECT_EQ(detail(kShipped).value("status").toString(), "4");
    EXPECT_NE(getAs("main/order/update", {{"orderId", kShipped}, {"status", "4"}}).code(), 10000);
}

TEST_F(ShopOrders, AWaybillsTraceComesNewestFirstToItsBuyerOnly) {
    // Kept apart from the session so that the second account can ask for the very same waybill
    // below.
    const Params bill{{"expressId", "yuantong"}, {"expressNumber", "YT7300001234567"}};
    const QJsonObject info = getAs("main/express/info", bill).object();
    EXPECT_EQ(info.value("expressName").toString(), "圆通速递");
    EXPECT_EQ(info.value("state").toString(), "2");
    const QJsonArray lines = info.value("data").toArray();
    ASSERT_EQ(lines.size(), 3);
    // The first line must be the delivery step, the latest of the three.
    EXPECT_TRUE(lines.first().toObject().value("context").toString().contains("派件"));
    // Knowing the carrier and the number is not enough; the waybill has to belong to an order of
    // the caller.
    EXPECT_NE(get("main/express/info", Params{{"token", token(kOtherPhone)}} + bill).code(), 10000);
}

// Each call made by the second demo account on the first one's unpaid order.
struct ForeignCall {
    const char *name;
    const char *route;
    // Chooses between a POST and a GET, since the pay route is posted to and the others are
    // fetched.
    bool post;
    // What the route needs besides the token and the order number, so that the call would be
    // complete if the order were the caller's own.
    Params extra;
};

class ShopForeignOrders : public ShopOrders, public ::testing::WithParamInterface<ForeignCall> {};

// The answer says that the order does not exist, not that it is someone else's, so order numbers
// cannot be tested for being in use.
TEST_P(ShopForeignOrders, AreRefusedAndChangeNothing) {
    Params p{{"token", token(kOtherPhone)}, {"orderId", kUnpaid}};
    p += GetParam().extra;
    const Answer a = GetParam().post ? post(GetParam().route, p) : get(GetParam().route, p);
    EXPECT_EQ(a.message(), "订单不存在");
    // Read with the owner's session, as the second account cannot see the order at all.
    EXPECT_EQ(detail(kUnpaid).value("status").toString(), "1");
    EXPECT_EQ(balance(token(kOtherPhone)), "6.80");
}

// The pay row would also fail on money, as 6.80 does not cover 79.80. The expected message shows
// that ownership is checked before the balance.
INSTANTIATE_TEST_SUITE_P(Orders, ShopForeignOrders,
                         ::testing::Values(ForeignCall{"Detail", "main/order/detail", false, {}},
                                           ForeignCall{"Update", "main/order/update", false, {{"status", "4"}}},
                                           ForeignCall{"Cancel", "main/order/cancel", false, {}},
                                           ForeignCall{"Pay", "shop/trade/pay", true, {{"payType", "01"}}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ShopOrders, OrderCallsNeedALiveSession) {
    // No token is sent here, unlike the cart tests with their made-up one; both end in 40000, and
    // a valid order number does not change that.
    EXPECT_EQ(get("main/order/getorders").code(), 40000);
    EXPECT_EQ(post("shop/trade/pay", {{"orderId", kUnpaid}, {"payType", "01"}}).code(), 40000);
}

} // namespace
} // namespace servertest
