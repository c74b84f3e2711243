// The two-step SMS code and the peach sale it guards.
#include "ServerHttp.h"

#include "server/OneTimeValues.h"
#include "server/Random.h"

namespace servertest {
namespace {

// Requests for both steps of the code and for the sale, shared by the tests below. The fixture has
// the same name as server::SmsCodes, so tests must write the namespace to reach that class's
// constants.
class SmsCodes : public StandInTest {
protected:
    Answer sign(const QString &phone, const QString &type = QStringLiteral("3")) {
        return get("main/public/getsigncode", {{"mobile", phone}, {"type", type}});
    }
    Answer code(const QString &phone, const QString &signValue, const QString &type = QStringLiteral("3")) {
        return get("main/public/getcode", {{"mobile", phone}, {"sign", signValue}, {"type", type}});
    }
    // Asks with the default type "3", yet the tests also use such a sign to get a code of type
    // "1": a sign is bound to its phone, not to a purpose. A refused request gives an empty string
    // here.
    QString signFor(const QString &phone) { return sign(phone).object().value("sign").toString(); }

    // Returns while the request is still under way, unlike sell, which waits for the answer. Tests
    // of held tries need this, since they must move the clock between sending and answering.
    QNetworkReply *startPost(const QString &route, const Params &form) {
        QNetworkRequest request{QUrl(baseUrl() + route)};
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        return m_nam.post(request, Http::encode(form));
    }
    Answer sell(const QString &count, const QString &smsCode) {
        return postAs("main/trade/peach/sell", {{"peachNum", count}, {"code", smsCode}});
    }
    // A JSON number would come out of toString as an empty string, so comparing these values also
    // holds the server to sending amounts as text.
    QString peaches() { return getAs("main/user/mypeach").object().value("peachNum").toString(); }
    QString money() { return getAs("main/user/money").object().value("money").toString(); }

