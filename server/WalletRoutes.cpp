// Balance, withdrawals and peaches. Money stays in integer cents in the store and
// travels as yuan texts.
#include "server/Routes.h"

#include "server/Money.h"
#include "server/Random.h"
#include "server/ServerState.h"

#include <QJsonArray>
#include <QJsonObject>

namespace server {

namespace {

// Counted from when a key is issued; asking again doesn't extend it.
constexpr qint64 kPayoutKeyLifetimeSecs = 30 * 60;
// A rolling interval measured back from now, not a calendar day.
constexpr qint64 kWithdrawalIntervalSecs = 24 * 60 * 60;
// An ordinary peach sells for 0.01 yuan.
constexpr qint64 kCentsPerPeach = 1;

Reply balance(Call &call) {
    const RowOrRefusal row = callerRow(call, "money_cents, frozen_cents");
    if (const auto *refused = std::get_if<Reply>(&row))
        return *refused;
    const auto &user = std::get<QVariantMap>(row);
    return success(QJsonObject{
        {QStringLiteral("money"), formatCents(user.value(QStringLiteral("money_cents")).toLongLong())},
        {QStringLiteral("frozenMoney"), formatCents(user.value(QStringLiteral("frozen_cents")).toLongLong())},
    });
}

// Status "1": the payout channel is bound. "0": not yet; the key is the pass code the
// user sends to the service's WeChat account to bind it, valid for 30 minutes.
Reply payoutKey(Call &call) {
    const RowOrRefusal row = callerRow(call, "payout_bound");
    if (const auto *refused = std::get_if<Reply>(&row))
        return *refused;
    if (std::get<QVariantMap>(row).value(QStringLiteral("payout_bound")).toInt() != 0)
        return success(QJsonObject{{QStringLiteral("status"), QStringLiteral("1")}, {QStringLiteral("key"), QString()}});
    auto &keys = call.state.payoutKeys;
    auto it = keys.find(call.userId);
    // A key issued at 12:00:00 is given again at 12:29:59 (1799 seconds) and replaced at 12:30:00
    // (1800). The insert overwrites the user's old entry, so there is at most one key per user.
    if (it == keys.end() || it->issued.secsTo(now()) >= kPayoutKeyLifetimeSecs)
        it = keys.insert(call.userId, ServerState::PayoutKey{randomDigits(6), now()});
    return success(QJsonObject{{QStringLiteral("status"), QStringLiteral("0")}, {QStringLiteral("key"), it->key}});
}

// Moves the amount from the free balance to the frozen one and records a withdrawal with status 0.
// The checks before the transaction choose the message the user sees; the UPDATE tests the balance
// again because it may have changed since.
Reply applyWithdrawal(Call &call) {
    const auto cents = parseYuan(call.text(QStringLiteral("money")));
    if (!cents || *cents <= 0)
        return refusal(QStringLiteral("请输入正确的提现金额"));
    const RowOrRefusal row = callerRow(call, "money_cents, payout_bound");
    if (const auto *refused = std::get_if<Reply>(&row))
        return *refused;
    const auto &user = std::get<QVariantMap>(row);
    if (user.value(QStringLiteral("payout_bound")).toInt() == 0)
        return refusal(QStringLiteral("请先绑定提现账户"));
    if (*cents > user.value(QStringLiteral("money_cents")).toLongLong())
        return refusal(QStringLiteral("提现金额不能超过零钱余额"));
    // The cutoff is compared with add_time as text, so timeText must keep a format that sorts in
    // time order.
    const QString since = timeText(now().addSecs(-kWithdrawalIntervalSecs));
    // A withdrawal of any status counts. The comparison is strict, so one made exactly 24 hours
    // ago no longer blocks.
    if (call.db().selectOne(QStringLiteral("SELECT id FROM withdrawals WHERE user_id = ? AND add_time > ?"),
                            {call.userId, since}))
        return refusal(QStringLiteral("24小时内只能提现一次"));

    Database &db = call.db();
    // Both writes belong in one transaction, as a debit without its row would freeze money that no
    // record explains. The insert runs only if the UPDATE changed exactly one row. With 5000 cents
    // free and none frozen, withdrawing 2000 leaves 3000 and 2000, so the sum stays the same.
    const bool done = db.transaction([&] {
        // The balance condition sits in the statement itself, so two requests racing
        // for the same money cannot both pass.
        return db.exec(QStringLiteral("UPDATE users SET money_cents = money_cents - ?, frozen_cents = frozen_cents + ?"
                                      " WHERE id = ? AND money_cents >= ?"),
                       {*cents, *cents, call.userId, *cents}) == 1 &&
               db.insert(QStringLiteral("INSERT INTO withdrawals (user_id, money_cents, status, add_time)"
                                        " VALUES (?, ?, 0, ?)"),
                         {call.userId, *cents, timeText(now())}) > 0;
    });
    // Besides a failed write, this is where a request ends when the balance passed the earlier
    // check but had dropped by the time of the UPDATE.
    if (!done)
        return refusal(QStringLiteral("提现金额不能超过零钱余额"));
    return success(QString(), QStringLiteral("提现申请已提交，审核周期七个工作日"));
}

Reply withdrawalRecords(Call &call) {
    const auto page = readPage(call);
    if (!page)
        return badParameter();
    QJsonArray records;
    // Newest first. The id settles ties between equal times, which keeps rows from repeating or
    // going missing across pages. A page past the end gives an empty array, still a success.
    const auto rows = call.db().select(QStringLiteral("SELECT id, money_cents, status, add_time FROM withdrawals"
                                                      " WHERE user_id = ? ORDER BY add_time DESC, id DESC"
                                                      " LIMIT ? OFFSET ?"),
                                       {call.userId, page->size, page->offset()});
    for (const auto &row : rows) {
        records.append(QJsonObject{
            {QStringLiteral("id"), row.value(QStringLiteral("id")).toString()},
            {QStringLiteral("addTime"), row.value(QStringLiteral("add_time")).toString()},
            {QStringLiteral("status"), row.value(QStringLiteral("status")).toLongLong()},
            {QStringLiteral("money"), formatCents(row.value(QStringLiteral("money_cents")).toLongLong())},
        });
    }
    return success(records);
}

// All five counts travel as texts. Of these, only peachNum can be sold through the calls below.
Reply myPeaches(Call &call) {
    const RowOrRefusal row = callerRow(call, "peach_num, frozen_peach, hundred_peach, thousand_peach, tenthousand_peach");
    if (const auto *refused = std::get_if<Reply>(&row))
        return *refused;
    const auto &user = std::get<QVariantMap>(row);
    return success(QJsonObject{
        {QStringLiteral("peachNum"), user.value(QStringLiteral("peach_num")).toString()},
        {QStringLiteral("frozenPeach"), user.value(QStringLiteral("frozen_peach")).toString()},
        {QStringLiteral("hundredPeach"), user.value(QStringLiteral("hundred_peach")).toString()},
        {QStringLiteral("thousandPeach"), user.value(QStringLiteral("thousand_peach")).toString()},
        {QStringLiteral("tenthousandPeach"), user.value(QStringLiteral("tenthousand_peach")).toString()},
    });
}

// The caller's phone and peaches when selling may go ahead: selling needs a phone
// for the code and ordinary peaches to sell.
RowOrRefusal seller(const Call &call) {
    RowOrRefusal row = callerRow(call, "mobile, peach_num");
    if (const auto *user = std::get_if<QVariantMap>(&row)) {
        if (user->value(QStringLiteral("mobile")).toString().isEmpty())
            return refusal(QStringLiteral("请先绑定手机号"));
        if (user->value(QStringLiteral("peach_num")).toLongLong() <= 0)
            return refusal(QStringLiteral("您暂无可出售的蟠桃"));
    }
    return row;
}

// Changes nothing and reserves nothing: the sale runs the same conditions afresh, as the peaches
// may be gone by then.
Reply sellCheck(Call &call) {
    const RowOrRefusal row = seller(call);
    if (const auto *refused = std::get_if<Reply>(&row))
        return *refused;
    return success(QString(), QStringLiteral("可以卖桃"));
}

// Turns peaches into free balance at once, without freezing anything. The steps run from the
// count's form, through the seller's conditions and stock, to the SMS code, and only then to the
// write.
Reply sellPeaches(Call &call) {
    // positiveId serves here as a parser for a positive whole number; the value is a quantity, not
    // an id.
    const auto count = positiveId(call.text(QStringLiteral("peachNum")));
    if (!count)
        return refusal(QStringLiteral("请输入正确的卖桃数量"));
    const RowOrRefusal row = seller(call);
    if (const auto *refused = std::get_if<Reply>(&row))
        return *refused;
    const auto &user = std::get<QVariantMap>(row);
    // This also bounds the multiplication below, since the count can't exceed the stored number of
    // peaches.
    if (*count > user.value(QStringLiteral("peach_num")).toLongLong())
        return refusal(QStringLiteral("可出售的蟠桃不足"));

    // The code is checked against the phone stored for the account, never one from the request,
    // and for the selling purpose. It comes after the stock check, so asking for too many peaches
    // is refused before the code is looked at.
    if (auto refused = smsCodeRefusal(call, user.value(QStringLiteral("mobile")).toString(), sms::kSellPeaches,
                                      call.text(QStringLiteral("code"))))
        return *refused;

    Database &db = call.db();
    // One statement takes the peaches and pays for them, so neither can happen alone. Its
    // peach_num condition stops two sales at once from taking the count below zero: the second
    // matches no row. Selling 250 peaches adds 250 cents, or 2.50 yuan.
    const bool done = db.transaction([&] {
        return db.exec(QStringLiteral("UPDATE users SET peach_num = peach_num - ?, money_cents = money_cents + ?"
                                      " WHERE id = ? AND peach_num >= ?"),
                       {*count, *count * kCentsPerPeach, call.userId, *count}) == 1;
    });
    if (!done)
        return refusal(QStringLiteral("可出售的蟠桃不足"));
    return success(QString(), QStringLiteral("卖桃成功"));
}

} // namespace

// Reads accept GET and POST; calls that write take POST only. The key call is among these because
// it may issue a new key.
void addWalletRoutes(RouteTable &routes) {
    routes.add(QStringLiteral("main/user/money"), Get | Post, Access::Token, balance);
    routes.add(QStringLiteral("main/trade/withdraw/getbindkey"), Post, Access::Token, payoutKey);
    routes.add(QStringLiteral("main/trade/withdraw/apply"), Post, Access::Token, applyWithdrawal);
    routes.add(QStringLiteral("main/advance/record"), Get | Post, Access::Token, withdrawalRecords);
    routes.add(QStringLiteral("main/user/mypeach"), Get | Post, Access::Token, myPeaches);
    routes.add(QStringLiteral("main/trade/peach/sellcheck"), Get | Post, Access::Token, sellCheck);
    routes.add(QStringLiteral("main/trade/peach/sell"), Post, Access::Token, sellPeaches);
}

} // namespace server
