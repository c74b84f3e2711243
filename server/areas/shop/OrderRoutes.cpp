// Orders and their payment. Every amount is the service's own, in cents: a total the
// client sends is never read. An order is one or more rows sharing an order number
// (a cart order has one row per goods); a caller reaches only its own rows.
#include "server/Helpers.h"
#include "server/Money.h"
#include "server/Routes.h"
#include "server/ServerState.h"
#include "server/areas/groupbuy/GroupRules.h"
#include "server/areas/payments/PaymentProvider.h"
#include "server/areas/shop/ShopRoutes.h"
#include "server/areas/shop/ShopTrades.h"

#include "platform/foundation/Clock.h"

#include <QUrl>

namespace server {

namespace {

// Takes orders from the buying form to receipt: quoting a price, placing, paying, listing,
// cancelling and following the parcel. Product and cart calls both end in placeOrder, which writes
// rows with status 1. Payment moves them to 2, either at once from the wallet in tradePay or later
// through shop::payTrade for a trade that tradePay opened; orderUpdate turns 3 into 4 and
// orderCancel turns 1 into 5. Each of these updates names the old status in its WHERE, so a
// repeated or late call finds no row to change. Orders with a group also go through the groupbuy
// rules.
const QString kNoSuchOrder = QStringLiteral("订单不存在");
const QString kWrongState = QStringLiteral("订单状态不正确");

QString nowText() {
    return platform::Clock::current().currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The caller's address of that id, its region names spelled out, or nullopt.
std::optional<Database::Row> callerAddress(const Call &call, const QString &where, const QVariantList &args) {
    // The where text is pasted into the SQL, so it must be a fixed condition with its values in
    // args; the two callers pass "a.id = ?" and "1 = 1". The user id is bound first, ahead of
    // args, to match the placeholders.
    return call.db().selectOne(
        QStringLiteral("SELECT a.id, a.name, a.mobile, a.type, a.address, r.name AS area,"
                       " p.name || c.name || r.name || a.address AS full_address"
                       " FROM addresses a JOIN regions p ON p.id = a.province_id JOIN regions c ON c.id = a.city_id"
                       " JOIN regions r ON r.id = a.area_id WHERE a.user_id = ? AND ") +
            where + QStringLiteral(" ORDER BY a.is_default DESC, a.id LIMIT 1"),
        QVariantList{call.userId} + args);
}

// With a condition that is true for all rows, the sort decides: the address marked default comes
// first, and without one the smallest id wins.
std::optional<Database::Row> defaultAddress(const Call &call) {
    return callerAddress(call, QStringLiteral("1 = 1"), {});
}

// Without an address it still gives an object of the same shape, with id 0 and empty texts, so
// payInfo can answer a user who has none yet. "regionName" carries the full address, regions and
// street together.
QJsonObject addressJson(const std::optional<Database::Row> &a) {
    if (!a)
        return {{"id", 0}, {"regionName", ""}, {"name", ""}, {"mobile", ""}, {"type", 0}};
    return {{"id", a->value("id").toLongLong()},
            {"regionName", a->value("full_address").toString()},
            {"name", a->value("name").toString()},
            {"mobile", a->value("mobile").toString()},
            {"type", a->value("type").toInt()}};
}

QString goodsUrl(const Call &call, qint64 productId) {
    return call.origin() + QStringLiteral("shop/taste/goods?id=") + QString::number(productId);
}

// One line of a new order: goods on sale, a quantity within the limit.
struct Line {
    // The constructor calls fill this by position, so the order of the three fields matters:
    // product, count, cart line.
    qint64 productId = 0;
    int quantity = 0;
    qint64 cartLineId = 0; // 0: not from the cart
};

// Inserts the order's rows in one transaction: the stock is taken by a conditional
// update, so two buyers never take the last piece twice. Answers the order number and
// the group opened, or the refusal.
std::variant<std::pair<QString, qint64>, Reply> placeOrder(Call &call, const QList<Line> &lines, qint64 addressId,
                                                           bool groupBuy) {
    // Looked up with the caller's user id, so an order cannot be sent to another user's address.
    // Name, mobile and full address are then copied into the order rows, and later edits of the
    // address leave the order as it was.
    const auto address = callerAddress(call, QStringLiteral("a.id = ?"), {addressId});
    if (!address)
        return refusal(QStringLiteral("请添加地址"));
    if (lines.isEmpty())
        return refusal(QStringLiteral("请选择商品"));
    Database &db = call.db();
    // The variables from here on are filled inside the lambda and read after it. A set refused
    // outranks the general failure message.
    std::optional<Reply> refused;
    QString orderNo;
    qint64 groupId = 0;
    std::optional<groupbuy::Place> place;
    const bool done = db.transaction([&] {
        const QString time = nowText();
        for (const Line &line : lines) {
            // Reads the goods again inside the transaction and asks for status 2, so the price and
            // the sale state are those of the moment of ordering, not those of the cart.
            const auto goods = db.selectOne(
                QStringLiteral("SELECT id, title, pref_price_cents, group_price_cents, group_num, num, stock"
                               " FROM goods WHERE id = ? AND status = 2"),
                {line.productId});
            if (!goods) {
                refused = refusal(QStringLiteral("商品已下架"));
                return false;
            }
            if (line.quantity < 1 || line.quantity > goods->value("num").toInt()) {
                refused = refusal(QStringLiteral("购买数量不正确"));
                return false;
            }
            // Check and change are one statement: with 5 in stock, asking for 6 matches no row and
            // the order is refused. Giving up here also takes back the stock of earlier lines, as
            // they share the transaction.
            if (db.exec(QStringLiteral("UPDATE goods SET stock = stock - ?, sale_num = sale_num + ?"
                                       " WHERE id = ? AND stock >= ?"),
                        {line.quantity, line.quantity, line.productId, line.quantity}) != 1) {
                refused = refusal(QStringLiteral("库存不足"));
                return false;
            }
            // Runs for the first line only, since groupId is set afterwards. Group buying is
            // reached through addProductOrder alone, which passes a single line.
            if (groupBuy && groupId == 0) {
                // A place in an open group of the product, or a new group.
                place = groupbuy::takePlace(db, line.productId, call.userId, QString());
                // A new group may end before any the settlement knows of.
                groupbuy::groupsChanged(call.state);
                // No particular refusal is set in this case, so the caller gets the general
                // failure message.
                if (!place)
                    return false;
                groupId = place->groupId;
            }
            // The one place where the unit price is chosen. It is stored with the row together
            // with the sum, for example 3 pieces at 1250 cents give 3750, and payment later adds
            // up these stored sums.
            const qint64 unit = goods->value(groupBuy ? "group_price_cents" : "pref_price_cents").toLongLong();
            const qint64 id = db.insert(
                QStringLiteral("INSERT INTO orders (order_no, user_id, product_id, quantity, price_cents, sum_cents,"
                               " name, mobile, address, status, buy_type, group_id, add_time)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?)"),
                {orderNo.isEmpty() ? QStringLiteral("pending") : orderNo, call.userId, line.productId, line.quantity,
                 unit, unit * line.quantity, address->value("name"), address->value("mobile"),
                 address->value("full_address"), groupBuy ? 0 : 1, groupId, time});
            if (id <= 0)
                return false;
            // The number is built from the first row's id, so that row is inserted as "pending"
            // and corrected at once; later rows get the finished number directly. Id 42 on 5 March
            // 2024 gives 20240305000042. An id longer than six digits is kept whole, so it makes
            // the number longer.
            if (orderNo.isEmpty()) {
                orderNo = platform::Clock::current().currentDateTime().toString(QStringLiteral("yyyyMMdd")) +
                          QString::number(id).rightJustified(6, QLatin1Char('0'));
                if (db.exec(QStringLiteral("UPDATE orders SET order_no = ? WHERE id = ?"), {orderNo, id}) != 1)
                    return false;
            }
            // Can only happen now, because the place was taken before the order number existed.
            if (place && !groupbuy::attachOrder(db, place->placeId, orderNo))
                return false;
            // Removes the bought line from the cart in the same transaction, so a failed order
            // leaves the cart as it was. Only a database error counts as failure; a line already
            // gone does not.
            if (line.cartLineId > 0 && db.exec(QStringLiteral("DELETE FROM cart_lines WHERE id = ? AND user_id = ?"),
                                               {line.cartLineId, call.userId}) < 0)
                return false;
        }
        return true;
    });
    if (refused)
        return *refused;
    if (!done)
        return refusal(QStringLiteral("下单失败，请稍后再试"));
    return std::pair{orderNo, groupId};
}

// Turns the result of placeOrder into the reply for both the product and the cart calls. "groupId"
// is sent only when a group was involved.
Reply orderReply(const std::variant<std::pair<QString, qint64>, Reply> &placed) {
    if (const auto *refused = std::get_if<Reply>(&placed))
        return *refused;
    const auto &[orderNo, groupId] = std::get<std::pair<QString, qint64>>(placed);
    QJsonObject result{{"orderId", orderNo}};
    if (groupId > 0)
        result.insert("groupId", QString::number(groupId));
    return success(result, QStringLiteral("下单成功"));
}

// Accepts 1 to 9999. The upper bound keeps the conversion to int within range; the purchase limit
// of the goods is checked later, in placeOrder.
std::optional<int> quantityOf(const QString &text) {
    const auto n = positiveId(text.trimmed());
    if (!n || *n > 9999)
        return std::nullopt;
    return int(*n);
}

// Collects what the payment screen shows: product, prices, default address and wallet balance. It
// only reads, so the prices shown here are not held for the user, and placeOrder reads them anew.
Reply payInfo(Call &call) {
    const auto productId = positiveId(call.text(QStringLiteral("productId")));
    if (!productId)
        return badParameter();
    const auto goods = call.db().selectOne(
        QStringLiteral("SELECT id, title, smallpic, group_price_cents, pref_price_cents, num FROM goods WHERE id = ?"),
        {*productId});
    if (!goods)
        return refusal(QStringLiteral("商品不存在"));
    const auto wallet =
        call.db().selectOne(QStringLiteral("SELECT money_cents FROM wallets WHERE user_id = ?"), {call.userId});
    const QString url = goodsUrl(call, *productId);
    // Anything other than "1", including a missing value, becomes "2", so the answer holds one of
    // two known values.
    const QString type =
        call.text(QStringLiteral("type")) == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("2");
    qint64 groupCents = goods->value("group_price_cents").toLongLong();
    qint64 prefCents = goods->value("pref_price_cents").toLongLong();
    qint64 number = 1;
    // An existing order of the caller's: its pieces at the price it was made at, which is
    // what paying it charges.
    const QString orderNo = call.text(QStringLiteral("orderId"));
    // The product is part of the condition because a cart order has several rows under one number,
    // and the row of this product is the one wanted.
    if (!orderNo.isEmpty()) {
        const auto order = call.db().selectOne(
            QStringLiteral("SELECT quantity, price_cents FROM orders WHERE order_no = ? AND user_id = ?"
                           " AND product_id = ?"),
            {orderNo, call.userId, *productId});
        if (!order)
            return refusal(QStringLiteral("订单不存在"));
        number = order->value("quantity").toLongLong();
        // Both prices are set to the stored one, so the client shows the right figure whichever of
        // the two it picks.
        groupCents = prefCents = order->value("price_cents").toLongLong();
    }
    // A user without a wallet row is shown a balance of 0 instead of an error.
    return success(QJsonObject{
        {"type", type},
        {"number", QString::number(number)},
        {"url", url},
        {"address", addressJson(defaultAddress(call))},
        {"member", QJsonObject{{"id", call.userId},
                               {"money", formatCents(wallet ? wallet->value("money_cents").toLongLong() : 0)}}},
        {"product", QJsonObject{{"id", *productId},
                                {"title", goods->value("title").toString()},
                                {"smallpic", goods->value("smallpic").toString()},
                                {"group_price", formatCents(groupCents)},
                                {"pref_price", formatCents(prefCents)},
                                {"num", goods->value("num").toString()},
                                {"url", url}}},
    });
}

// "order/add" on the main host and "order/addNowOrder" on the shop's: one product.
Reply addProductOrder(Call &call, const QString &quantityKey, bool mayGroup) {
    // Shared by the two calls below, which differ in the name of the quantity field and in whether
    // a group is allowed.
    const auto productId = positiveId(call.text(QStringLiteral("productId")));
    const auto quantity = quantityOf(call.text(quantityKey));
    const auto addressId = positiveId(call.text(QStringLiteral("addressId")));
    if (!addressId)
        return refusal(QStringLiteral("请添加地址"));
    if (!productId || !quantity)
        return badParameter();
    // Only the exact text "0" asks for a group; a missing buyType is an ordinary purchase.
    // placeOrder stores the same coding in buy_type, 0 for group and 1 for single.
    const bool groupBuy = mayGroup && call.text(QStringLiteral("buyType")) == QLatin1String("0");
    return orderReply(placeOrder(call, {Line{*productId, *quantity, 0}}, *addressId, groupBuy));
}

// Reads the count from "quantity" and lets buyType choose a group purchase.
Reply addMainOrder(Call &call) {
    return addProductOrder(call, QStringLiteral("quantity"), true);
}

// Reads the count from "num" and ignores buyType, so this path cannot open or join a group.
Reply addNowOrder(Call &call) {
    return addProductOrder(call, QStringLiteral("num"), false);
}

// "cartIds": "line|count" pairs joined by commas, of the caller's cart lines only.
Reply addCartOrder(Call &call) {
    const auto addressId = positiveId(call.text(QStringLiteral("addressId")));
    if (!addressId)
        return refusal(QStringLiteral("请添加地址"));
    QList<Line> lines;
    for (const QString &pair : call.text(QStringLiteral("cartIds")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = pair.split(QLatin1Char('|'));
        const auto lineId = parts.size() == 2 ? positiveId(parts[0].trimmed()) : std::nullopt;
        const auto count = parts.size() == 2 ? quantityOf(parts[1]) : std::nullopt;
        if (!lineId || !count)
            return badParameter();
        // The product comes from the caller's stored cart line, while the count comes from the
        // request and may differ from the one in the cart.
        const auto line = call.db().selectOne(
            QStringLiteral("SELECT product_id FROM cart_lines WHERE id = ? AND user_id = ?"), {*lineId, call.userId});
        if (!line)
            return refusal(QStringLiteral("购物车商品不存在"));
        lines << Line{line->value("product_id").toLongLong(), *count, *lineId};
    }
    return orderReply(placeOrder(call, lines, *addressId, false));
}

// Having no address is a normal answer here: success with an empty text, not a refusal. The object
// repeats the name as "uname" and adds the full address as "address".
Reply commonAddress(Call &call) {
    const auto a = defaultAddress(call);
    if (!a)
        return success(QString());
    QJsonObject o = addressJson(a);
    o.insert("uname", a->value("name").toString());
    o.insert("address", a->value("full_address").toString());
    return success(o);
}

// The caller's order: its rows' total, state, group and first product.
struct OrderSum {
    qint64 sumCents = 0;
    int status = 0;
    qint64 groupId = 0;
};

std::optional<OrderSum> callerOrder(const Call &call, const QString &orderNo) {
    // An aggregate without GROUP BY gives one row even when nothing matches, so COUNT tells an
    // unknown order from a real one. Two rows of 2500 and 1200 cents give 3700. MIN takes the
    // least advanced status, and MAX of the group id is 0 for an order without a group.
    const auto row =
        call.db().selectOne(QStringLiteral("SELECT SUM(sum_cents) AS total, MIN(status) AS status, COUNT(*) AS n,"
                                           " MAX(group_id) AS grp FROM orders WHERE order_no = ? AND user_id = ?"),
                            {orderNo, call.userId});
    if (!row || row->value("n").toInt() == 0)
        return std::nullopt;
    return OrderSum{row->value("total").toLongLong(), row->value("status").toInt(), row->value("grp").toLongLong()};
}

// Pays from the wallet at once for "01", or opens a trade for "02" and "03" that is settled later.
// The amount is the sum from callerOrder in all three cases.
Reply tradePay(Call &call) {
    const QString orderNo = call.text(QStringLiteral("orderId")).trimmed();
    const QString way = call.text(QStringLiteral("payType"));
    const auto order = callerOrder(call, orderNo);
    if (!order)
        return refusal(kNoSuchOrder);
    Database &db = call.db();
    if (order->status != 1) {
        // An order that closed with its failed group says why.
        if (order->groupId > 0 && groupbuy::hasFailed(db, order->groupId))
            return refusal(QString::fromUtf8(groupbuy::kGroupEnded));
        return refusal(QStringLiteral("订单已支付或已关闭"));
    }
    // A group order's place is paid through the group rules; a closed group takes nothing.
    if (order->groupId > 0 && !groupbuy::mayPay(db, order->groupId, call.userId))
        return refusal(QString::fromUtf8(groupbuy::kGroupEnded));
    if (way == QLatin1String("01")) {
        bool shortOfMoney = false;
        std::optional<QString> groupRefusal;
        const bool paid = db.transaction([&] {
            // Balance check and deduction are one statement, so two payments at the same time
            // cannot take the wallet below zero. With 3000 cents and an order of 3700, no row
            // matches and the user is told the balance is short.
            if (db.exec(QStringLiteral("UPDATE wallets SET money_cents = money_cents - ?"
                                       " WHERE user_id = ? AND money_cents >= ?"),
                        {order->sumCents, call.userId, order->sumCents}) != 1) {
                shortOfMoney = true;
                return false;
            }
            // The assignment is meant: a text coming back is a refusal, which ends the transaction
            // and with it undoes the deduction above.
            if (order->groupId > 0 &&
                (groupRefusal = groupbuy::payPlace(db, order->groupId, call.userId, order->sumCents)))
                return false;
            // The condition on status 1 stops a second payment. If another call has paid in the
            // meantime, no row changes, the lambda returns false and the money stays in the
            // wallet.
            return db.exec(QStringLiteral("UPDATE orders SET status = 2, pay_way = '01'"
                                          " WHERE order_no = ? AND user_id = ? AND status = 1"),
                           {orderNo, call.userId}) > 0;
        });
        if (shortOfMoney)
            return refusal(QStringLiteral("余额不足"));
        if (groupRefusal)
            return refusal(*groupRefusal);
        if (!paid)
            return refusal(QStringLiteral("订单已支付或已关闭"));
        return success(QString(), QStringLiteral("支付成功"));
    }
    // Checked before a trade is written, so order_trades gets no other way than these two.
    if (way != QLatin1String("02") && way != QLatin1String("03"))
        return refusal(QStringLiteral("不支持的支付方式"));
    // Knowing a trade number is what lets a window ask for its amount and pay it: 128
    // random bits, so none can be guessed.
    const QString tradeNo = QStringLiteral("T") + orderNo + call.state.random.hex(16);
    // The trade row is kept only if openTrade succeeds too. The order itself stays at status 1
    // until the trade is paid.
    const bool opened = db.transaction([&] {
        return db.insert(QStringLiteral("INSERT INTO order_trades (trade_no, order_no, user_id, way, amount_cents,"
                                        " add_time) VALUES (?, ?, ?, ?, ?, ?)"),
                         {tradeNo, orderNo, call.userId, way, order->sumCents, nowText()}) > 0 &&
               payments::openTrade(call.state, tradeNo, way, order->sumCents);
    });
    if (!opened)
        return refusal(QStringLiteral("支付失败，请稍后再试"));
    const QString amount = formatCents(order->sumCents);
    if (way == QLatin1String("02")) {
        const QString stamp = QString::number(platform::Clock::current().currentDateTime().toSecsSinceEpoch());
        const QString nonce = call.state.random.hex(8);
        // The trade number goes out as "prepayid". The signature covers the nonce and the time
        // stamp joined in this order, so both must be sent exactly as they were signed.
        return success(QJsonObject{{"partnerid", "1900000109"},
                                   {"prepayid", tradeNo},
                                   {"noncestr", nonce},
                                   {"timestamp", stamp},
                                   {"package", "Sign=WXPay"},
                                   {"sign", payments::signature(call.state, tradeNo, nonce + stamp)}});
    }
    // The other way gets its trade as one text of key="value" pairs instead of an object, with the
    // order number as the subject.
    return success(QStringLiteral("out_trade_no=\"%1\"&total_fee=\"%2\"&subject=\"%3\"")
                       .arg(tradeNo, amount, QString::fromLatin1(QUrl::toPercentEncoding(orderNo))));
}

// Public, because the notice does not come with a user's token. The three texts go to acceptNotice
// as they are; a text coming back is the refusal, and nothing coming back means success.
Reply tradeNotify(Call &call) {
    if (const auto refused =
            payments::acceptNotice(call.state, call.text(QStringLiteral("tradeNo")),
                                   call.text(QStringLiteral("amount")), call.text(QStringLiteral("sign"))))
        return refusal(*refused);
    return success(QString(), QStringLiteral("SUCCESS"));
}

// Sent name first, column second. The columns are those of the SELECT in orderList, including its
// aliases url and group_state.
const Key kListKeys[] = {
    {"id", "id"},
    {"orderId", "order_no"},
    {"productId", "product_id"},
    {"title", "title"},
    {"img", "pic"},
    {"price", "price_cents", As::Yuan},
    {"quantity", "quantity"},
    {"order_sumPrice", "sum_cents", As::Yuan},
    {"status", "status"},
    {"groupId", "group_id"},
    {"groupState", "group_state"},
    {"logisticsId", "waybill"},
    {"add_time", "add_time"},
    {"url", "url"},
};

Reply orderList(Call &call) {
    const auto state = call.text(QStringLiteral("status")).trimmed();
    bool ok = false;
    // An empty status means 0, which stands for all listed states. Text that is no number, or a
    // value outside 0 to 4, is refused, so closed orders with status 5 cannot be asked for.
    const int wanted = state.isEmpty() ? 0 : state.toInt(&ok);
    if ((!state.isEmpty() && !ok) || wanted < 0 || wanted > 4)
        return badParameter();
    const QString base = call.origin() + QStringLiteral("shop/taste/goods?id=");
    // The placeholder for the url stands first in the SQL, so base is bound before the user id.
    // Orders without a group are kept by the LEFT JOIN and get an empty group_state.
    return pagedList(
        call,
        QStringLiteral("SELECT o.id, o.order_no, o.product_id, g.title, g.pic, o.price_cents, o.quantity,"
                       " o.sum_cents, o.status, o.group_id, o.waybill, o.add_time, ? || o.product_id AS url,"
                       " COALESCE(b.state, '') AS group_state"
                       " FROM orders o JOIN goods g ON g.id = o.product_id"
                       " LEFT JOIN group_buys b ON b.id = o.group_id"
                       " WHERE o.user_id = ? AND o.listed = 1 AND ") +
            (wanted == 0 ? QStringLiteral("o.status BETWEEN 1 AND 4 AND ? = 0") : QStringLiteral("o.status = ?")) +
            QStringLiteral(" ORDER BY o.id DESC"),
        {base, call.userId, wanted}, kListKeys);
}

// Words for the pay_way column, the same codes tradePay accepts. An order not yet paid has none of
// them and gets an empty text.
QString wayWords(const QString &way) {
    if (way == QLatin1String("01"))
        return QStringLiteral("余额支付");
    if (way == QLatin1String("02"))
        return QStringLiteral("微信支付");
    if (way == QLatin1String("03"))
        return QStringLiteral("支付宝支付");
    return QString();
}

// The total comes from callerOrder and covers all rows, while title, picture, price and quantity
// come from the row with the smallest id. A cart order of two goods thus shows the first one
// beside the sum of both.
Reply orderDetail(Call &call) {
    const QString orderNo = call.text(QStringLiteral("orderId")).trimmed();
    const auto order = callerOrder(call, orderNo);
    if (!order)
        return refusal(kNoSuchOrder);
    const auto row = call.db().selectOne(
        QStringLiteral("SELECT o.*, g.title, g.pic, COALESCE(b.state, '') AS group_state FROM orders o"
                       " JOIN goods g ON g.id = o.product_id LEFT JOIN group_buys b ON b.id = o.group_id"
                       " WHERE o.order_no = ? AND o.user_id = ? ORDER BY o.id LIMIT 1"),
        {orderNo, call.userId});
    const auto text = [&](const char *column) { return row->value(QLatin1String(column)).toString(); };
    return success(QJsonObject{
        {"addTime", text("add_time")},
        {"address", text("address")},
        {"groupId", text("group_id")},
        // The group's own state ("1" open, "2" formed, "-2" failed): a paid order of an
        // open group waits for it, not for the seller.
        {"groupState", text("group_state")},
        {"mobile", text("mobile")},
        {"name", text("name")},
        {"orderId", orderNo},
        {"orderSumPrice", formatCents(order->sumCents)},
        {"pic", text("pic")},
        {"price", formatCents(row->value("price_cents").toLongLong())},
        {"productId", text("product_id")},
        {"quantity", text("quantity")},
        {"shipping", QStringLiteral("快递配送")},
        {"status", text("status")},
        {"supportmethod", wayWords(text("pay_way"))},
        {"title", text("title")},
        {"uid", QString::number(call.userId)},
        {"expresscompanyid", text("express_company")},
        {"logisticsId", text("waybill")},
    });
}

// Receipt is the only change a buyer makes: 3 → 4.
Reply orderUpdate(Call &call) {
    const QString orderNo = call.text(QStringLiteral("orderId")).trimmed();
    if (!callerOrder(call, orderNo))
        return refusal(kNoSuchOrder);
    if (call.text(QStringLiteral("status")) != QLatin1String("4"))
        return refusal(kWrongState);
    // The WHERE decides whether the change is allowed: an order that is not at status 3, or was
    // already confirmed, changes no row and is refused.
    if (call.db().exec(QStringLiteral("UPDATE orders SET status = 4 WHERE order_no = ? AND user_id = ? AND status = 3"),
                       {orderNo, call.userId}) == 0)
        return refusal(kWrongState);
    return success(QString(), QStringLiteral("确认收货成功"));
}

// Only an unpaid order closes; its pieces go back to the stock.
Reply orderCancel(Call &call) {
    const QString orderNo = call.text(QStringLiteral("orderId")).trimmed();
    if (!callerOrder(call, orderNo))
        return refusal(kNoSuchOrder);
    Database &db = call.db();
    const bool closed = db.transaction([&] {
        // Read inside the transaction, so the pieces given back are those of rows still unpaid at
        // that moment. A paid or already closed order gives no rows and ends in the wrong-state
        // refusal.
        const auto rows = db.select(
            QStringLiteral("SELECT product_id, quantity FROM orders WHERE order_no = ? AND user_id = ? AND status = 1"),
            {orderNo, call.userId});
        if (rows.isEmpty())
            return false;
        // Stock, group place and status change together or not at all. The last step must close
        // exactly as many rows as were restocked. Setting listed to 0 also takes the order out of
        // orderList and orderCounts.
        return groupbuy::restock(db, rows) && groupbuy::releaseOrderPlace(db, orderNo, call.userId) &&
               db.exec(QStringLiteral("UPDATE orders SET status = 5, listed = 0"
                                      " WHERE order_no = ? AND user_id = ? AND status = 1"),
                       {orderNo, call.userId}) == rows.size();
    });
    if (!closed)
        return refusal(kWrongState);
    return success(QString(), QStringLiteral("订单已取消"));
}

Reply expressInfo(Call &call) {
    const QString company = call.text(QStringLiteral("expressId"));
    const QString waybill = call.text(QStringLiteral("expressNumber"));
    // A parcel is shown only to a user who has an order with that number and company. The test for
    // a non-empty waybill keeps an empty number from matching orders that have not been sent.
    const auto own = call.db().selectOne(
        QStringLiteral(
            "SELECT 1 FROM orders WHERE user_id = ? AND waybill = ? AND express_company = ? AND waybill <> ''"),
        {call.userId, waybill, company});
    // Somebody else's parcel and an unknown one lead to the same answer, so the reply does not
    // tell which it was.
    const auto bill = own ? call.db().selectOne(QStringLiteral("SELECT company_name, state FROM express_waybills"
                                                               " WHERE waybill = ? AND company_id = ?"),
                                                {waybill, company})
                          : std::nullopt;
    if (!bill)
        return refusal(QStringLiteral("暂无物流信息"));
    // The time column is sent twice, as "ftime" and as "time".
    const Key lineKeys[] = {{"context", "context"}, {"ftime", "time"}, {"time", "time"}};
    // Newest entry first; entries with the same time are ordered by the later id.
    const auto lines = call.db().select(
        QStringLiteral("SELECT context, time FROM express_lines WHERE waybill = ? ORDER BY time DESC, id DESC"),
        {waybill});
    return success(QJsonObject{{"expressId", company},
                               {"expressName", bill->value("company_name").toString()},
                               {"state", bill->value("state").toString()},
                               {"data", rowsJson(call, lines, lineKeys)}});
}

Reply orderCounts(Call &call) {
    // A CASE without ELSE gives NULL, which COUNT skips. DISTINCT on the order number makes a cart
    // order of three rows count once, and groups are counted by their own id. An unpaid group
    // order therefore adds to both "paymentsDue" and "group".
    const auto row = call.db().selectOne(
        QStringLiteral("SELECT COUNT(DISTINCT CASE WHEN status = 1 THEN order_no END) AS due,"
                       " COUNT(DISTINCT CASE WHEN status = 3 THEN order_no END) AS receiving,"
                       " COUNT(DISTINCT CASE WHEN group_id > 0 AND status BETWEEN 1 AND 4 THEN group_id END) AS grp"
                       " FROM orders WHERE user_id = ? AND listed = 1"),
        {call.userId});
    return success(QJsonObject{{"paymentsDue", row->value("due").toString()},
                               {"collectinggoods", row->value("receiving").toString()},
                               {"group", row->value("grp").toString()}});
}

} // namespace

// Settles an opened trade and its order. The result is the reason for refusing, and nullopt means
// the payment was booked.
std::optional<QString> shop::payTrade(ServerState &state, const QString &tradeNo, const QString &amount) {
    Database &db = state.db;
    // The GROUP BY matters: without it the MAX would give a row of NULLs for an unknown trade, and
    // the test for a missing trade would not see it. Status 0 limits the search to trades not yet
    // paid.
    const auto trade = db.selectOne(
        QStringLiteral("SELECT t.order_no, t.way, t.amount_cents, t.user_id, MAX(o.group_id) AS grp FROM order_trades t"
                       " JOIN orders o ON o.order_no = t.order_no WHERE t.trade_no = ? AND t.status = 0"
                       " GROUP BY t.trade_no"),
        {tradeNo});
    // WeChat's notification names no amount: the trade's own is paid.
    if (!trade || (!amount.isEmpty() && parseYuan(amount) != trade->value("amount_cents").toLongLong()))
        return QStringLiteral("交易不存在");
    std::optional<QString> groupRefusal;
    // The group place, the trade and the order are booked together. If the order has left status
    // 1, say because it was paid through another trade or cancelled, the last update changes no
    // row and the trade stays at 0.
    const bool paid = db.transaction([&] {
        const qint64 groupId = trade->value("grp").toLongLong();
        if (groupId > 0 && (groupRefusal = groupbuy::payPlace(db, groupId, trade->value("user_id").toLongLong(),
                                                              trade->value("amount_cents").toLongLong())))
            return false;
        return db.exec(QStringLiteral("UPDATE order_trades SET status = 1 WHERE trade_no = ? AND status = 0"),
                       {tradeNo}) == 1 &&
               db.exec(QStringLiteral("UPDATE orders SET status = 2, pay_way = ? WHERE order_no = ? AND status = 1"),
                       {trade->value("way"), trade->value("order_no")}) > 0;
    });
    if (groupRefusal)
        return *groupRefusal;
    if (!paid)
        return QStringLiteral("订单已支付或已关闭");
    return std::nullopt;
}

// Puts the handlers under their paths. The notice is the one public route; the others use
// call.userId and ask for the token.
void addOrderRoutes(RouteTable &routes) {
    routes.add(QStringLiteral("main/product/topay"), Get | Post, Access::Token, payInfo);
    routes.add(QStringLiteral("main/order/add"), Post, Access::Token, addMainOrder);
    routes.add(QStringLiteral("shop/order/addNowOrder"), Post, Access::Token, addNowOrder);
    routes.add(QStringLiteral("shop/order/add"), Post, Access::Token, addCartOrder);
    routes.add(QStringLiteral("shop/order/getCommonAddress"), Get | Post, Access::Token, commonAddress);
    routes.add(QStringLiteral("shop/trade/pay"), Post, Access::Token, tradePay);
    routes.add(QStringLiteral("shop/trade/notify"), Post, Access::Public, tradeNotify);
    routes.add(QStringLiteral("main/order/getorders"), Get | Post, Access::Token, orderList);
    routes.add(QStringLiteral("main/order/detail"), Get | Post, Access::Token, orderDetail);
    routes.add(QStringLiteral("main/order/update"), Get | Post, Access::Token, orderUpdate);
    routes.add(QStringLiteral("main/order/cancel"), Get | Post, Access::Token, orderCancel);
    routes.add(QStringLiteral("main/express/info"), Get | Post, Access::Token, expressInfo);
    routes.add(QStringLiteral("main/group/allnum"), Get | Post, Access::Token, orderCounts);
}

} // namespace server
