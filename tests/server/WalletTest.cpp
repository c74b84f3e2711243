// The wallet area: peaches, balance, withdrawals and their records, the identity check
// and peaches given to a person.
#include "ServerHttp.h"

#include "server/Money.h"
#include "server/ServerState.h"

#include <QBuffer>
#include <QHttpPart>
#include <QImage>
#include <QJsonArray>

namespace servertest {
namespace {

// Seeded: 13800138000 bound and checked, 128.50 with 20.00 frozen, every grade of peach;
// 13900139000 not bound; 13700137000 bound, 1.99; 15800158000 bound, 35.00, no identity
// check handed in.
constexpr const char *kUnchecked = "15800158000";
// This is the account id behind kUnchecked. The two constants must change together, because the id
// names the folder under member/idcard that the account uploads to and submits from.
constexpr const char *kUncheckedId = "yunduo10007";

// Builds one plain form field. The name is put between the quotes as it is, without escaping, so
// it must not contain a quote. The value is sent as UTF-8.
QHttpPart textPartForWallet(const QString &name, const QString &value) {
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"%1\"").arg(name));
    part.setBody(value.toUtf8());
    return part;
}

// Encodes a real 32 by 20 picture in memory, so uploads carry true JPEG bytes and no picture file
// is needed on disk. The buffer writes straight into the returned array. If Qt cannot write JPEG,
// the expectation reports it here, before an upload fails for a less obvious reason.
QByteArray jpegForWallet() {
    QImage image(32, 20, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "JPEG"));
    return bytes;
}

// Common ground for the wallet tests. Helpers that take a phone ask for that phone's token first,
// while getAs and postAs act for the account the tests otherwise reach as kPhone. Amounts and
// counts are passed as text, so a test can send input that is not a number at all.
class Wallet : public StandInTest {
protected:
    QJsonObject balance(const char *phone = kPhone) {
        return get("main/user/money", {{"token", token(phone)}}).object();
    }
    QJsonArray records(Params paging = {}) { return getAs("main/advance/record", paging).array(); }
    Answer withdraw(const QString &amount, const char *phone = kPhone) {
        return post("main/trade/withdraw/apply", {{"token", token(phone)}, {"money", amount}});
    }
    // The count arrives as text. A missing or unreadable value turns into 0, so a result of 0 can
    // also mean that the request itself failed.
    qint64 peaches(const char *phone) {
        return get("main/user/mypeach", {{"token", token(phone)}}).object().value("peachNum").toString().toLongLong();
    }
    // The receiver is named by account id and the giver by phone. The expected answers therefore
    // rely on knowing which id belongs to which phone, for example yunduo10002 for kOtherPhone.
    Answer gift(const char *from, const QString &to, const QString &count) {
        return post("community/flowers/add", {{"token", token(from)},
                                              {"accountId", to},
                                              {"flowersnum", count},
                                              {"content", QStringLiteral("猴年送桃，大吉大利")},
                                              {"source", "ios"},
                                              {"type", "2"}});
    }
    Answer checkCard(const char *phone) { return get("main/trade/withdraw/checkBingdCard", {{"token", token(phone)}}); }
    // A picture kept in the private space, as the photos page uploads it under the
    // session of `phone`.
    Answer uploadCard(const QString &dir, const QString &name, const char *phone) {
        return uploadCardWith(token(phone), dir, name);
    }
    // Takes a ready session instead of a phone, for an account that a test has registered itself.
    // The file name is sent twice, once as the "name" field and once in the header of the file
    // part, and both come from the same argument.
    Answer uploadCardWith(const QString &session, const QString &dir, const QString &name) {
        auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        multipart->append(textPartForWallet("token", session));
        multipart->append(textPartForWallet("space", "jqxprivate"));
        multipart->append(textPartForWallet("dir", dir));
        multipart->append(textPartForWallet("name", name));
        QHttpPart file;
        file.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"file\"; filename=\"%1\"").arg(name));
        file.setHeader(QNetworkRequest::ContentTypeHeader, "image/jpeg");
        file.setBody(jpegForWallet());
        multipart->append(file);
        return http.postMultipart(baseUrl() + "images/upload", multipart);
    }
    // The assertion ends only this helper, not the test that called it. After a failed upload the
    // test is marked as failed but runs on, so later failures in the same test may just follow
    // from this one.
    void keepCard(const QString &dir, const QString &name, const char *phone = kUnchecked) {
        ASSERT_EQ(uploadCard(dir, name, phone).code(), 10000);
    }
    // Both sides travel in one "path" value, separated by a comma. Each path starts with a slash,
    // unlike the folder given to an upload.
    Answer submitCard(const char *phone, const QString &paths) {
        return get("test/trade/withdraw/bingdCard", {{"token", token(phone)}, {"path", paths}});
    }
    // Both sides kept and submitted for the unchecked account.
    void submitUncheckedCard() {
        // The folder has no leading slash for the upload and gets one in the submission. The digit
        // before ".jpg" tells the sides apart: 0 and 1 are the pair that is accepted.
        const QString dir = QStringLiteral("member/idcard/") + kUncheckedId;
        keepCard(dir, "ios-20260101090000-0.jpg");
        keepCard(dir, "ios-20260101090000-1.jpg");
        ASSERT_EQ(submitCard(kUnchecked, "/" + dir + "/ios-20260101090000-0.jpg,/" + dir + "/ios-20260101090000-1.jpg")
                      .code(),
                  10000);
    }
};

