/*
 * Supplies display names and extreme values for tests that draw pages, and writes those values
 * over an existing account. The account is found by its mobile first; its nickname, wallet and
 * addresses then change inside one transaction. The mobile must already belong to a stored user,
 * otherwise nothing is written and the result is false.
 */
#include "DrawnAccounts.h"

#include "server/Database.h"
#include "server/StandInServer.h"

namespace test {

const char *nameOf(DrawnAccount account) {
    switch (account) {
    case DrawnAccount::Demo:
        return "Demo";
    case DrawnAccount::New:
        return "New";
    case DrawnAccount::LongValues:
        return "LongValues";
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new enumerator lacks a case.
    return "?";
}

QString LongValues::nickname() {
    return QStringLiteral("云朵上的桃子姑娘今天也在认真地摇一摇找宝箱领红包的小可爱呀呀");
}

QString LongValues::address() {
    return QStringLiteral("解放碑民权路二十八号重庆环球金融中心写字楼东塔第六十六层六六零八室前台转交"
                          "市场部张三收（工作日九点至十八点）");
}

QString LongValues::consignee() {
    return QStringLiteral("欧阳诸葛司马慕容");
}

bool giveLongValues(server::StandInServer &server, const QString &mobile) {
    server::Database &db = server.databaseForTesting();
    const auto user = db.selectOne(QStringLiteral("SELECT id FROM users WHERE mobile = ?"), {mobile});
    if (!user)
        return false;
    const qint64 id = user->value(QStringLiteral("id")).toLongLong();
    return db.transaction([&] {
        // The chain stops at the first write that fails. Nickname and wallet must each change
        // exactly one row, while clearing the old defaults may touch none, as for an account
        // without addresses. That step comes before the insert, or it would clear the new address
        // too.
        return db.exec(QStringLiteral("UPDATE users SET nick_name = ? WHERE id = ?"), {LongValues::nickname(), id}) ==
                   1 &&
               db.exec(QStringLiteral("UPDATE wallets SET money_cents = ?, peach_num = ? WHERE user_id = ?"),
                       {LongValues::kBalanceCents, LongValues::kPeaches, id}) == 1 &&
               db.exec(QStringLiteral("UPDATE addresses SET is_default = 0 WHERE user_id = ?"), {id}) >= 0 &&
               // Chongqing, its city and Yuzhong district: the seed's regions.
               db.insert(QStringLiteral("INSERT INTO addresses (user_id, name, mobile, province_id, city_id, area_id,"
                                        " address, type, receipt_time, is_default, add_time)"
                                        " VALUES (?, ?, ?, 500000, 500100, 500103, ?, 1, 2, 1, '2026-12-01 09:00:00')"),
                         {id, LongValues::consignee(), mobile, LongValues::address()}) > 0;
    });
}

} // namespace test
