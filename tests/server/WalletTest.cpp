// Balance, withdrawals and their records.
#include "ServerHttp.h"

#include "server/Money.h"

#include <QJsonArray>

namespace servertest {
namespace {

class Wallet : public StandInTest {
protected:
    QJsonObject balance() { return getAs("main/user/money").object(); }
    QJsonArray records(Params paging = {}) { return getAs("main/advance/record", paging).array(); }
    Answer withdraw(const QString &amount) { return postAs("main/trade/withdraw/apply", {{"money", amount}}); }
};

struct WithdrawalRow {
    const char *name;
    QString amount;
    bool accepted;
    QString balanceAfter;
    QString frozenAfter;
};

class Withdrawals : public Wallet, public ::testing::WithParamInterface<WithdrawalRow> {};

// The seeded account holds 128.50 with 20.00 frozen.
TEST_P(Withdrawals, AreCheckedAgainstTheBalanceInCents) {
    const int recordsBefore = records({{"pageSize", "100"}}).size();
    const Answer a = withdraw(GetParam().amount);
    EXPECT_EQ(a.code(), GetParam().accepted ? 10000 : 20001) << a.message().toStdString();
    EXPECT_FALSE(a.message().isEmpty());
    EXPECT_EQ(balance().value("money").toString(), GetParam().balanceAfter);
    EXPECT_EQ(balance().value("frozenMoney").toString(), GetParam().frozenAfter);
    const QJsonArray after = records({{"pageSize", "100"}});
    ASSERT_EQ(after.size(), recordsBefore + (GetParam().accepted ? 1 : 0));
    if (GetParam().accepted) {
        const QJsonObject newest = after[0].toObject();
        EXPECT_EQ(newest.value("status").toInt(), 0);
        EXPECT_EQ(newest.value("addTime").toString(), "2026-01-01 09:00:00");
        EXPECT_EQ(newest.value("money").toString(), server::formatCents(*server::parseYuan(GetParam().amount)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, Withdrawals,
    ::testing::Values(WithdrawalRow{"twoPlaces", "12.34", true, "116.16", "32.34"},
                      WithdrawalRow{"onePlace", "12.5", true, "116.00", "32.50"},
                      WithdrawalRow{"oneCent", "0.01", true, "128.49", "20.01"},
                      WithdrawalRow{"wholeBalance", "128.50", true, "0.00", "148.50"},
                      WithdrawalRow{"aboveBalance", "128.51", false, "128.50", "20.00"},
                      WithdrawalRow{"threePlaces", "1.234", false, "128.50", "20.00"},
                      WithdrawalRow{"zero", "0.00", false, "128.50", "20.00"},
                      WithdrawalRow{"negative", "-1", false, "128.50", "20.00"},
                      WithdrawalRow{"exponent", "1e1", false, "128.50", "20.00"},
                      WithdrawalRow{"text", QStringLiteral("十元"), false, "128.50", "20.00"},
                      WithdrawalRow{"empty", "", false, "128.50", "20.00"},
                      WithdrawalRow{"huge", "99999999999999999999", false, "128.50", "20.00"},
                      WithdrawalRow{"sqlText", "1; UPDATE users SET money_cents = 0", false, "128.50", "20.00"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Wallet, OneWithdrawalPerDay) {
    EXPECT_EQ(withdraw("1.00").code(), 10000);
    const Answer again = withdraw("1.00");
    EXPECT_EQ(again.code(), 20001);
    EXPECT_EQ(again.message(), QStringLiteral("24小时内只能提现一次"));
    advance(24 * 60 * 60 * 1000LL);
    EXPECT_EQ(withdraw("1.00").code(), 10000);
    EXPECT_EQ(balance().value("money").toString(), "126.50");
}

TEST_F(Wallet, WithdrawingNeedsABoundPayoutChannel) {
    const Params other{{"token", token(kOtherPhone)}};
    const Answer key = post("main/trade/withdraw/getbindkey", other);
    ASSERT_EQ(key.code(), 10000);
    EXPECT_EQ(key.object().value("status").toString(), "0");
    const QString passCode = key.object().value("key").toString();
    EXPECT_TRUE(QRegularExpression("^[0-9]{6}$").match(passCode).hasMatch());
    EXPECT_EQ(post("main/trade/withdraw/getbindkey", other).object().value("key").toString(), passCode);
    advance(30 * 60 * 1000);
    EXPECT_TRUE(post("main/trade/withdraw/getbindkey", other).object().contains("key"));

    EXPECT_EQ(post("main/trade/withdraw/apply", Params(other) << Params{{"money", "1.00"}}).code(), 20001);
    EXPECT_EQ(postAs("main/trade/withdraw/getbindkey").object().value("status").toString(), "1");
}

TEST_F(Wallet, RecordsArePagedNewestFirstWithTheirStatus) {
    const QJsonArray first = records({{"pageNumber", "1"}, {"pageSize", "4"}});
    const QJsonArray second = records({{"pageNumber", "2"}, {"pageSize", "4"}});
    ASSERT_EQ(first.size(), 4);
    ASSERT_EQ(second.size(), 2);
    EXPECT_EQ(first[0].toObject().value("addTime").toString(), "2025-12-28 21:30:16");
    EXPECT_EQ(first[0].toObject().value("money").toString(), "20.00");
    EXPECT_TRUE(first[0].toObject().value("status").isDouble());
    EXPECT_EQ(second[1].toObject().value("status").toInt(), 3);
    EXPECT_TRUE(records({{"pageNumber", "3"}, {"pageSize", "4"}}).isEmpty());
    // Another account's records stay its own.
    EXPECT_TRUE(get("main/advance/record", {{"token", token(kOtherPhone)}}).array().isEmpty());
}

TEST_F(Wallet, PeachesAreReportedByGrade) {
    const QJsonObject p = getAs("main/user/mypeach").object();
    EXPECT_EQ(p.value("peachNum").toString(), "8650");
    EXPECT_EQ(p.value("frozenPeach").toString(), "120");
    EXPECT_EQ(p.value("hundredPeach").toString(), "12");
    EXPECT_EQ(p.value("thousandPeach").toString(), "3");
    EXPECT_EQ(p.value("tenthousandPeach").toString(), "0");
}

} // namespace
} // namespace servertest
