// Peaches by grade, and selling ordinary peaches for money after a voice code.
#include "server/areas/wallet/WalletRoutes.h"

#include "server/Helpers.h"
#include "server/OneTimeValues.h"
#include "server/Routes.h"
#include "server/ServerState.h"

namespace server {

namespace {

// An ordinary peach sells for 0.01 yuan.
constexpr qint64 kCentsPerPeach = 1;

// Each pair is the name in the reply and the column it comes from. A column added here must also
// be added to the SELECT list in myPeaches.
const Key kPeachKeys[] = {
    {"peachNum", "peach_num"},           {"frozenPeach", "frozen_peach"},           {"hundredPeach", "hundred_peach"},
    {"thousandPeach", "thousand_peach"}, {"tenthousandPeach", "tenthousand_peach"},
};

// Only peach_num can be sold or given away in these routes; the other grades are just reported.
Reply myPeaches(Call &call) {
    const RowOrRefusal row =
        callerRow(call, "wallets", "peach_num, frozen_peach, hundred_peach, thousand_peach, tenthousand_peach");
    if (const auto *refused = std::get_if<Reply>(&row))
        return *refused;
    return success(rowJson(call, std::get<Database::Row>(row), kPeachKeys));
}

// The caller's phone and peaches when selling may go ahead: selling needs a phone
// for the code and ordinary peaches to sell.
RowOrRefusal seller(const Call &call) {
    // Joins two lookups into one result: the wallet row with the phone number added under
    // "mobile". sellPeaches relies on finding both values in that row.
    const RowOrRefusal account = callerRow(call, "users", "mobile");
    if (std::holds_alternative<Reply>(account))
        return account;
    // Not const, because the phone number is inserted below. If this lookup is refused, the block
    // is skipped and the refusal is returned as it is.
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

// Changes nothing and uses no code. It runs the same checks as sellPeaches, but a yes here
// reserves no peaches, so the sale checks again.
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
    // The checks run before the voice code is looked at, so a sale that cannot go ahead is refused
    // without using up the code.
    const RowOrRefusal row = seller(call);
    if (const auto *refused = std::get_if<Reply>(&row))
        return *refused;
    const auto &user = std::get<Database::Row>(row);
    // An early answer for the usual case. The deciding check is the condition in the UPDATE below,
    // since the count may change after this read.
    if (*count > user.value(QStringLiteral("peach_num")).toLongLong())
        return refusal(QStringLiteral("可出售的蟠桃不足"));
    // The code is used up here, so it sells once at most.
    const qint64 peaches = *count;
    // The number comes from the account and not from the request. The count is captured by value,
    // so the lambda does not depend on this function's locals.
    return withSmsCode(call, user.value(QStringLiteral("mobile")).toString(), sms::kSellPeaches,
                       call.text(QStringLiteral("code")), [peaches](Call &checked) {
                           Database &db = checked.db();
                           // Peaches and money change in one statement, so neither can move
                           // without the other. Selling 250 peaches takes 250 from peach_num and
                           // adds 250 cents, which is 2.50 yuan.
                           const bool done = db.transaction([&] {
                               return db.exec(QStringLiteral("UPDATE wallets SET peach_num = peach_num - ?,"
                                                             " money_cents = money_cents + ?"
                                                             " WHERE user_id = ? AND peach_num >= ?"),
                                              {peaches, peaches * kCentsPerPeach, checked.userId, peaches}) == 1;
                           });
                           // Reached, for instance, when a gift or another sale took the peaches
                           // after the check above: the WHERE then matches no row.
                           if (!done)
                               return refusal(QStringLiteral("可出售的蟠桃不足"));
                           return success(QString(), QStringLiteral("卖桃成功"));
                       });
}

} // namespace

void addPeachRoutes(RouteTable &routes) {
    // All three routes need a token, so the handlers can rely on call.userId.
    routes.add(QStringLiteral("main/user/mypeach"), Get | Post, Access::Token, myPeaches);
    routes.add(QStringLiteral("main/trade/peach/sellcheck"), Get | Post, Access::Token, sellCheck);
    routes.add(QStringLiteral("main/trade/peach/sell"), Post, Access::Token, sellPeaches);
}

} // namespace server