// One route that needs a login. The flag picks the request method, since the routes are split
// between GET and POST.
struct TokenRow {
    const char *name;
    QString route;
    bool post;
};

class UnknownTokens : public Wallet, public ::testing::WithParamInterface<TokenRow> {};

TEST_P(UnknownTokens, Answer40000) {
    // One set of fields serves every route. The token has to be the reason for the answer, so
    // money and type are filled in although not each route needs them.
    const Params params{{"token", "5f2c0000000000000000000000000000"}, {"money", "5"}, {"type", "2"}};
    const Answer a = GetParam().post ? post(GetParam().route, params) : get(GetParam().route, params);
    EXPECT_EQ(a.code(), 40000) << a.body.toStdString();
}

// The last argument names each case after its row, as in Routes/UnknownTokens.Answer40000/MyPeach.
// GoogleTest accepts only letters, digits and underscores there, and a name may not occur twice in
// one suite.
INSTANTIATE_TEST_SUITE_P(Routes, UnknownTokens,
                         ::testing::Values(TokenRow{"MyPeach", "main/user/mypeach", false},
                                           TokenRow{"SellCheck", "main/trade/peach/sellcheck", false},
                                           TokenRow{"Sell", "main/trade/peach/sell", true},
                                           TokenRow{"Money", "main/user/money", false},
                                           TokenRow{"BindKey", "main/trade/withdraw/getbindkey", true},
                                           TokenRow{"CheckCard", "main/trade/withdraw/checkBingdCard", false},
                                           TokenRow{"Apply", "main/trade/withdraw/apply", true},
                                           TokenRow{"Records", "main/advance/record", false},
                                           TokenRow{"SubmitCard", "test/trade/withdraw/bingdCard", false},
                                           TokenRow{"Gift", "community/flowers/add", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// One requested amount with the balance and the frozen sum expected afterwards. A refused row
// repeats the seeded 128.50 and 20.00.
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
    // The page size must exceed the number of records. The account starts with 14, so with pages
    // of 10 the count would read 10 both before and after, and a new record would go unnoticed.
    const int recordsBefore = records({{"pageSize", "100"}}).size();
    const Answer a = withdraw(GetParam().amount);
    EXPECT_EQ(a.code(), GetParam().accepted ? 10000 : 20001) << a.message().toStdString();
    EXPECT_FALSE(a.message().isEmpty());
    EXPECT_EQ(balance().value("money").toString(), GetParam().balanceAfter);
    EXPECT_EQ(balance().value("frozenMoney").toString(), GetParam().frozenAfter);
    const QJsonArray after = records({{"pageSize", "100"}});
    // This has to stop the test on a mismatch, because the first element is read next.
    ASSERT_EQ(after.size(), recordsBefore + (GetParam().accepted ? 1 : 0));
    if (GetParam().accepted) {
        const QJsonObject newest = after[0].toObject();
        EXPECT_EQ(newest.value("status").toInt(), 0);
        // The record is stamped from the test's clock, which stands at this moment, and not from
        // the time of the machine.
        EXPECT_EQ(newest.value("addTime").toString(), "2026-01-01 09:00:00");
        // The record shows the amount in its normal form, so a request for "12.5" is listed as
        // "12.50". Only accepted rows get here, which is why the parsed value can be dereferenced
        // without a check.
        EXPECT_EQ(newest.value("money").toString(), server::formatCents(*server::parseYuan(GetParam().amount)));
    }
}

// A withdrawal moves money from the balance to the frozen sum, so the two add up to 148.50 in
// every row: 12.34 leaves 116.16 and 32.34. The rows sit on both sides of each limit, 2.00 against
// 1.99 and 128.50 against 128.51. "1e1" would be 10 to a floating-point parser and "2.555" could
// be rounded, yet both are refused.
INSTANTIATE_TEST_SUITE_P(Amounts, Withdrawals,
                         ::testing::Values(WithdrawalRow{"twoPlaces", "12.34", true, "116.16", "32.34"},
                                           WithdrawalRow{"onePlace", "12.5", true, "116.00", "32.50"},
                                           WithdrawalRow{"smallest", "2.00", true, "126.50", "22.00"},
                                           WithdrawalRow{"wholeBalance", "128.50", true, "0.00", "148.50"},
                                           WithdrawalRow{"justUnderTwo", "1.99", false, "128.50", "20.00"},
                                           WithdrawalRow{"aboveBalance", "128.51", false, "128.50", "20.00"},
                                           WithdrawalRow{"threePlaces", "2.555", false, "128.50", "20.00"},
                                           WithdrawalRow{"zero", "0.00", false, "128.50", "20.00"},
                                           WithdrawalRow{"negative", "-5", false, "128.50", "20.00"},
                                           WithdrawalRow{"exponent", "1e1", false, "128.50", "20.00"},
                                           WithdrawalRow{"text", QStringLiteral("十元"), false, "128.50", "20.00"},
                                           WithdrawalRow{"empty", "", false, "128.50", "20.00"},
                                           WithdrawalRow{"huge", "99999999999999999999", false, "128.50", "20.00"},
                                           WithdrawalRow{"sqlText", "5; UPDATE wallets SET money_cents = 0", false,
                                                         "128.50", "20.00"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Wallet, ARepeatedWithdrawalMakesOneADay) {
    EXPECT_EQ(withdraw("5.00").code(), 10000);
    const Answer again = withdraw("5.00");
    EXPECT_EQ(again.code(), 20001);
    EXPECT_EQ(again.message(), QStringLiteral("24小时内只能提现一次"));
    // Exactly 24 hours is enough; the limit does not need a moment more.
    advance(24 * 60 * 60 * 1000LL);
    EXPECT_EQ(withdraw("5.00").code(), 10000);
    // Two withdrawals of 5.00 went through and the refused one took nothing: 128.50 - 10.00 =
    // 118.50.
    EXPECT_EQ(balance().value("money").toString(), "118.50");
}

// Both requests are started before either is waited for, so the server can have them open
// together. Either alone fits into 128.50, but not both. Adding the codes makes the check
// independent of which one wins. The network manager must outlive the two replies.
TEST_F(Wallet, TwoRacingWithdrawalsMakeOne) {
    QNetworkAccessManager nam;
    auto start = [&] {
        QNetworkRequest request{QUrl(baseUrl() + "main/trade/withdraw/apply")};
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        return nam.post(request, Http::encode({{"token", m_token}, {"money", "100.00"}}));
    };
    QNetworkReply *first = start();
    QNetworkReply *second = start();
    const int codes = http.finish(first).code() + http.finish(second).code();
    EXPECT_EQ(codes, 10000 + 20001);
    EXPECT_EQ(balance().value("money").toString(), "28.50");
    EXPECT_EQ(balance().value("frozenMoney").toString(), "120.00");
}

// An account, an amount and the exact reason for the refusal. The code is the same 20001 for all
// rows, so only the message tells the rules apart.
struct RefusedWithdrawal {
    const char *name;
    const char *phone;
    QString amount;
    QString message;
};

class WithdrawalRules : public Wallet, public ::testing::WithParamInterface<RefusedWithdrawal> {};

TEST_P(WithdrawalRules, RefuseAndKeepTheMoney) {
    // The whole balance object is compared before and after, so a change in any of its fields is
    // noticed, not only one in the balance itself.
    const QJsonObject before = balance(GetParam().phone);
    const Answer a = withdraw(GetParam().amount, GetParam().phone);
    EXPECT_EQ(a.code(), 20001);
    EXPECT_EQ(a.message(), GetParam().message);
    EXPECT_EQ(balance(GetParam().phone), before);
}

// The rows also fix the order of the rules. 13900139000 lacks both the payout account and the
// identity check, and it is told about the payout account first. 13700137000 holds 1.99: asking
// for 1.99 fails on the minimum although the money is there, and asking for 2.00 meets the minimum
// but is one cent too much.
INSTANTIATE_TEST_SUITE_P(
    Accounts, WithdrawalRules,
    ::testing::Values(RefusedWithdrawal{"PayoutNotBound", "13900139000", "5.00", QStringLiteral("请先绑定提现账户")},
                      RefusedWithdrawal{"IdentityNotChecked", kUnchecked, "5.00", QStringLiteral("请先完成身份验证")},
                      RefusedWithdrawal{"BelowTwoYuan", "13700137000", "1.99", QStringLiteral("提现金额不能少于2元")},
                      RefusedWithdrawal{"MoreThanTheBalance", "13700137000", "2.00",
                                        QStringLiteral("提现金额不能超过零钱余额")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Wallet, AnUnboundChannelGetsAPassCodeForHalfAnHour) {
    const Params other{{"token", token(kOtherPhone)}};
    const Answer key = post("main/trade/withdraw/getbindkey", other);
    ASSERT_EQ(key.code(), 10000);
    // Status "0" means that the channel is not bound yet, and only then is the pass code of use.
    EXPECT_EQ(key.object().value("status").toString(), "0");
    const QString passCode = key.object().value("key").toString();
    EXPECT_TRUE(QRegularExpression("^[0-9]{6}$").match(passCode).hasMatch());
    // Asking again at once must give the same code, so a user who reopens the page can still use
    // the one already sent.
    EXPECT_EQ(post("main/trade/withdraw/getbindkey", other).object().value("key").toString(), passCode);
    advance(30 * 60 * 1000);
    // Half an hour later the answer must still have a key field. This looks at the field being
    // there, not at its text.
    EXPECT_TRUE(post("main/trade/withdraw/getbindkey", other).object().contains("key"));
    // The seeded main account is bound already, so it gets status "1".
    EXPECT_EQ(postAs("main/trade/withdraw/getbindkey").object().value("status").toString(), "1");
}

// The stand-in binds the channel as its operator would once the code had time to reach
// the service's account; switched off, a code binds nothing however long it waits.
struct BindRow {
    const char *name;
    // Seconds between the giving of the code and the binding; -1 switches the binding off.
    qint64 bindSecs;
    bool bound;
};

class PayoutBinding : public Wallet, public ::testing::WithParamInterface<BindRow> {};

TEST_P(PayoutBinding, FollowsThePassCodeAfterTheOperatorsDelay) {
    // The delay is set on the running server before the first code is asked for, so the whole test
    // runs under the row's value.
    server().stateForTesting().options.payoutBindSecs = GetParam().bindSecs;
    const Params other{{"token", token(kOtherPhone)}};
    EXPECT_EQ(post("main/trade/withdraw/apply", {{"token", token(kOtherPhone)}, {"money", "2.00"}}).message(),
              QStringLiteral("请先绑定提现账户"));
    // No code given yet: waiting binds nothing.
    advance(3600 * 1000);
    // An hour has passed, far more than the 60 seconds of the first row, and the status is still
    // "0". The delay therefore counts from this request, which gives the first code.
    ASSERT_EQ(post("main/trade/withdraw/getbindkey", other).object().value("status").toString(), "0");
    advance(10 * 1000);
    EXPECT_EQ(post("main/trade/withdraw/getbindkey", other).object().value("status").toString(), "0");
    // Together with the 10 seconds above, 610 seconds have passed since the code. That is past a
    // delay of 60 and short of one of 3600, which is what separates the first two rows.
    advance(10 * 60 * 1000);
    const QJsonObject later = post("main/trade/withdraw/getbindkey", other).object();
    EXPECT_EQ(later.value("status").toString(), GetParam().bound ? "1" : "0");
    // The key is empty exactly when the channel is bound, so a bound account is given no code.
    EXPECT_EQ(later.value("key").toString().isEmpty(), GetParam().bound);
    // The withdrawal asks the same question (the account has no identity check).
    EXPECT_EQ(post("main/trade/withdraw/apply", {{"token", token(kOtherPhone)}, {"money", "2.00"}}).message(),
              GetParam().bound ? QStringLiteral("请先完成身份验证") : QStringLiteral("请先绑定提现账户"));
}

INSTANTIATE_TEST_SUITE_P(Operator, PayoutBinding,
                         ::testing::Values(BindRow{"BindsAfterTheDelay", 60, true}, BindRow{"NotBeforeIt", 3600, false},
                                           BindRow{"SwitchedOff", -1, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// Pages count from 1. The 14 seeded records make a full page of 10 and a rest of 4, and the page
// after the last one is an empty list, not an error.
TEST_F(Wallet, RecordsArePagedNewestFirstWithTheirStatus) {
    const QJsonArray first = records({{"pageNumber", "1"}, {"pageSize", "10"}});
    const QJsonArray second = records({{"pageNumber", "2"}, {"pageSize", "10"}});
    ASSERT_EQ(first.size(), 10);
    ASSERT_EQ(second.size(), 4);
    EXPECT_EQ(first[0].toObject().value("addTime").toString(), "2025-12-28 21:30:16");
    EXPECT_EQ(first[0].toObject().value("money").toString(), "20.00");
    // The statuses are gathered over both pages, because only together do they have to cover the
    // values 0 to 5.
    QSet<int> statuses;
    for (const QJsonArray &page : {first, second})
        for (const QJsonValue &record : page)
            statuses << record.toObject().value("status").toInt();
    EXPECT_EQ(statuses, (QSet<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(records({{"pageNumber", "3"}, {"pageSize", "10"}}).isEmpty());
    // Another account's records stay its own.
    EXPECT_TRUE(get("main/advance/record", {{"token", token(kOtherPhone)}}).array().isEmpty());
}

// The numbers are sent as text. The grades are counted apart from peachNum: 12 hundreds, 3
// thousands and 1 ten-thousand make 14200, more than the 8650 reported there.
TEST_F(Wallet, PeachesAreReportedByGrade) {
    const QJsonObject p = getAs("main/user/mypeach").object();
    EXPECT_EQ(p.value("peachNum").toString(), "8650");
    EXPECT_EQ(p.value("frozenPeach").toString(), "120");
    EXPECT_EQ(p.value("hundredPeach").toString(), "12");
    EXPECT_EQ(p.value("thousandPeach").toString(), "3");
    EXPECT_EQ(p.value("tenthousandPeach").toString(), "1");
}

TEST_F(Wallet, ACodeSellsOnce) {
    const QString code = smsCode(kPhone, 3);
    const Params sale{{"peachNum", "100"}, {"code", code}};
    EXPECT_EQ(postAs("main/trade/peach/sell", sale).code(), 10000);
    // The account still has 8550 peaches, enough for the same sale again, so it is the used code
    // that stops it. One sale of 100 peaches at a cent each adds 1.00 to 128.50.
    EXPECT_NE(postAs("main/trade/peach/sell", sale).code(), 10000);
    EXPECT_EQ(peaches(kPhone), 8550);
    EXPECT_EQ(balance().value("money").toString(), "129.50");
}

// How far the check is taken before the question is asked. Refused and Approved are decided by
// hand, while AMinuteLater leaves the decision to the passing of time.
enum class Review { NoneSent, Submitted, Refused, Approved, AMinuteLater };

struct CheckRow {
    const char *name;
    Review review;
    int code;
    QString message;
};

class IdentityChecks : public Wallet, public ::testing::WithParamInterface<CheckRow> {};

TEST_P(IdentityChecks, SayWhereTheCheckStands) {
    const Review review = GetParam().review;
    if (review != Review::NoneSent)
        submitUncheckedCard();
    if (review == Review::Refused || review == Review::Approved) {
        ASSERT_TRUE(server().finishIdentityReviewForTesting(kUnchecked, review == Review::Approved));
    }
    // The wait is taken from the default options, so the test follows if the default review time
    // is changed. It counts on the server running with that default.
    if (review == Review::AMinuteLater)
        advance(server::Options().identityReviewSecs * 1000);
    const Answer a = checkCard(kUnchecked);
    EXPECT_EQ(a.code(), GetParam().code);
    EXPECT_EQ(a.message(), GetParam().message);
}

// The code alone tells the stages apart: 20001 for nothing handed in, 20002 for under review,
// 20003 for refused and 10000 for passed.
INSTANTIATE_TEST_SUITE_P(
    Reviews, IdentityChecks,
    ::testing::Values(CheckRow{"NoneSent", Review::NoneSent, 20001, QStringLiteral("请先完成身份验证")},
                      CheckRow{"UnderReview", Review::Submitted, 20002, QStringLiteral("身份证正在审核中")},
                      CheckRow{"Refused", Review::Refused, 20003, QStringLiteral("身份验证未通过，请重新上传")},
                      CheckRow{"Approved", Review::Approved, 10000, QStringLiteral("身份验证已通过")},
                      CheckRow{"ByItselfAMinuteLater", Review::AMinuteLater, 10000, QStringLiteral("身份验证已通过")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Wallet, WithTheOperatorAwayAReviewWaitsForHim) {
    // With -1 no amount of waiting decides a review. It is set before the card is handed in, so
    // the review starts under this value.
    server().stateForTesting().options.identityReviewSecs = -1;
    submitUncheckedCard();
    advance(7LL * 24 * 3600 * 1000);
    EXPECT_EQ(checkCard(kUnchecked).code(), 20002);
    // A decision made by hand must still work while the automatic one is off.
    ASSERT_TRUE(server().finishIdentityReviewForTesting(kUnchecked, true));
    EXPECT_EQ(checkCard(kUnchecked).code(), 10000);
}

// A new account's whole road to its first withdrawal, over HTTP as a phone takes it:
// registered and logged in, given peaches it sells, the payout channel bound with the
// pass code, the identity card photographed and reviewed, the withdrawal and its record.
TEST_F(Wallet, ANewAccountReachesItsFirstWithdrawal) {
    const QString phone = QStringLiteral("13600136000");
    const Answer login = registerAndLogIn(phone, QStringLiteral("peach_2026"));
    ASSERT_EQ(login.code(), 10000) << login.message().toStdString();
    const QString session = login.object().value("token").toString();
    const QString account = login.object().value("accountId").toString();
    ASSERT_FALSE(account.isEmpty());
    const Params me{{"token", session}};
    // Adds the session to the fields of a request. The list is taken by value, so each call gets
    // its own copy and the shared one stays as it was.
    auto as = [&me](Params more) {
        more.append(me);
        return more;
    };

    // Money to withdraw: peaches from a friend, sold at a cent each.
    ASSERT_EQ(gift(kPhone, account, "300").code(), 10000);
    // The selling code is asked for the new phone itself, as the code belongs to the account that
    // sells. 300 peaches at a cent each give the 3.00 checked next.
    ASSERT_EQ(post("main/trade/peach/sell", as({{"peachNum", "300"}, {"code", smsCode(phone, 3)}})).code(), 10000);
    EXPECT_EQ(get("main/user/money", me).object().value("money").toString(), "3.00");

    // "我要提现": a pass code first; the operator binds the channel once it came in.
    const QJsonObject code = post("main/trade/withdraw/getbindkey", me).object();
    ASSERT_EQ(code.value("status").toString(), "0");
    EXPECT_FALSE(code.value("key").toString().isEmpty());
    // The binding delay runs from the code given just above, so the clock may only be moved after
    // that request.
    advance(server::Options().payoutBindSecs * 1000);
    ASSERT_EQ(post("main/trade/withdraw/getbindkey", me).object().value("status").toString(), "1");

    // The withdrawal page's check sends the user to the identity photos.
    EXPECT_EQ(get("main/trade/withdraw/checkBingdCard", me).code(), 20001);
    // The names are stamped from the test's clock with fourteen digits, the same shape as the
    // fixed names in the other tests.
    const QString stamp = clock().currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    const QString dir = QStringLiteral("member/idcard/") + account;
    QStringList paths;
    for (const char *side : {"0", "1"}) {
        const QString name = QStringLiteral("ios-%1-%2.jpg").arg(stamp, QLatin1String(side));
        // The session from the login is used directly, because this account was made by the test
        // and is not one of the seeded ones.
        ASSERT_EQ(uploadCardWith(session, dir, name).code(), 10000);
        paths << "/" + dir + "/" + name;
    }
    ASSERT_EQ(get("test/trade/withdraw/bingdCard", as({{"path", paths.join(',')}})).code(), 10000);
    EXPECT_EQ(get("main/trade/withdraw/checkBingdCard", me).code(), 20002);
    // A card under review is not enough: the withdrawal gives the same message as for a card never
    // handed in.
    EXPECT_EQ(post("main/trade/withdraw/apply", as({{"money", "2.50"}})).message(), QStringLiteral("请先完成身份验证"));

    advance(server::Options().identityReviewSecs * 1000);
    EXPECT_EQ(get("main/trade/withdraw/checkBingdCard", me).code(), 10000);
    const Answer applied = post("main/trade/withdraw/apply", as({{"money", "2.50"}}));
    ASSERT_EQ(applied.code(), 10000) << applied.message().toStdString();
    const QJsonObject money = get("main/user/money", me).object();
    // 3.00 less 2.50 leaves 0.50. The frozen sum equals the withdrawal, as a new account has
    // nothing frozen before it.
    EXPECT_EQ(money.value("money").toString(), "0.50");
    EXPECT_EQ(money.value("frozenMoney").toString(), "2.50");
    const QJsonArray listed = get("main/advance/record", as({{"pageNumber", "1"}, {"pageSize", "10"}})).array();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].toObject().value("money").toString(), "2.50");
    // The default of -1 matters here: a missing status would otherwise read as 0, the very value
    // expected.
    EXPECT_EQ(listed[0].toObject().value("status").toInt(-1), 0);
}

TEST_F(Wallet, AnApprovedCheckLetsTheAccountWithdraw) {
    submitUncheckedCard();
    // This refusal does not use up the one withdrawal in 24 hours, since the same request succeeds
    // below without the clock being moved.
    EXPECT_EQ(withdraw("5.00", kUnchecked).message(), QStringLiteral("请先完成身份验证"));
    ASSERT_TRUE(server().finishIdentityReviewForTesting(kUnchecked, true));
    EXPECT_EQ(withdraw("5.00", kUnchecked).code(), 10000);
    EXPECT_EQ(balance(kUnchecked).value("frozenMoney").toString(), "5.00");
}

// A submission as text, and whether it is accepted.
struct CardRow {
    const char *name;
    QString paths; // "%1" stands for the caller's folder
    bool accepted;
};

class CardSubmissions : public Wallet, public ::testing::WithParamInterface<CardRow> {};

TEST_P(CardSubmissions, TakeTheCallersTwoKeptSides) {
    const QString mine = QStringLiteral("member/idcard/") + kUncheckedId;
    keepCard(mine, "ios-20260101090000-0.jpg");
    keepCard(mine, "ios-20260101090000-1.jpg");
    // This file is really kept, so the row that submits it is refused for its side number and not
    // for a missing file.
    keepCard(mine, "ios-20260101090000-2.jpg");
    // The other account's picture is kept under its owner's session. The rows that point at it are
    // then refused because of whose folder it is in, not because nothing is there.
    keepCard("member/idcard/yunduo10001", "ios-20260101090000-1.jpg", kPhone);
    // Nobody keeps anything above the accounts' own folders.
    EXPECT_NE(uploadCard("member/idcard", "ios-20260101090000-1.jpg", kUnchecked).code(), 10000);
    // The row is constant and replace changes the string in place, so it works on a copy. The
    // slash added here gives each path its required start.
    const Answer a = submitCard(kUnchecked, QString(GetParam().paths).replace("%1", "/" + mine));
    EXPECT_EQ(a.code() == 10000, GetParam().accepted) << a.body.toStdString();
    // A refused submission must leave no trace: the account still stands at 20001, as if nothing
    // had been sent, while an accepted one is under review.
    EXPECT_EQ(checkCard(kUnchecked).code(), GetParam().accepted ? 20002 : 20001);
}

// Either order of the two sides is accepted, but it takes exactly one of each. "NotKept" differs
// from a kept name by a single second in its stamp. "ClimbingOut" starts in the caller's own
// folder and reaches the other account's through "..", so looking at the start of the path alone
// would let it pass.
INSTANTIATE_TEST_SUITE_P(
    Paths, CardSubmissions,
    ::testing::Values(
        CardRow{"FrontThenBack", "%1/ios-20260101090000-0.jpg,%1/ios-20260101090000-1.jpg", true},
        CardRow{"BackThenFront", "%1/ios-20260101090000-1.jpg,%1/ios-20260101090000-0.jpg", true},
        CardRow{"OneSideTwice", "%1/ios-20260101090000-0.jpg,%1/ios-20260101090000-0.jpg", false},
        CardRow{"OnePath", "%1/ios-20260101090000-0.jpg", false},
        CardRow{"ThreePaths", "%1/ios-20260101090000-0.jpg,%1/ios-20260101090000-1.jpg,%1/ios-20260101090000-1.jpg",
                false},
        CardRow{"NotASide", "%1/ios-20260101090000-0.jpg,%1/ios-20260101090000-2.jpg", false},
        CardRow{"NotKept", "%1/ios-20260101090000-0.jpg,%1/ios-20260101090001-1.jpg", false},
        CardRow{"AnotherAccountsFolder",
                "%1/ios-20260101090000-0.jpg,/member/idcard/yunduo10001/ios-20260101090000-1.jpg", false},
        CardRow{"AboveTheFolder", "%1/ios-20260101090000-0.jpg,/member/idcard/ios-20260101090000-1.jpg", false},
        CardRow{"ClimbingOut", "%1/ios-20260101090000-0.jpg,%1/../yunduo10001/ios-20260101090000-1.jpg", false},
        CardRow{"WholeAddress", "%1/ios-20260101090000-0.jpg,mediastore://jqxprivate%1/ios-20260101090000-1.jpg",
                false},
        CardRow{"Empty", "", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Wallet, AGiftMovesOrdinaryPeachesAndIsKept) {
    const Answer a = gift(kPhone, "yunduo10002", "30");
    ASSERT_EQ(a.code(), 10000) << a.body.toStdString();
    EXPECT_FALSE(a.message().isEmpty());
    // The giver goes from 8650 to 8620. The receiver had no peaches before, so its count is just
    // the gift of 30.
    EXPECT_EQ(peaches(kPhone), 8620);
    EXPECT_EQ(peaches(kOtherPhone), 30);
}

// A gift that must fail, with the reason the giver is told. The giver is the same in all rows:
// 13700137000, with 320 peaches and the id yunduo10003.
struct GiftRow {
    const char *name;
    QString to;
    QString count;
    QString message;
};

class RefusedGifts : public Wallet, public ::testing::WithParamInterface<GiftRow> {};

TEST_P(RefusedGifts, MoveNothing) {
    const Answer a = gift("13700137000", GetParam().to, GetParam().count);
    EXPECT_EQ(a.code(), 20001);
    EXPECT_EQ(a.message(), GetParam().message);
    // Both ends are checked, so a refusal that took peaches from the giver or still credited
    // kPhone would show.
    EXPECT_EQ(peaches("13700137000"), 320);
    EXPECT_EQ(peaches(kPhone), 8650);
}

// 321 is one more than the giver holds and is answered as a shortage. 1000000000 is also more than
// that, but is answered as a wrong count, so the size of the number is judged before the stock.
INSTANTIATE_TEST_SUITE_P(
    Gifts, RefusedGifts,
    ::testing::Values(GiftRow{"Zero", "yunduo10001", "0", QStringLiteral("请输入正确的送桃数量")},
                      GiftRow{"Negative", "yunduo10001", "-3", QStringLiteral("请输入正确的送桃数量")},
                      GiftRow{"TooMany", "yunduo10001", "1000000000", QStringLiteral("请输入正确的送桃数量")},
                      GiftRow{"NotANumber", "yunduo10001", "abc", QStringLiteral("请输入正确的送桃数量")},
                      GiftRow{"MoreThanHeld", "yunduo10001", "321", QStringLiteral("您的桃子不足")},
                      GiftRow{"ToOneself", "yunduo10003", "1", QStringLiteral("不能给自己送桃")},
                      GiftRow{"NoSuchPerson", "yunduo99999", "1", QStringLiteral("用户不存在")}),
    [](const auto &info) { return std::string(info.param.name); });

// Each gift of 200 fits into the 320 peaches held, but the two need 400. Both are sent before
// either answer is read, and one of them has to fail.
TEST_F(Wallet, OfTwoGiftsLargerTogetherThanThePeachesOneIsRefused) {
    QNetworkAccessManager nam;
    auto start = [&](const QString &to) {
        QNetworkRequest request{QUrl(baseUrl() + "community/flowers/add")};
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        return nam.post(
            request,
            Http::encode({{"token", token("13700137000")}, {"accountId", to}, {"flowersnum", "200"}, {"type", "2"}}));
    };
    QNetworkReply *first = start("yunduo10001");
    QNetworkReply *second = start("yunduo10002");
    const Answer a = http.finish(first);
    const Answer b = http.finish(second);
    EXPECT_EQ(a.code() + b.code(), 10000 + 20001) << a.body.toStdString() << b.body.toStdString();
    EXPECT_EQ(peaches("13700137000"), 120);
    // Either receiver may be the lucky one, so their counts are added. kPhone starts with 8650 and
    // the other with none, which makes 8850 whichever gift went through.
    EXPECT_EQ(peaches(kPhone) + peaches(kOtherPhone), 8650 + 200);
}

// The notice is asked for without a token and answers with a web page, so the test looks at the
// HTTP status, the content type and the raw body instead of the usual code and object.
TEST_F(Wallet, TheSellingNoticeIsAPage) {
    const Answer a = get("community/public/getnotice");
    EXPECT_EQ(a.status, 200);
    EXPECT_TRUE(a.contentType.startsWith("text/html"));
    EXPECT_TRUE(QString::fromUtf8(a.body).contains(QStringLiteral("卖桃公告")));
}

} // namespace
} // namespace servertest
