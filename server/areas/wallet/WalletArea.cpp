// Balance, withdrawals and peaches, kept per account in wallets. Money stays in
// integer cents in the store and travels as yuan texts.
#include "server/Area.h"
#include "server/Helpers.h"
#include "server/Money.h"
#include "server/Routes.h"
#include "server/ServerState.h"

#include <QJsonObject>

namespace server {

namespace {

constexpr qint64 kPayoutKeyLifetimeSecs = 30 * 60;
constexpr qint64 kWithdrawalIntervalSecs = 24 * 60 * 60;
// An ordinary peach sells for 0.01 yuan.
constexpr qint64 kCentsPerPeach = 1;

struct WalletState {
    struct PayoutKey {
        QString key;
        QDateTime issued;
    };
    QHash<qint64, PayoutKey> payoutKeys; // user id -> pass code for binding the payout channel
};

const Key kBalanceKeys[] = {
    {"money", "money_cents", As::Yuan},
    {"frozenMoney", "frozen_cents", As::Yuan},
};

const Key kRecordKeys[] = {
    {"id", "id"},
    {"addTime", "add_time"},
    {"status", "status", As::Number},
    {"money", "money_cents", As::Yuan},
};

const Key kPeachKeys[] = {
    {"peachNum", "peach_num"},
    {"frozenPeach", "frozen_peach"},
    {"hundredPeach", "hundred_peach"},
    {"thousandPeach", "thousand_peach"},
    {"tenthousandPeach", "tenthousand_peach"},
};

// The caller's wallet row mapped by `keys`.
Reply walletAnswer(Call &call, const char *columns, KeyMap keys) {
    const RowOrRefusal row = callerRow(call, "wallets", columns);
    if (const auto *refused = std::get_if<Reply>(&row))
        return *refused;
    return success(rowJson(call, std::get<Database::Row>(row), keys));
}

Reply balance(Call &call) {
    return walletAnswer(call, "money_cents, frozen_cents", kBalanceKeys);
}

// Status "1": the payout channel is bound. "0": not yet; the key is the pass code the
// user sends to the service's WeChat account to bind it, valid for 30 minutes.
Reply payoutKey(Call &call) {
    const RowOrRefusal row = callerRow(call, "wallets", "payout_bound");
    if (const auto *refused = std::get_if<Reply>(&row))
        return *refused;
    if (std::get<Database::Row>(row).value(QStringLiteral("payout_bound")).toInt() != 0)
        return success(QJsonObject{{QStringLiteral("status"), QStringLiteral("1")}, {QStringLiteral("key"), QString()}});
    auto &keys = call.state.area<WalletState>().payoutKeys;
    auto it = keys.find(call.userId);
    if (it == keys.end() || it->issued.secsTo(now()) >= kPayoutKeyLifetimeSecs)
        it = keys.insert(call.userId, WalletState::PayoutKey{call.state.random.digits(6), now()});
    return success(QJsonObject{{QStringLiteral("status"), QStringLiteral("0")}, {QStringLiteral("key"), it->key}});
}

Reply applyWithdrawal(Call &call) {
    const auto cents = parseYuan(call.text(QStringLiteral("money")));
    if (!cents || *cents <= 0)
        return refusal(QStringLiteral("请输入正确的提现金额"));
    const RowOrRefusal row = callerRow(call, "wallets", "money_cents, payout_bound");
    if (const auto *refused = std::get_if<Reply>(&row))
        return *refused;
    const auto &user = std::get<Database::Row>(row);
    if (user.value(QStringLiteral("payout_bound")).toInt() == 0)
        return refusal(QStringLiteral("请先绑定提现账户"));
    if (*cents > user.value(QStringLiteral("money_cents")).toLongLong())
        return refusal(QStringLiteral("提现金额不能超过零钱余额"));
    const QString since = timeText(now().addSecs(-kWithdrawalIntervalSecs));
    if (call.db().selectOne(QStringLiteral("SELECT id FROM withdrawals WHERE user_id = ? AND add_time > ?"),
                            {call.userId, since}))
        return refusal(QStringLiteral("24小时内只能提现一次"));

    Database &db = call.db();
    const bool done = db.transaction([&] {
        // The balance condition sits in the statement itself, so two requests racing
        // for the same money cannot both pass.
        return db.exec(QStringLiteral("UPDATE wallets SET money_cents = money_cents - ?, frozen_cents = frozen_cents + ?"
                                      " WHERE user_id = ? AND money_cents >= ?"),
                       {*cents, *cents, call.userId, *cents}) == 1 &&
               db.insert(QStringLiteral("INSERT INTO withdrawals (user_id, money_cents, status, add_time)"
                                        " VALUES (?, ?, 0, ?)"),
                         {call.userId, *cents, timeText(now())}) > 0;
    });
    if (!done)
        return refusal(QStringLiteral("提现金额不能超过零钱余额"));
    return success(QString(), QStringLiteral("提现申请已提交，审核周期七个工作日"));
}

Reply withdrawalRecords(Call &call) {
    return pagedList(call,
                     QStringLiteral("SELECT id, money_cents, status, add_time FROM withdrawals"
                                    " WHERE user_id = ? ORDER BY add_time DESC, id DESC"),
                     {call.userId}, kRecordKeys);
}

Reply myPeaches(Call &call) {
    return walletAnswer(call, "peach_num, frozen_peach, hundred_peach, thousand_peach, tenthousand_peach", kPeachKeys);
}

// The caller's phone and peaches when selling may go ahead: selling needs a phone
// for the code and ordinary peaches to sell.
RowOrRefusal seller(const Call &call) {
    const RowOrRefusal account = callerRow(call, "users", "mobile");
    if (std::holds_alternative<Reply>(account))
        return account;
    RowOrRefusal row = callerRow(call, "wallets", "peach_num");
    if (auto *wallet = std::get_if<Database::Row>(&row)) {
        const QString mobile = std::get<Database::Row>(account).value(QStringLiteral("mobile")).toString();
        if (mobile.isEmpty())
            return refusal(QStringLiteral("请先绑定手机号"));
        if (wallet->value(QStringLiteral("peach_num")).toLongLong() <= 0)
            return refusal(QStringLiteral("您暂无可出售的蟠桃"));
        wallet->insert(QStringLiteral("mobile"), mobile);
    }
    return row;
}

Reply sellCheck(Call &call) {
    const RowOrRefusal row = seller(call);
    if (const auto *refused = std::get_if<Reply>(&row))
        return *refused;
    return success(QString(), QStringLiteral("可以卖桃"));
}

Reply sellPeaches(Call &call) {
    const auto count = positiveId(call.text(QStringLiteral("peachNum")));
    if (!count)
        return refusal(QStringLiteral("请输入正确的卖桃数量"));
    const RowOrRefusal row = seller(call);
    if (const auto *refused = std::get_if<Reply>(&row))
        return *refused;
    const auto &user = std::get<Database::Row>(row);
    if (*count > user.value(QStringLiteral("peach_num")).toLongLong())
        return refusal(QStringLiteral("可出售的蟠桃不足"));

    if (auto refused = smsCodeRefusal(call, user.value(QStringLiteral("mobile")).toString(), sms::kSellPeaches,
                                      call.text(QStringLiteral("code"))))
        return *refused;

    Database &db = call.db();
    const bool done = db.transaction([&] {
        return db.exec(QStringLiteral("UPDATE wallets SET peach_num = peach_num - ?, money_cents = money_cents + ?"
                                      " WHERE user_id = ? AND peach_num >= ?"),
                       {*count, *count * kCentsPerPeach, call.userId, *count}) == 1;
    });
    if (!done)
        return refusal(QStringLiteral("可出售的蟠桃不足"));
    return success(QString(), QStringLiteral("卖桃成功"));
}

bool addWallet(ServerState &state, qint64 userId) {
    return state.db.exec(QStringLiteral("INSERT OR IGNORE INTO wallets (user_id) VALUES (?)"), {userId}) >= 0;
}

void addWalletRoutes(RouteTable &routes) {
    routes.add(QStringLiteral("main/user/money"), Get | Post, Access::Token, balance);
    routes.add(QStringLiteral("main/trade/withdraw/getbindkey"), Post, Access::Token, payoutKey);
    routes.add(QStringLiteral("main/trade/withdraw/apply"), Post, Access::Token, applyWithdrawal);
    routes.add(QStringLiteral("main/advance/record"), Get | Post, Access::Token, withdrawalRecords);
    routes.add(QStringLiteral("main/user/mypeach"), Get | Post, Access::Token, myPeaches);
    routes.add(QStringLiteral("main/trade/peach/sellcheck"), Get | Post, Access::Token, sellCheck);
    routes.add(QStringLiteral("main/trade/peach/sell"), Post, Access::Token, sellPeaches);
}

} // namespace

Area walletArea() {
    return Area{
        "wallet",
        {
            {"wallets", "user_id INTEGER PRIMARY KEY REFERENCES users (id),"
                        " money_cents INTEGER NOT NULL DEFAULT 0 CHECK (money_cents >= 0),"
                        " frozen_cents INTEGER NOT NULL DEFAULT 0 CHECK (frozen_cents >= 0),"
                        " peach_num INTEGER NOT NULL DEFAULT 0 CHECK (peach_num >= 0),"
                        " frozen_peach INTEGER NOT NULL DEFAULT 0,"
                        " hundred_peach INTEGER NOT NULL DEFAULT 0,"
                        " thousand_peach INTEGER NOT NULL DEFAULT 0,"
                        " tenthousand_peach INTEGER NOT NULL DEFAULT 0,"
                        " payout_bound INTEGER NOT NULL DEFAULT 0"},
            {"withdrawals", "id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users (id),"
                            " money_cents INTEGER NOT NULL CHECK (money_cents > 0), status INTEGER NOT NULL DEFAULT 0,"
                            " add_time TEXT NOT NULL"},
        },
        {},
        addWalletRoutes,
        addWallet,
    };
}

} // namespace server