    // Parent of the replies from startPost, so it must outlive them; a reply not deleted earlier
    // goes with it.
    QNetworkAccessManager m_nam;
};

TEST_F(SmsCodes, TheExchangeSendsASixDigitCode) {
    const Answer first = sign(kPhone);
    ASSERT_EQ(first.code(), 10000);
    const Answer second = code(kPhone, first.object().value("sign").toString());
    EXPECT_EQ(second.code(), 10000);
    EXPECT_EQ(second.message(), QStringLiteral("验证码已发送"));
    // The pattern is anchored at both ends and the code is compared as text, so a code such as
    // "004217" keeps its leading zeros.
    EXPECT_TRUE(QRegularExpression("^[0-9]{6}$").match(server().lastSmsCode(kPhone)).hasMatch());
}

TEST_F(SmsCodes, ASignServesItsOwnPhoneOnce) {
    const QString s = signFor(kPhone);
    // The sign is real but was issued to another phone. This failed try spends it, which is why
    // the right phone is refused on the next line.
    EXPECT_EQ(code(kOtherPhone, s).code(), 20001);
    EXPECT_EQ(code(kPhone, s).code(), 20001); // spent by the failed try
    const QString fresh = signFor(kPhone);
    EXPECT_EQ(code(kPhone, fresh).code(), 10000);
    EXPECT_EQ(code(kPhone, fresh).code(), 20001);
    EXPECT_EQ(code(kPhone, QStringLiteral("made-up")).code(), 20001);
}

TEST_F(SmsCodes, MalformedPhonesAndPurposesAreRefused) {
    // Ten digits, one short. The next number has eleven but starts with 2.
    EXPECT_EQ(sign(QStringLiteral("1380013800")).code(), 20001);
    EXPECT_EQ(sign(QStringLiteral("23800138000")).code(), 20001);
    EXPECT_EQ(sign(kPhone, QStringLiteral("9")).code(), 20001);
    EXPECT_EQ(get("main/public/getsigncode", {{"mobile", kPhone}}).code(), 10000); // phone binding sends no type
    // The sign is fresh and valid, so the refusal comes from the empty type: the second step
    // insists on a purpose although the first does without one.
    EXPECT_EQ(code(kPhone, signFor(kPhone), QStringLiteral("")).code(), 20001);
}

TEST_F(SmsCodes, ANewCodeWaitsAMinute) {
    EXPECT_EQ(code(kPhone, signFor(kPhone)).code(), 10000);
    // A new sign is fetched for this try, so the refusal is due to the wait between codes and not
    // to a spent sign.
    EXPECT_EQ(code(kPhone, signFor(kPhone)).code(), 20001);
    EXPECT_EQ(code(kPhone, signFor(kPhone), QStringLiteral("1")).code(), 10000); // another purpose
    // Exactly 60000 ms is enough; the wait is over at the full minute, not after it.
    advance(60 * 1000);
    EXPECT_EQ(code(kPhone, signFor(kPhone)).code(), 10000);
}

TEST_F(SmsCodes, ASaleWithTheCodeMovesPeachesToMoneyOnce) {
    const QString c = smsCode(kPhone, 3);
    const Answer sold = sell(QStringLiteral("150"), c);
    EXPECT_EQ(sold.code(), 10000) << sold.message().toStdString();
    // The account starts with 8650 peaches, and 8650 - 150 = 8500. The sale adds 150 x 0.01 =
    // 1.50, taking the money from 128.50 to 130.00.
    EXPECT_EQ(peaches(), "8500");
    EXPECT_EQ(money(), "130.00"); // 150 peaches at 0.01 each
    // One peach is well within the stock, so it is the spent code that is refused.
    EXPECT_EQ(sell(QStringLiteral("1"), c).code(), 20001);
    EXPECT_EQ(peaches(), "8500");
}

TEST_F(SmsCodes, ACodeExpiresAfterFiveMinutes) {
    const QString c = smsCode(kPhone, 3);
    // At 300000 ms the code has already expired. The message tells this case apart from a wrong
    // code, and the refused sale leaves the stock at 8650.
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
    // Without this minute the second code of the same purpose would be refused as too early.
    advance(60 * 1000);
    const QString latest = smsCode(kPhone, 3);
    // Two random six-digit codes can be equal. The old text would then be the valid code, and
    // trying it would sell the peaches.
    if (old != latest) {
        EXPECT_EQ(sell(QStringLiteral("10"), old).code(), 20001);
    }
    EXPECT_EQ(sell(QStringLiteral("10"), latest).code(), 10000);
}

// Anyone may send wrong codes. Past a few, each try of the phone waits before it is
// checked, so a guesser is slowed; the owner's code stays good all along.
TEST_F(SmsCodes, WrongTriesSlowTheGuesserAndNeverSpendTheCode) {
    const QString c = smsCode(kPhone, 3);
    // Picks a value sure to differ from the real code: "000000", or "111111" if the code happens
    // to be "000000".
    const QString wrong = c == "000000" ? QStringLiteral("111111") : QStringLiteral("000000");
    for (int i = 0; i < server::SmsCodes::kFreeWrongTries; ++i)
        EXPECT_EQ(sell(QStringLiteral("10"), wrong).message(), QStringLiteral("验证码错误"));
    // Sends a try and returns once the server has logged it and pending events have run. The order
    // matters: if the clock were advanced before the request arrived, its wait would start
    // afterwards and nothing would end it.
    const auto started = [&](const QString &code) {
        const qsizetype before = server().requests().size();
        QNetworkReply *reply =
            startPost("main/trade/peach/sell", withToken({{"peachNum", QStringLiteral("10")}, {"code", code}}));
        EXPECT_TRUE(test::waitUntil([&] { return server().requests().size() > before; }));
        test::processEvents();
        return reply;
    };
    QNetworkReply *guess = started(wrong);
    EXPECT_FALSE(guess->isFinished()) << "answered only after its wait";
    advance(server::SmsCodes::kFirstWaitMs);
    EXPECT_EQ(http.finish(guess).message(), QStringLiteral("验证码错误"));
    QNetworkReply *owner = started(c);
    // One more failure has been counted since the first wait, so the clock moves by the ceiling,
    // which covers whatever wait now applies.
    advance(server::SmsCodes::kLongestWaitMs);
    const Answer sold = http.finish(owner);
    EXPECT_EQ(sold.code(), 10000) << sold.message().toStdString();
    // Of all these tries just the owner's went through: 8650 - 10 = 8640.
    EXPECT_EQ(peaches(), "8640");
}

// A held try whose caller left before its wait is over is not checked: sending guesses
// without waiting for their answers gains a guesser nothing.
TEST_F(SmsCodes, AHeldTryWhoseCallerLeftIsNotChecked) {
    const QString c = smsCode(kPhone, 3);
    const QString wrong = c == "000000" ? QStringLiteral("111111") : QStringLiteral("000000");
    for (int i = 0; i < server::SmsCodes::kFreeWrongTries; ++i)
        sell(QStringLiteral("10"), wrong);
    const qsizetype before = server().requests().size();
    QNetworkReply *left = startPost("main/trade/peach/sell", withToken({{"peachNum", "10"}, {"code", c}}));
    ASSERT_TRUE(test::waitUntil([&] { return server().requests().size() > before; }));
    // Closes the connection while the try is held. It carries the right code, so a check made in
    // spite of this would show as a sale.
    left->abort();
    delete left;
    // The server learns of the closed connection through the event loop. Advancing the clock
    // before it has noticed would let the held try be checked. The callerWaiting member may be
    // empty, so it is tested before it is called.
    ASSERT_TRUE(test::waitUntil([&] {
        const auto requests = server().requests();
        return requests.last().callerWaiting && !requests.last().callerWaiting();
    })) << "the stand-in sees the caller gone";
    advance(server::SmsCodes::kLongestWaitMs);
    EXPECT_EQ(peaches(), "8650") << "the right code was not taken for the caller who left";
    const qsizetype asked = server().requests().size();
    // The earlier failures still count, so the owner's try may be held as well. It is started
    // without waiting and released by the clock; its success shows that the code was not spent.
    QNetworkReply *owner = startPost("main/trade/peach/sell", withToken({{"peachNum", "10"}, {"code", c}}));
    ASSERT_TRUE(test::waitUntil([&] { return server().requests().size() > asked; }));
    advance(server::SmsCodes::kLongestWaitMs);
    EXPECT_EQ(http.finish(owner).code(), 10000);
}

using SmsCodeBook = test::AppTest;

// However many wrong tries come, the phone's code and the next one sent still pass, and
// the wait never grows past its ceiling.
TEST_F(SmsCodeBook, WrongTriesNeitherSpendACodeNorStopTheNext) {
    // A fixed seed makes the run repeatable.
    server::Random random(7);
    server::SmsCodes codes(random);
    const QString phone = QStringLiteral("13800138000");
    const QString first = codes.issueCode(phone, 4).value_or(QString());
    const QString wrong = first == "000000" ? QStringLiteral("111111") : QStringLiteral("000000");
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(codes.consumeCode(phone, 4, wrong), server::SmsCodes::Check::Wrong);
    // The loop above ran without moving the clock, and its checks were still answered: consumeCode
    // does not enforce the wait. It is reported here, and the caller has to apply it before
    // checking.
    EXPECT_EQ(codes.waitBeforeCheckMs(phone, 4), server::SmsCodes::kLongestWaitMs);
    EXPECT_EQ(codes.waitBeforeCheckMs(phone, 1), 0) << "another purpose is not slowed";
    EXPECT_EQ(codes.consumeCode(phone, 4, first), server::SmsCodes::Check::Ok);
    EXPECT_EQ(codes.waitBeforeCheckMs(phone, 4), 0) << "the right code forgets the failures";

    // The constant is in seconds and advance takes milliseconds. Without this step issueCode could
    // refuse the second code, and next would be empty.
    advance(server::SmsCodes::kResendSecs * 1000);
    const QString next = codes.issueCode(phone, 4).value_or(QString());
    ASSERT_FALSE(next.isEmpty());
    // The new code may equal the old wrong value. In that case first is used, which was chosen to
    // differ from wrong and so differs from next too.
    for (int i = 0; i < 1000; ++i)
        codes.consumeCode(phone, 4, next == wrong ? first : wrong);
    EXPECT_EQ(codes.consumeCode(phone, 4, next), server::SmsCodes::Check::Ok);
}

// The sign book holds a few live signs a phone, and its expired ones leave as new ones
// come: it never grows with what was asked before.
TEST_F(SmsCodeBook, TheSignBookIsBounded) {
    server::Random random(7);
    server::SmsCodes codes(random);
    QString last;
    for (int i = 0; i < 1000; ++i)
        last = codes.issueSign(QStringLiteral("13800138000"));
    // A thousand signs for one phone leave at most 16 in the book, and the newest must be among
    // those kept.
    EXPECT_LE(codes.signCount(), 16);
    EXPECT_TRUE(codes.consumeSign(QStringLiteral("13800138000"), last));
    // The index is padded to four digits, so 7 gives "13800130007". That makes a thousand
    // different phones, none of them the one above.
    for (int i = 0; i < 1000; ++i)
        codes.issueSign(QStringLiteral("1380013%1").arg(i, 4, 10, QLatin1Char('0')));
    // The bound is per phone, not for the whole book, so many phones do not push out one another's
    // signs.
    EXPECT_GE(codes.signCount(), 1000);
    advance(server::SmsCodes::kSignLifetimeSecs * 1000);
    const QString fresh = codes.issueSign(QStringLiteral("13900139000"));
    // The expired signs are gone once a new one is issued, and the new one is all that remains.
    EXPECT_EQ(codes.signCount(), 1);
    EXPECT_TRUE(codes.consumeSign(QStringLiteral("13900139000"), fresh));
}

struct SaleRow {
    const char *name;
    // Kept as text, since the form sends text and some rows are not numbers at all.
    QString count;
};

class BadSales : public SmsCodes, public ::testing::WithParamInterface<SaleRow> {};

// A refused count keeps the code for a corrected try.
TEST_P(BadSales, AreRefusedWithoutSpendingTheCode) {
    const QString c = smsCode(kPhone, 3);
    EXPECT_EQ(sell(GetParam().count, c).code(), 20001);
    EXPECT_EQ(peaches(), "8650");
    // Sells one peach with the same code. This passes only if the count is checked before the code
    // is spent.
    EXPECT_EQ(sell(QStringLiteral("1"), c).code(), 10000);
}

// The stock is 8650, so 8651 is the smallest count that is too many. The huge row is beyond the
// 32-bit limit of 2147483647 and must be refused, not wrapped round to a smaller number.
INSTANTIATE_TEST_SUITE_P(Counts, BadSales,
                         ::testing::Values(SaleRow{"zero", "0"}, SaleRow{"negative", "-5"}, SaleRow{"fraction", "1.5"},
                                           SaleRow{"text", "abc"}, SaleRow{"empty", ""},
                                           SaleRow{"moreThanHeld", "8651"}, SaleRow{"huge", "99999999999999"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SmsCodes, SellingNeedsPeaches) {
    EXPECT_EQ(getAs("main/trade/peach/sellcheck").code(), 10000);
    // Passes the other account's token explicitly, as getAs would ask for the default account. The
    // refusal must come with a message to show.
    const Answer other = get("main/trade/peach/sellcheck", {{"token", token(kOtherPhone)}});
    EXPECT_EQ(other.code(), 20001);
    EXPECT_FALSE(other.message().isEmpty());
}

} // namespace
} // namespace servertest
