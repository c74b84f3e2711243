// The two-step SMS code and the peach sale it guards.
#include "ServerHttp.h"

namespace servertest {
namespace {

class SmsCodes : public StandInTest {
protected:
    Answer sign(const QString &phone, const QString &type = QStringLiteral("3")) {
        return get("main/public/getsigncode", {{"mobile", phone}, {"type", type}});
    }
    Answer code(const QString &phone, const QString &signValue, const QString &type = QStringLiteral("3")) {
        return get("main/public/getcode", {{"mobile", phone}, {"sign", signValue}, {"type", type}});
    }
    QString signFor(const QString &phone) { return sign(phone).object().value("sign").toString(); }

    Answer sell(const QString &count, const QString &smsCode) {
        return postAs("main/trade/peach/sell", {{"peachNum", count}, {"code", smsCode}});
    }
    QString peaches() { return getAs("main/user/mypeach").object().value("peachNum").toString(); }
    QString money() { return getAs("main/user/money").object().value("money").toString(); }
};

TEST_F(SmsCodes, TheExchangeSendsASixDigitCode) {
    const Answer first = sign(kPhone);
    ASSERT_EQ(first.code(), 10000);
    const Answer second = code(kPhone, first.object().value("sign").toString());
    EXPECT_EQ(second.code(), 10000);
    EXPECT_EQ(second.message(), QStringLiteral("验证码已发送"));
    EXPECT_TRUE(QRegularExpression("^[0-9]{6}$").match(server().lastSmsCode(kPhone)).hasMatch());
}

TEST_F(SmsCodes, ASignServesItsOwnPhoneOnce) {
    const QString s = signFor(kPhone);
    EXPECT_EQ(code(kOtherPhone, s).code(), 20001);
    EXPECT_EQ(code(kPhone, s).code(), 20001); // spent by the failed try
    const QString fresh = signFor(kPhone);
    EXPECT_EQ(code(kPhone, fresh).code(), 10000);
    EXPECT_EQ(code(kPhone, fresh).code(), 20001);
    EXPECT_EQ(code(kPhone, QStringLiteral("made-up")).code(), 20001);
}

TEST_F(SmsCodes, MalformedPhonesAndPurposesAreRefused) {
    EXPECT_EQ(sign(QStringLiteral("1380013800")).code(), 20001);
    EXPECT_EQ(sign(QStringLiteral("23800138000")).code(), 20001);
    EXPECT_EQ(sign(kPhone, QStringLiteral("9")).code(), 20001);
    EXPECT_EQ(get("main/public/getsigncode", {{"mobile", kPhone}}).code(), 10000); // phone binding sends no type
    EXPECT_EQ(code(kPhone, signFor(kPhone), QStringLiteral("")).code(), 20001);
}

TEST_F(SmsCodes, ANewCodeWaitsAMinute) {
    EXPECT_EQ(code(kPhone, signFor(kPhone)).code(), 10000);
    EXPECT_EQ(code(kPhone, signFor(kPhone)).code(), 20001);
    EXPECT_EQ(code(kPhone, signFor(kPhone), QStringLiteral("1")).code(), 10000); // another purpose
    advance(60 * 1000);
    EXPECT_EQ(code(kPhone, signFor(kPhone)).code(), 10000);
}

TEST_F(SmsCodes, ASaleWithTheCodeMovesPeachesToMoneyOnce) {
    const QString c = smsCode(kPhone, 3);
    const Answer sold = sell(QStringLiteral("150"), c);
    EXPECT_EQ(sold.code(), 10000) << sold.message().toStdString();
    EXPECT_EQ(peaches(), "8500");
    EXPECT_EQ(money(), "130.00"); // 150 peaches at 0.01 each
    EXPECT_EQ(sell(QStringLiteral("1"), c).code(), 20001);
    EXPECT_EQ(peaches(), "8500");
}

TEST_F(SmsCodes, ACodeExpiresAfterFiveMinutes) {
    const QString c = smsCode(kPhone, 3);
    advance(5 * 60 * 1000);
    const Answer late = sell(QStringLiteral("10"), c);
    EXPECT_EQ(late.code(), 20001);
    EXPECT_EQ(late.message(), QStringLiteral("验证码已过期，请重新获取"));
    EXPECT_EQ(peaches(), "8650");
}

TEST_F(SmsCodes, OnlyTheLatestCodeOfTheSalePurposeCounts) {
    const QString registration = smsCode(kPhone, 1);
    EXPECT_EQ(sell(QStringLiteral("10"), registration).code(), 20001);
    const QString old = smsCode(kPhone, 3);
    advance(60 * 1000);
    const QString latest = smsCode(kPhone, 3);
    if (old != latest) {
        EXPECT_EQ(sell(QStringLiteral("10"), old).code(), 20001);
    }
    EXPECT_EQ(sell(QStringLiteral("10"), latest).code(), 10000);
}

TEST_F(SmsCodes, FiveWrongTriesSpendTheCode) {
    const QString c = smsCode(kPhone, 3);
    const QString wrong = c == "000000" ? QStringLiteral("111111") : QStringLiteral("000000");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(sell(QStringLiteral("10"), wrong).message(), QStringLiteral("验证码错误"));
    EXPECT_EQ(sell(QStringLiteral("10"), c).code(), 20001);
    EXPECT_EQ(peaches(), "8650");
}

struct SaleRow {
    const char *name;
    QString count;
};

class BadSales : public SmsCodes, public ::testing::WithParamInterface<SaleRow> {};

// A refused count keeps the code for a corrected try.
TEST_P(BadSales, AreRefusedWithoutSpendingTheCode) {
    const QString c = smsCode(kPhone, 3);
    EXPECT_EQ(sell(GetParam().count, c).code(), 20001);
    EXPECT_EQ(peaches(), "8650");
    EXPECT_EQ(sell(QStringLiteral("1"), c).code(), 10000);
}

INSTANTIATE_TEST_SUITE_P(Counts, BadSales,
                         ::testing::Values(SaleRow{"zero", "0"}, SaleRow{"negative", "-5"}, SaleRow{"fraction", "1.5"},
                                           SaleRow{"text", "abc"}, SaleRow{"empty", ""},
                                           SaleRow{"moreThanHeld", "8651"}, SaleRow{"huge", "99999999999999"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SmsCodes, SellingNeedsPeaches) {
    EXPECT_EQ(getAs("main/trade/peach/sellcheck").code(), 10000);
    const Answer other = get("main/trade/peach/sellcheck", {{"token", token(kOtherPhone)}});
    EXPECT_EQ(other.code(), 20001);
    EXPECT_FALSE(other.message().isEmpty());
}

} // namespace
} // namespace servertest
