// Balance, the payout channel, withdrawals and their records. Money is integer cents
// in the store and yuan texts on the wire.
#include "server/areas/wallet/WalletRoutes.h"

#include "server/Helpers.h"
#include "server/Money.h"
#include "server/OneTimeValues.h"
#include "server/Routes.h"
#include "server/ServerState.h"

#include <QJsonObject>

namespace server {

namespace {

constexpr qint64 kPayoutKeyLifetimeSecs = 30 * 60;
// The selling notice and the refusal in refusedWithdrawal both state this as 24 hours, so their
// texts must follow a change.
constexpr qint64 kWithdrawalIntervalSecs = 24 * 60 * 60;
// In cents, so 200 is the 2 yuan named in the refusal text and in the selling notice.
constexpr qint64 kMinimumWithdrawalCents = 200;

// The columns hold cents and As::Yuan has them written as yuan. Leaving it out would put a cent
// amount where the client expects yuan.
const Key kBalanceKeys[] = {
    {"money", "money_cents", As::Yuan},
    {"frozenMoney", "frozen_cents", As::Yuan},
};

const Key kWithdrawalRecordKeys[] = {
    {"id", "id"},
    {"addTime", "add_time"},
    {"status", "status", As::Number},
    {"money", "money_cents", As::Yuan},
};

Reply balance(Call &call) {
    const RowOrRefusal row = callerRow(call, "wallets", "money_cents, frozen_cents");
    if (const auto *refused = std::get_if<Reply>(&row))
        return *refused;
    return success(rowJson(call, std::get<Database::Row>(row), kBalanceKeys));
}

// Whether the caller's payout channel is bound, or the refusal (no session, no wallet).
// The operator binds it once the user had time to send the pass code to the service's
// account (`Options::payoutBindSecs`).
std::variant<bool, Reply> payoutBound(Call &call) {
    // More than a query: when enough time has passed since the pass code was issued, this call
    // does the binding itself. Both payoutKey and applyWithdrawal go through it, so either can
    // complete a binding.
    const RowOrRefusal row = callerRow(call, "wallets", "payout_bound");
    if (const auto *refused = std::get_if<Reply>(&row))
        return *refused;
    // The stored flag decides first. Once it is set, pass codes no longer matter.
    if (std::get<Database::Row>(row).value(QStringLiteral("payout_bound")).toInt() != 0)
        return true;
    auto &keys = call.state.area<WalletState>().payoutKeys;
    const auto it = keys.constFind(call.userId);
    const qint64 bindSecs = call.state.options.payoutBindSecs;
    // Stays unbound when binding is turned off by a negative setting, when no pass code was
    // issued, or when the code is too recent. With payoutBindSecs at 60, a code issued at 10:00:00
    // binds from 10:01:00 on.
    if (bindSecs < 0 || it == keys.constEnd() || it->issued.secsTo(now()) < bindSecs)
        return false;
    // The flag is stored before the code is dropped. If the update fails, the code is still there
    // and a later call can try again.
    if (call.db().exec(QStringLiteral("UPDATE wallets SET payout_bound = 1 WHERE user_id = ?"), {call.userId}) != 1)
        return false;
    keys.erase(it);
    return true;
}

// Status "1": the payout channel is bound. "0": not yet; the key is the pass code the
// user sends to the service's WeChat account to bind it, valid for 30 minutes.
Reply payoutKey(Call &call) {
    // Runs first because it may bind the channel right now, in which case no code is needed and
    // the key is sent empty.
    const auto bound = payoutBound(call);
    if (const auto *refused = std::get_if<Reply>(&bound))
        return *refused;
    if (std::get<bool>(bound))
        return success(
            QJsonObject{{QStringLiteral("status"), QStringLiteral("1")}, {QStringLiteral("key"), QString()}});
    auto &keys = call.state.area<WalletState>().payoutKeys;
    auto it = keys.find(call.userId);
    // A code younger than 1800 seconds is handed out again with its first issue time, so repeated
    // requests do not restart the wait in payoutBound. From 1800 seconds on, a new code replaces
    // it.
    if (it == keys.end() || it->issued.secsTo(now()) >= kPayoutKeyLifetimeSecs)
        it = keys.insert(call.userId, WalletState::PayoutKey{call.state.random.digits(6), now()});
    return secretReply(
        success(QJsonObject{{QStringLiteral("status"), QStringLiteral("0")}, {QStringLiteral("key"), it->key}}));
}

Reply checkIdentity(Call &call) {
    const auto status = identityStatus(call.state, call.userId);
    if (!status)
        return refusal(QStringLiteral("用户不存在"));
    // There is no default case, so a compiler can warn when a new status is left out. None leaves
    // the switch and gets the final refusal; the separate codes let a client tell the refusals
    // apart.
    switch (*status) {
    case IdentityStatus::Passed:
        return success(QString(), QStringLiteral("身份验证已通过"));
    case IdentityStatus::Reviewing:
        return refusal(QStringLiteral("身份证正在审核中"), 20002);
    case IdentityStatus::Refused:
        return refusal(QStringLiteral("身份验证未通过，请重新上传"), 20003);
    case IdentityStatus::None:
        break;
    }
    return refusal(QStringLiteral("请先完成身份验证"), 20001);
}

// Why a withdrawal that the transaction refused could not go through.
Reply refusedWithdrawal(Call &call, qint64 cents, const QString &since) {
    // Looks in the same order as the transaction: first the interval, then the balance. This
    // relies on the failed transaction having undone its own insert, as a row left behind would be
    // reported as an earlier withdrawal.
    if (call.db().selectOne(QStringLiteral("SELECT id FROM withdrawals WHERE user_id = ? AND add_time > ?"),
                            {call.userId, since}))
        return refusal(QStringLiteral("24小时内只能提现一次"));
    const auto wallet =
        call.db().selectOne(QStringLiteral("SELECT money_cents FROM wallets WHERE user_id = ?"), {call.userId});
    if (!wallet || wallet->value(QStringLiteral("money_cents")).toLongLong() < cents)
        return refusal(QStringLiteral("提现金额不能超过零钱余额"));
    // Neither rule explains the failure as things stand now, for instance because a statement
    // failed or the balance has changed since.
    return refusal(QStringLiteral("提现失败，请稍后再试"));
}

Reply applyWithdrawal(Call &call) {
    const auto cents = parseYuan(call.text(QStringLiteral("money")));
    if (!cents)
        return refusal(QStringLiteral("请输入正确的金额"));
    // From here on the amount is in cents: 199 is refused and 200 is the smallest that passes.
    if (*cents < kMinimumWithdrawalCents)
        return refusal(QStringLiteral("提现金额不能少于2元"));
    const auto bound = payoutBound(call);
    if (const auto *refused = std::get_if<Reply>(&bound))
        return *refused;
    if (!std::get<bool>(bound))
        return refusal(QStringLiteral("请先绑定提现账户"));
    // The status is an optional, and an empty one also differs from Passed, so an account without
    // a wallet row is refused too.
    if (identityStatus(call.state, call.userId) != IdentityStatus::Passed)
        return refusal(QStringLiteral("请先完成身份验证"));

    // Both rules sit in the statements of one transaction, so no repeated or racing
    // request withdraws twice in a day or more than the balance.
    Database &db = call.db();
    const QString at = timeText(now());
    // The times are compared as text, which works because the year comes first and the fields have
    // fixed widths. At 09:00:00 today the limit is 09:00:00 yesterday; a withdrawal made at
    // exactly that second no longer blocks, since the test is a strict "greater than".
    const QString since = timeText(now().addSecs(-kWithdrawalIntervalSecs));
    // The INSERT adds one row or none, depending on the NOT EXISTS, and the UPDATE runs only after
    // one row. The money is moved rather than removed: withdrawing 300 cents from 1000 leaves 700
    // in money_cents and adds 300 to frozen_cents.
    const bool done = db.transaction([&] {
        return db.exec(QStringLiteral("INSERT INTO withdrawals (user_id, money_cents, status, add_time)"
                                      " SELECT ?, ?, 0, ? WHERE NOT EXISTS"
                                      " (SELECT 1 FROM withdrawals WHERE user_id = ? AND add_time > ?)"),
                       {call.userId, *cents, at, call.userId, since}) == 1 &&
               db.exec(
                   QStringLiteral("UPDATE wallets SET money_cents = money_cents - ?, frozen_cents = frozen_cents + ?"
                                  " WHERE user_id = ? AND money_cents >= ?"),
                   {*cents, *cents, call.userId, *cents}) == 1;
    });
    if (!done)
        return refusedWithdrawal(call, *cents, since);
    return success(QString(), QStringLiteral("提现申请已提交，审核周期七个工作日"));
}

Reply withdrawalRecords(Call &call) {
    // Ordering by id as well settles ties between equal times, so a record keeps its place from
    // one page to the next.
    return pagedList(call,
                     QStringLiteral("SELECT id, money_cents, status, add_time FROM withdrawals"
                                    " WHERE user_id = ? ORDER BY add_time DESC, id DESC"),
                     {call.userId}, kWithdrawalRecordKeys);
}

} // namespace

void addWithdrawalRoutes(RouteTable &routes) {
    // Token access is what gives these handlers a user id; checkIdentity and withdrawalRecords use
    // it without a check of their own.
    routes.add(QStringLiteral("main/user/money"), Get | Post, Access::Token, balance);
    routes.add(QStringLiteral("main/trade/withdraw/getbindkey"), Post, Access::Token, payoutKey);
    routes.add(QStringLiteral("main/trade/withdraw/checkBingdCard"), Get | Post, Access::Token, checkIdentity);
    routes.add(QStringLiteral("main/trade/withdraw/apply"), Post, Access::Token, applyWithdrawal);
    routes.add(QStringLiteral("main/advance/record"), Get | Post, Access::Token, withdrawalRecords);
}

} // namespace server
