// The roads into a session: the signed password login and its nonce, registration and
// its automatic login, password reset, partner accounts with phone binding, and the SMS
// check of a device the account has not used before.
#include "ServerHttp.h"

#include "server/Routes.h"

#include <functional>
#include <optional>

namespace servertest {
namespace {

// Drives the account service over HTTP and checks what each way of logging in answers, and whether
// the token it gives really opens a session. One fixture wraps the routes in small helpers; single
// tests and the parameter tables both go through them. Most refusals are told apart by their
// message, since they share the code 20001, while 10000 means the call was taken and 40000 that a
// token's session is gone. A call taken with 10000 is not yet a session: "loginStatue" is "1" and
// the token empty while the device still needs its SMS check. Time is moved with advance, so waits
// and lapses cost no real time.
const QString kPassword = QStringLiteral("taozi2026"); // the seeded accounts'
const QString kNewPassword = QStringLiteral("peach_2026");
// Has no account when a test starts, so it can be registered or bound, and a reset for it is
// refused.
const QString kNewPhone = QStringLiteral("13600136000");
// Not trusted by any account at the start of a test: a login from it needs the SMS check first, or
// trustDeviceForTesting.
const QString kDevice = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");
const QString kWeakPassword = QStringLiteral("密码只能输入6-20个字母、数字、下划线");
const QString kBadSign = QStringLiteral("请求校验失败，请重新操作");
constexpr qint64 kMinute = 60 * 1000;
// Longer than the first waits of the guessing rules.
constexpr qint64 LoginThrottleWaitMs = 5 * 1000;

// The result always differs from the argument: "000000" gives "111111", and anything else gives
// "000000".
QString otherThan(const QString &code) {
    return code == QLatin1String("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
}

// A missing member, or one that is not a string, reads as an empty string. A comparison with ""
// therefore does not tell an absent field from an empty one.
QString field(const Answer &a, const char *name) {
    return a.object().value(QLatin1String(name)).toString();
}

// The helpers are public so that rows of the tables below can drive them.
class Logins : public StandInTest {
public:
    using StandInTest::advance;
    using StandInTest::smsCode;

    // A nonce serves one login of the name it was asked for, so the same uname has to go into the
    // login fields. The check inside does not stop the test; after a failure the caller goes on
    // with whatever nonce was read.
    QString nonceFor(const QString &uname) {
        const Answer a = post("main/public/getnonce", {{"uname", uname}});
        EXPECT_EQ(a.code(), 10000);
        return a.object().value("nonce").toString();
    }
    // Kept apart from sending, so that a test can sign the same fields with another key, reuse a
    // nonce, or post the request itself.
    static QJsonObject loginFields(const QString &uname, const QString &password, const QString &nonce,
                                   const QString &device = kDevice) {
        return {{"uname", uname},  {"password", password}, {"deviceId", device},
                {"source", "ios"}, {"pushToken", ""},      {"nonce", nonce}};
    }
    // Takes a fresh nonce for every call, so loops of wrong passwords are judged by the password
    // and not refused for a replayed nonce.
    Answer logIn(const QString &uname, const QString &password, const QString &device = kDevice) {
        return postSigned("main/user/login", loginFields(uname, password, nonceFor(uname), device));
    }
    // The unsigned form of the login: it carries neither nonce nor device id, and the password
    // goes under "passwd" where the signed form uses "password".
    Answer firstLogin(const QString &mobile, const QString &password) {
        return post("main/user/login", {{"uname", mobile}, {"passwd", password}, {"pushToken", ""}});
    }
    Answer registerPhone(const QString &mobile, const QString &password, const QString &code) {
        return post("main/user/register",
                    {{"uname", mobile}, {"mobile", mobile}, {"passwd", password}, {"code", code}});
    }
    Answer resetPassword(const QString &mobile, const QString &code, const QString &password) {
        return post("main/user/resetpassword",
                    {{"mobile", mobile}, {"verificationCode", code}, {"password", password}});
    }
    // Sends no password. It only finishes a login that the right password opened shortly before
    // for this phone, and a device that passes is trusted by the account from then on.
    Answer verify(const QString &mobile, const QString &code, const QString &device = kDevice) {
        return postSigned(
            "main/user/verifylogin",
            {{"mobile", mobile}, {"codeStr", code}, {"deviceId", device}, {"source", "ios"}, {"pushToken", ""}});
    }
    // A WeChat login of the partner account, with the code WeChat just gave for it.
    Answer partnerLogin(const QString &partnerId, const QString &device = kDevice) {
        // A new partner code is drawn on each call, because a code is good for one login only. The
        // type "2" goes with the platform "wxsession"; a code of another platform is refused for
        // it.
        return postSigned("main/user/oauthlogin",
                          {{"oauthType", "2"},
                           {"nickName", QStringLiteral("微信桃友")},
                           {"accountId", partnerId},
                           {"pic", "https://example.com/head.png"},
                           {"parentId", "0"},
                           {"deviceId", device},
                           {"pushToken", ""},
                           {"authCode", server().partnerCodeForTesting("wxsession", partnerId)}});
    }
    // The id of a fresh partner account waiting for its phone; its login's binding key
    // is kept for bindPhone.
    QString newPartnerAccount(const QString &partnerId = QStringLiteral("wx-openid-fresh")) {
        const Answer a = partnerLogin(partnerId);
        EXPECT_EQ(field(a, "bind"), "0");
        // Each call overwrites the key of the call before. After two accounts are made, the plain
        // bindPhone sends the key of the second, which one of the refusal rows below relies on.
        m_bindingKey = field(a, "token");
        return field(a, "id");
    }
    // With the binding key of the last partner login that waits for its phone, unless told.
    Answer bindPhone(const QString &uid, const QString &mobile, const QString &password, const QString &code,
                     std::optional<QString> key = std::nullopt) {
        // An absent key means the stored one, while a QString() passed in counts as present and
        // sends an empty token. That is how a row can bind without any key.
        return postSigned("main/user/bindmobile", {{"uid", uid},
                                                   {"mobile", mobile},
                                                   {"passwd", password},
                                                   {"codeStr", code},
                                                   {"token", key.value_or(m_bindingKey)}});
    }
    // The token of the last newPartnerAccount call. It is empty until then, and a direct
    // partnerLogin does not update it.
    QString m_bindingKey;
    // An empty token counts as no session without asking the server. Asking also counts as use: it
    // starts the session's idle time again, which matters to the tests that let sessions lapse.
    bool sessionWorks(const QString &token) {
        return !token.isEmpty() && get("main/user/getuserinfo", {{"token", token}}).code() == 10000;
    }
    // Posts a fixed text as the signature, so the call has to be refused before any of its fields
    // can matter.
    Answer badlySigned(const QString &route) { return post(route, {{"sign", "bm90IGEgc2lnbg%3D%3D"}}); }
};

// Follows one new account from registration through the automatic login, then the signed login,
// and last the SMS check of its device.
TEST_F(Logins, RegisteringLogsInOnceAndTheSignedLoginKnowsTheAccount) {
    ASSERT_EQ(registerPhone(kNewPhone, kNewPassword, smsCode(kNewPhone, 1)).code(), 10000);
    const Answer first = firstLogin(kNewPhone, kNewPassword);
    ASSERT_EQ(first.code(), 10000) << first.message().toStdString();
    // Numbers such as "money" and "score" must be strings too, and a member that is missing fails
    // the same check.
    for (const char *key :
         {"token",     "id",         "nickName", "mobile", "imgUrl",     "money",      "type",    "passwd",
          "accountId", "sex",        "grade",    "score",  "city",       "cityId",     "country", "countryId",
          "province",  "provinceId", "bind",     "credit", "memberType", "loginStatue"})
        EXPECT_TRUE(first.object().value(key).isString()) << key;
    EXPECT_EQ(field(first, "mobile"), kNewPhone);
    EXPECT_EQ(field(first, "bind"), "1");
    EXPECT_EQ(field(first, "loginStatue"), "0");
    EXPECT_TRUE(sessionWorks(field(first, "token")));
    // "passwd" is the messaging password the service keeps, never the login password.
    EXPECT_FALSE(field(first, "passwd").isEmpty());
    EXPECT_NE(field(first, "passwd"), kNewPassword);

    // The password is right but the device is new to the account, so the call is taken with 10000
    // and still gives no messaging password.
    const Answer later = logIn(kNewPhone, kNewPassword);
    ASSERT_EQ(later.code(), 10000);
    EXPECT_EQ(field(later, "id"), field(first, "id"));
    EXPECT_EQ(field(later, "loginStatue"), "1"); // the automatic login named no device
    EXPECT_EQ(field(later, "passwd"), "");
    advance(kMinute); // a new code for the same purpose
    // The login just before opened the check that this code finishes. Equal values show that the
    // messaging password belongs to the account and is not made anew for each login.
    EXPECT_EQ(field(verify(kNewPhone, smsCode(kNewPhone, 1)), "passwd"), field(first, "passwd"));
}

TEST_F(Logins, ThePlainLoginServesOnlyTheAutomaticLoginRightAfterRegistering) {
    // The seeded account was not registered just now, so even its right password is turned away
    // and pointed to the signed login.
    EXPECT_EQ(firstLogin(QString::fromLatin1(kPhone), kPassword).message(), QStringLiteral("请使用账号密码登录"));

    ASSERT_EQ(registerPhone(kNewPhone, kNewPassword, smsCode(kNewPhone, 1)).code(), 10000);
    // One character off the registered password. This try fails and also uses up the automatic
    // login, so the right password on the next line comes too late.
    EXPECT_EQ(firstLogin(kNewPhone, QStringLiteral("peach_2025")).message(), QStringLiteral("密码错误，请重新输入"));
    EXPECT_EQ(firstLogin(kNewPhone, kNewPassword).code(), 20001); // the one chance is gone

    const QString late = QStringLiteral("13500135000");
    ASSERT_EQ(registerPhone(late, kNewPassword, smsCode(late, 1)).code(), 10000);
    // The second way to lose the chance: nobody has tried it, but ten minutes have passed since
    // registering.
    advance(10 * kMinute);
    EXPECT_EQ(firstLogin(late, kNewPassword).code(), 20001);
}

// When the store takes no write (a full disk), a login that cannot keep its session
// answers a failure, not a token that was never stored; a logout that cannot end the
// session says so.
TEST_F(Logins, AWriteTheStoreRefusesIsAnsweredAsAFailure) {
    // With the device trusted, the login would normally answer with a token. Otherwise the token
    // would be empty for want of the SMS check, and the test would show nothing about the refused
    // write.
    ASSERT_TRUE(server().trustDeviceForTesting(QString::fromLatin1(kPhone), kDevice));
    // SQLite refuses writes on a connection in this mode but goes on reading, so accounts and
    // sessions can still be looked up while nothing new is kept.
    ASSERT_GE(server().databaseForTesting().exec(QStringLiteral("PRAGMA query_only = ON")), 0);
    const Answer login = logIn(kPhone, kPassword);
    EXPECT_NE(login.code(), 10000);
    EXPECT_TRUE(field(login, "token").isEmpty());
    EXPECT_NE(postAs("main/user/logout").code(), 10000);
    // Writes have to work again before the checks below, as the last login must be able to store
    // its session.
    ASSERT_GE(server().databaseForTesting().exec(QStringLiteral("PRAGMA query_only = OFF")), 0);
    EXPECT_TRUE(sessionWorks(m_token)) << "the session it could not end is still there";
    EXPECT_TRUE(sessionWorks(field(logIn(kPhone, kPassword), "token")));
}

// Walks a device from unknown to trusted, then checks how far that trust reaches: to the account
// under either of its names, but not to another device or another account.
TEST_F(Logins, ANewDeviceGetsNoSessionUntilItsSmsCheck) {
    const Answer first = logIn(QString::fromLatin1(kPhone), kPassword);
    ASSERT_EQ(first.code(), 10000);
    EXPECT_EQ(field(first, "loginStatue"), "1");
    EXPECT_EQ(field(first, "token"), "");
    EXPECT_EQ(field(first, "passwd"), ""); // nor the messaging sign-in

    const Answer verified = verify(kPhone, smsCode(kPhone, 1));
    ASSERT_EQ(verified.code(), 10000) << verified.message().toStdString();
    EXPECT_TRUE(sessionWorks(field(verified, "token")));
    EXPECT_FALSE(field(verified, "passwd").isEmpty());

    // The same login as at the start, now answered with a session, because the SMS check in
    // between made the device trusted.
    const Answer again = logIn(QString::fromLatin1(kPhone), kPassword);
    EXPECT_EQ(field(again, "loginStatue"), "0");
    EXPECT_TRUE(sessionWorks(field(again, "token")));
    EXPECT_EQ(field(logIn(QStringLiteral("yunduo10001"), kPassword), "loginStatue"), "0"); // by account id
    EXPECT_EQ(field(logIn(QString::fromLatin1(kPhone), kPassword, QStringLiteral("other-device")), "loginStatue"), "1");
    EXPECT_EQ(field(logIn(QString::fromLatin1(kOtherPhone), kPassword), "loginStatue"),
              "1"); // trust is per account

    // The test hook has the effect of a passed SMS check. Other tests use it to start from a
    // trusted device without sending a code.
    ASSERT_TRUE(server().trustDeviceForTesting(QString::fromLatin1(kOtherPhone), QStringLiteral("seam-device")));
    EXPECT_EQ(field(logIn(QString::fromLatin1(kOtherPhone), kPassword, QStringLiteral("seam-device")), "loginStatue"),
              "0");
}

TEST_F(Logins, AResetPasswordReplacesTheOldOne) {
    // Codes are asked for with a purpose, and a call takes only a code of its own: here 4 for a
    // reset, 1 for registering and the device check, 2 for binding.
    const QString code = smsCode(kPhone, 4);
    ASSERT_EQ(resetPassword(kPhone, code, kNewPassword).code(), 10000);
    EXPECT_EQ(logIn(QString::fromLatin1(kPhone), kPassword).message(), QStringLiteral("密码错误，请重新输入"));
    EXPECT_EQ(logIn(QString::fromLatin1(kPhone), kNewPassword).code(), 10000);
    EXPECT_EQ(resetPassword(kPhone, code, QStringLiteral("another_1")).code(), 20001); // the code is spent
}

// Guessing is slowed down without locking the owner out: past five wrong passwords a
// right one leads through the SMS check (even from a trusted device), and while the
// account waits a right and a wrong password answer alike; a reset or the SMS check
// lifts the count. A user who mistypes a few times never notices.
TEST_F(Logins, RepeatedWrongPasswordsLeadTheOwnerThroughTheSmsCheck) {
    // The device is trusted, so a "1" in the answers below can only come from the count of wrong
    // passwords.
    const QString phone = QString::fromLatin1(kPhone);
    ASSERT_TRUE(server().trustDeviceForTesting(phone, kDevice));
    // Tries 0 to 4 are still told plainly that the password is wrong. The sixth login is the first
    // to meet the wait.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(logIn(phone, QStringLiteral("wrong_%1").arg(i)).message(), QStringLiteral("密码错误，请重新输入"))
            << i;

    // Waiting: right and wrong alike, nothing of the account in either.
    const Answer right = logIn(phone, kPassword);
    // Named by account id where the wrong tries used the phone: the count belongs to the account,
    // so switching names does not get around it.
    const Answer wrong = logIn(QStringLiteral("yunduo10001"), QStringLiteral("wrong_again"));
    for (const Answer &a : {right, wrong}) {
        EXPECT_EQ(a.code(), 10000);
        EXPECT_EQ(field(a, "loginStatue"), "1");
        EXPECT_EQ(field(a, "token"), "");
        EXPECT_EQ(field(a, "mobile"), "");
        EXPECT_EQ(field(a, "passwd"), "");
    }
    // Whole bodies are compared, because a difference in any member would tell a guesser which of
    // the two passwords was right.
    EXPECT_EQ(right.body, wrong.body);
    EXPECT_EQ(field(logIn(QString::fromLatin1(kOtherPhone), kPassword), "loginStatue"), "1")
        << "another account is not slowed: it answers as any new device";

    // The right password opened the check; the phone's code finishes it.
    const Answer verified = verify(phone, smsCode(phone, 1));
    // The check could be finished although the answer to the right password looked just like the
    // one to a wrong password; only the phone's owner learns the difference, through the code.
    ASSERT_EQ(verified.code(), 10000) << verified.message().toStdString();
    EXPECT_TRUE(sessionWorks(field(verified, "token")));
    // Passing it forgave the account: the trusted device logs straight in again.
    EXPECT_EQ(field(logIn(phone, kPassword), "loginStatue"), "0");
}

// Once the wait is over passwords are judged again, but the count stands: a right one no longer
// gives a session directly, even on a trusted device.
TEST_F(Logins, PastTheWaitARightPasswordStillGoesThroughTheSmsCheck) {
    const QString phone = QString::fromLatin1(kPhone);
    ASSERT_TRUE(server().trustDeviceForTesting(phone, kDevice));
    for (int i = 0; i < 5; ++i)
        logIn(phone, QStringLiteral("wrong_%1").arg(i));
    // Five seconds outlast the first wait, so the sixth wrong password is looked at and called
    // wrong instead of getting the neutral answer.
    advance(LoginThrottleWaitMs);
    EXPECT_EQ(logIn(phone, QStringLiteral("wrong_5")).message(), QStringLiteral("密码错误，请重新输入"));
    // The sixth wrong password started another wait; 20 seconds cover it, so that the right
    // password is judged too.
    advance(4 * LoginThrottleWaitMs);
    const Answer right = logIn(phone, kPassword);
    EXPECT_EQ(right.code(), 10000);
    EXPECT_EQ(field(right, "loginStatue"), "1");
    // The filled phone number marks the difference from the neutral answer of a waiting account,
    // which leaves "mobile" empty.
    EXPECT_EQ(field(right, "mobile"), phone) << "a right password is known right here";
}

TEST_F(Logins, APasswordResetLiftsTheCount) {
    const QString phone = QString::fromLatin1(kPhone);
    ASSERT_TRUE(server().trustDeviceForTesting(phone, kDevice));
    // Seven tries go past the five that are allowed, so the account is already waiting when the
    // reset arrives. No time is advanced afterwards: the reset alone has to lift the wait.
    for (int i = 0; i < 7; ++i)
        logIn(phone, QStringLiteral("wrong_%1").arg(i));
    ASSERT_EQ(resetPassword(kPhone, smsCode(kPhone, 4), kNewPassword).code(), 10000);
    const Answer a = logIn(phone, kNewPassword);
    // A direct session shows two things: the count is gone, and the reset left the device trusted.
    EXPECT_EQ(field(a, "loginStatue"), "0");
    EXPECT_TRUE(sessionWorks(field(a, "token")));
}

// Everyone of this service may come from one address: its wrong tries slow that
// address's tries down, but nobody's right password is refused for them.
TEST_F(Logins, ManyWrongPasswordsFromOneAddressRefuseNobodysRightPassword) {
    // Four wrong tries for each of five accounts make twenty from one address, while every account
    // stays below the five that would make it wait by itself.
    const QStringList accounts = {"yunduo10001", "yunduo10002", "yunduo10003", "yunduo10004", "yunduo10005"};
    for (const QString &account : accounts) {
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(logIn(account, QStringLiteral("wrong_%1").arg(i)).code(), 20001);
    }
    // An account without a wrong try of its own, so whatever slows it comes from the address.
    const QString seventh = QStringLiteral("yunduo10007");
    const Answer right = logIn(seventh, kPassword);
    EXPECT_EQ(right.code(), 10000) << right.message().toStdString();
    EXPECT_EQ(field(right, "loginStatue"), "1");
    // Its wrong tries answer alike, so guessing from there learns nothing while it waits.
    EXPECT_EQ(logIn(seventh, QStringLiteral("wrong_x")).body, right.body);
}

// The hash runs off the thread that answers: a cheap call sent after a login is
// answered while the login's password is still being checked.
TEST_F(Logins, APasswordCheckHoldsUpNoOtherCall) {
    const QString uname = QString::fromLatin1(kPhone);
    // The nonce is fetched and the fields are signed beforehand, so that posting the login is the
    // only step left and nothing else is under way when the two calls race.
    const QString sign = signedValue(loginFields(uname, kPassword, nonceFor(uname)));
    // A plain network manager is used because the fixture's helpers hand back a finished answer,
    // and here two requests must be open at once.
    QNetworkAccessManager network;
    QNetworkRequest loginRequest(QUrl(mainHost() + "user/login"));
    loginRequest.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    QNetworkReply *login = network.post(loginRequest, Http::encode({{"sign", sign}}));
    QNetworkReply *cheap = nullptr;
    // Sent once the login is in.
    ASSERT_TRUE(test::waitUntil([&] {
        for (const auto &request : server().requests()) {
            if (request.route() == "main/user/login")
                return true;
        }
        return false;
    }));
    // Sent only after the server has recorded the login, so this call is certain to be the later
    // one.
    cheap = network.get(QNetworkRequest(QUrl(mainHost() + "version/checkversion")));
    QStringList finished;
    QObject::connect(login, &QNetworkReply::finished, [&] { finished << "login"; });
    QObject::connect(cheap, &QNetworkReply::finished, [&] { finished << "cheap"; });
    ASSERT_TRUE(test::waitUntil([&] { return finished.size() == 2; }));
    // The later call finishes first. Were the password hashed on the answering thread, the login
    // would come first in this list.
    EXPECT_EQ(finished, (QStringList{"cheap", "login"}));
    // The caller owns the replies of a QNetworkAccessManager; deleteLater leaves the deletion to
    // the event loop.
    login->deleteLater();
    cheap->deleteLater();
}

TEST_F(Logins, AResetPasswordEndsEverySessionOfTheAccountOnly) {
    // Issued directly, without logins, so two sessions of one account can stand beside one of
    // another account.
    const QString mine = server().issueTokenForTesting(QString::fromLatin1(kPhone));
    const QString mineElsewhere = server().issueTokenForTesting(QString::fromLatin1(kPhone));
    const QString others = server().issueTokenForTesting(QString::fromLatin1(kOtherPhone));
    // All three must work beforehand; otherwise a token that was never good would pass for one the
    // reset ended.
    ASSERT_TRUE(sessionWorks(mine) && sessionWorks(mineElsewhere) && sessionWorks(others));

    ASSERT_EQ(resetPassword(kPhone, smsCode(kPhone, 4), kNewPassword).code(), 10000);
    for (const QString &token : {mine, mineElsewhere}) {
        EXPECT_FALSE(sessionWorks(token));
        // 40000 is the answer for a session that is gone, as opposed to the 20001 of a refused
        // request.
        EXPECT_EQ(get("main/user/getuserinfo", {{"token", token}}).code(), 40000);
    }
    EXPECT_TRUE(sessionWorks(others));
}

TEST_F(Logins, ASessionLeftUnusedEndsAndOneInUseLivesOn) {
    // The setting is in seconds and the test clock moves in milliseconds.
    const qint64 idle = server::Options().sessionIdleSecs * 1000;
    const QString used = server().issueTokenForTesting(QString::fromLatin1(kPhone));
    const QString left = server().issueTokenForTesting(QString::fromLatin1(kPhone));
    for (int i = 0; i < 3; ++i) {
        // Each step is half the idle time, and each check of the used session starts its time
        // again. After three steps it has never been idle for longer than a half, while the other
        // was left alone for one and a half.
        advance(idle / 2);
        EXPECT_TRUE(sessionWorks(used)) << i;
    }
    EXPECT_FALSE(sessionWorks(left));
    // A second route gives the same answer, so the end of the session does not hang on the one
    // call that sessionWorks makes.
    EXPECT_EQ(get("main/user/money", {{"token", left}}).code(), 40000);
    // The session in use gets no grace for its past: one whole idle time without a call, plus a
    // second, ends it as well.
    advance(idle + 1000);
    EXPECT_FALSE(sessionWorks(used));
}

TEST_F(Logins, TheIdleTimeIsASetting) {
    server::Options options = testOptions();
    options.sessionIdleSecs = 60;
    // A second server with its own options, next to the fixture's; port 0 lets the system pick a
    // free one, so the two do not collide.
    server::StandInServer own(options);
    ASSERT_NE(own.listen(0), 0);
    const QString token = own.issueTokenForTesting(QString::fromLatin1(kPhone));
    const auto works = [&] {
        return http.get(own.baseUrl() + "main/user/getuserinfo", {{"token", token}}).code() == 10000;
    };
    EXPECT_TRUE(works());
    // One second past the 60 that were set. The call just before restarted the idle time, so the
    // full 61 seconds count.
    advance(61 * 1000);
    EXPECT_FALSE(works());
}

// Follows a partner account from its first login through binding to the password login. The token
// changes its meaning on the way: while "bind" is "0" it is only the key for binding, and after
// that it is a session.
TEST_F(Logins, APartnerAccountBindsAPhoneAndThenLogsInWithIt) {
    const Answer first = partnerLogin(QStringLiteral("wx-openid-1"));
    ASSERT_EQ(first.code(), 10000) << first.message().toStdString();
    EXPECT_EQ(field(first, "bind"), "0");
    // A partner's word alone opens nothing: the token is the binding's key, no session.
    EXPECT_FALSE(field(first, "token").isEmpty());
    EXPECT_FALSE(sessionWorks(field(first, "token")));
    EXPECT_EQ(field(first, "passwd"), "");
    EXPECT_EQ(field(first, "mobile"), "");
    EXPECT_EQ(field(first, "type"), "2");
    EXPECT_EQ(field(first, "nickName"), QStringLiteral("微信桃友"));
    EXPECT_EQ(field(first, "imgUrl"), "https://example.com/head.png");
    const QString uid = field(first, "id");
    // Another partner id gives another account, and the repeated login below finds the first one
    // again instead of making a third.
    EXPECT_NE(field(partnerLogin(QStringLiteral("wx-openid-2")), "id"), uid);
    const Answer latest = partnerLogin(QStringLiteral("wx-openid-1"));
    EXPECT_EQ(field(latest, "id"), uid);

    // The latest login of the account binds; the key of the one before no longer does.
    const QString code = smsCode(kNewPhone, 2);
    // Refusing the outdated key does not spend the SMS code, since the same code goes through on
    // the next try with the current key.
    EXPECT_EQ(bindPhone(uid, kNewPhone, kNewPassword, code, field(first, "token")).message(),
              QStringLiteral("绑定已失效，请重新登录"));
    const Answer bound = bindPhone(uid, kNewPhone, kNewPassword, code, field(latest, "token"));
    ASSERT_EQ(bound.code(), 10000) << bound.message().toStdString();
    EXPECT_EQ(bound.message(), QStringLiteral("成功"));
    EXPECT_EQ(field(bound, "mobile"), kNewPhone);
    EXPECT_EQ(field(bound, "bind"), "1");
    EXPECT_FALSE(field(bound, "passwd").isEmpty());
    EXPECT_TRUE(sessionWorks(field(bound, "token")));

    // The binding proved the phone from this device.
    const Answer again = partnerLogin(QStringLiteral("wx-openid-1"));
    // This login is answered with a session at once, with no code sent: the phone was proved while
    // binding, so the device needs no further check.
    EXPECT_EQ(field(again, "bind"), "1");
    EXPECT_EQ(field(again, "loginStatue"), "0");
    EXPECT_TRUE(sessionWorks(field(again, "token")));
    const Answer elsewhere = partnerLogin(QStringLiteral("wx-openid-1"), QStringLiteral("other-device"));
    // Binding trusts only the device that did it. From another one the partner's word gives
    // neither a token nor the messaging password.
    EXPECT_EQ(field(elsewhere, "loginStatue"), "1");
    EXPECT_EQ(field(elsewhere, "token"), "");
    EXPECT_EQ(field(elsewhere, "passwd"), "");
    EXPECT_EQ(field(again, "passwd"), field(bound, "passwd"));
    // The password given while binding became the login password.
    EXPECT_EQ(field(logIn(kNewPhone, kNewPassword), "id"), uid);
}

// The partner login is taken both as plain query fields and as a signed form. Both have to lead to
// one account for the same type and partner id, each with a live code of its own.
TEST_F(Logins, ThePlainPartnerRoadReachesTheSameAccount) {
    const Answer plain = get("main/user/oauthlogin", {{"oauthType", "3"},
                                                      {"nickName", QStringLiteral("淘宝桃友")},
                                                      {"accountId", "tb-1"},
                                                      {"pic", "avatar/10001.jpg"},
                                                      {"parentId", "0"},
                                                      {"deviceId", "push-token-1"},
                                                      {"authCode", server().partnerCodeForTesting("taobao", "tb-1")}});
    ASSERT_EQ(plain.code(), 10000) << plain.message().toStdString();
    EXPECT_EQ(field(plain, "bind"), "0");
    EXPECT_EQ(field(plain, "imgUrl"), ""); // only a web address is taken as the picture
    const Answer signedRoad =
        postSigned("main/user/oauthlogin", {{"oauthType", "3"},
                                            {"accountId", "tb-1"},
                                            {"deviceId", kDevice},
                                            {"authCode", server().partnerCodeForTesting("taobao", "tb-1")}});
    // The signed call sends no nickname or picture, so the account is found by type and partner id
    // alone.
    EXPECT_EQ(field(signedRoad, "id"), field(plain, "id"));
}

// Knowing a partner account's id is not enough: the login takes it only with a live
// code its partner gave for that very account, once.
struct ProofRow {
    const char *name;
    const char *codePlatform; // whose code is shown; nullptr: none
    const char *codeFor;      // the account the code was given for
    // The code is used up in one good login before the refusals are checked.
    bool spentBefore;
    // How far the clock moves between giving the code and showing it; five minutes are enough for
    // it to lapse.
    int minutesLate;
};

// Each row spoils one thing about the code and leaves the account the same, so a refusal can only
// be due to the code.
class PartnerProofs : public Logins, public ::testing::WithParamInterface<ProofRow> {};

TEST_P(PartnerProofs, WithoutTheirPartnersLiveCodeOpenNothing) {
    const ProofRow &row = GetParam();
    // The account exists and waits for its phone.
    const QString uid = newPartnerAccount(QStringLiteral("wx-openid-known"));
    QString code;
    if (row.codePlatform)
        code = server().partnerCodeForTesting(row.codePlatform, row.codeFor);
    const Params plain{{"oauthType", "2"}, {"accountId", "wx-openid-known"}, {"deviceId", kDevice}, {"authCode", code}};
    if (row.spentBefore) {
        // The code has to be good once; without this the refusal below could have another cause
        // than its being spent.
        ASSERT_EQ(get("main/user/oauthlogin", plain).code(), 10000);
    }
    advance(row.minutesLate * kMinute);
    // The same code is shown on the plain road and on the signed one, as both have to ask for the
    // proof.
    for (const Answer &a :
         {get("main/user/oauthlogin", plain),
          postSigned(
              "main/user/oauthlogin",
              {{"oauthType", "2"}, {"accountId", "wx-openid-known"}, {"deviceId", kDevice}, {"authCode", code}})}) {
        EXPECT_EQ(a.code(), 20001) << a.body.toStdString();
        EXPECT_EQ(a.message(), QStringLiteral("授权已失效，请重新登录"));
        EXPECT_TRUE(field(a, "id").isEmpty());
    }
    // Nor does an unknown id with no code make an account.
    EXPECT_EQ(get("main/user/oauthlogin", {{"oauthType", "2"}, {"accountId", "wx-never-seen"}}).code(), 20001);
    EXPECT_FALSE(uid.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Codes, PartnerProofs,
                         ::testing::Values(ProofRow{"none", nullptr, "", false, 0},
                                           ProofRow{"anotherAccounts", "wxsession", "wx-openid-other", false, 0},
                                           ProofRow{"anotherPartners", "qq", "wx-openid-known", false, 0},
                                           ProofRow{"spent", "wxsession", "wx-openid-known", true, 0},
                                           ProofRow{"stale", "wxsession", "wx-openid-known", false, 5}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Logins, APartnerAuthorizesTheAccountOfItsCredentialWithAOneTimeCode) {
    // The credential stands for the person at the partner: asking twice with the same one gives
    // the same openid but a new code each time.
    const Params ask{{"platform", "qq"}, {"credential", "a-credential-of-sixteen-or-more"}};
    const Answer first = post("partner/oauth/authorize", ask);
    ASSERT_EQ(first.code(), 10000) << first.body.toStdString();
    const Answer second = post("partner/oauth/authorize", ask);
    EXPECT_EQ(field(first, "openid"), field(second, "openid")) << "the same account every time";
    EXPECT_NE(field(first, "code"), field(second, "code"));
    EXPECT_NE(field(post("partner/oauth/authorize", {{"platform", "qq"}, {"credential", "another-credential-0001"}}),
                    "openid"),
              field(first, "openid"));
    // A platform the service does not know is refused even with a credential that is long enough;
    // the next check turns this round, with a known platform and a credential that is too short.
    EXPECT_EQ(
        post("partner/oauth/authorize", {{"platform", "myspace"}, {"credential", "a-credential-of-sixteen"}}).code(),
        20001);
    EXPECT_EQ(post("partner/oauth/authorize", {{"platform", "qq"}, {"credential", "short"}}).code(), 20001);

    // The openid and code go through the ordinary partner login, where type "4" belongs to "qq".
    // The first code still works although a second was given for the same account after it.
    const Answer login = get("main/user/oauthlogin", {{"oauthType", "4"},
                                                      {"accountId", field(first, "openid")},
                                                      {"deviceId", kDevice},
                                                      {"authCode", field(first, "code")}});
    EXPECT_EQ(login.code(), 10000) << login.body.toStdString();
}

struct PartnerRow {
    const char *name;
    QString type;
    QString partnerId;
};

class BadPartnerFields : public Logins, public ::testing::WithParamInterface<PartnerRow> {};

// No partner code is sent, yet the answer complains about the fields and not about the
// authorization: type and account id are checked first.
TEST_P(BadPartnerFields, AreRefused) {
    const Answer a = get("main/user/oauthlogin", {{"oauthType", GetParam().type}, {"accountId", GetParam().partnerId}});
    EXPECT_EQ(a.code(), 20001);
    EXPECT_EQ(a.message(), QStringLiteral("参数错误"));
}

// The blank account id is two spaces, so an id of nothing but spaces counts as none. The long one
// has 129 characters and is refused for its length.
INSTANTIATE_TEST_SUITE_P(Fields, BadPartnerFields,
                         ::testing::Values(PartnerRow{"unknownType", "9", "wx-1"}, PartnerRow{"noType", "", "wx-1"},
                                           PartnerRow{"noAccount", "2", "  "},
                                           PartnerRow{"longAccount", "2", QString(129, QLatin1Char('a'))}),
                         [](const auto &info) { return std::string(info.param.name); });

// --- the signed password login ---

enum class LoginFault {
    WrongPassword,
    UnknownAccount,
    GarbageSign,
    // The fields are complete and properly signed, but with a key the server does not use, so this
    // must answer just as a garbage signature does.
    OtherKey,
    ReplayedNonce,
    // A nonce is used up by a failed login too; a guesser cannot try several passwords on one
    // nonce.
    NonceSpentByWrongPassword,
    NonceOfOtherAccount,
    MadeUpNonce,
    NoNonce,
    LapsedNonce
};

struct LoginRow {
    const char *name;
    LoginFault fault;
    QString message;
};

// Each row breaks one thing in a login that would otherwise be taken, so the expected message
// names the check that stopped it.
class RefusedLogins : public Logins, public ::testing::WithParamInterface<LoginRow> {};

TEST_P(RefusedLogins, GiveNoSession) {
    const LoginFault fault = GetParam().fault;
    const QString login = QStringLiteral("main/user/login");
    QString uname = QString::fromLatin1(kPhone);
    QString password = kPassword;
    // Starts from a good nonce for the seeded phone; the cases below replace, spend or outlast it
    // as their fault requires.
    QString nonce = nonceFor(uname);
    switch (fault) {
    case LoginFault::WrongPassword:
        password = QStringLiteral("taozi2025");
        break;
    case LoginFault::UnknownAccount:
        uname = QStringLiteral("13500135000");
        // The nonce is asked for under the unknown name itself, so the login gets past the nonce
        // check and fails for the account. Asking for it succeeds: a nonce does not tell whether
        // an account exists.
        nonce = nonceFor(uname);
        break;
    case LoginFault::ReplayedNonce:
        // The first use must be taken. It gives no session, the device being new, but spends the
        // nonce all the same.
        ASSERT_EQ(postSigned(login, loginFields(uname, password, nonce)).code(), 10000);
        break;
    case LoginFault::NonceSpentByWrongPassword:
        ASSERT_EQ(postSigned(login, loginFields(uname, QStringLiteral("taozi2025"), nonce)).code(), 20001);
        break;
    case LoginFault::NonceOfOtherAccount:
        // A real and unspent nonce, only given for another name, which shows that a nonce is tied
        // to its uname.
        nonce = nonceFor(QString::fromLatin1(kOtherPhone));
        break;
    case LoginFault::MadeUpNonce:
        // Made up by the test and never given out by the server, so it can match no nonce on
        // record.
        nonce = QStringLiteral("0123456789abcdef0123456789abcdef");
        break;
    case LoginFault::NoNonce:
        nonce.clear();
        break;
    case LoginFault::LapsedNonce:
        // The nonce was drawn before the clock moves and is ten minutes old when the login shows
        // it.
        advance(10 * kMinute);
        break;
    // These two faults lie in the signature, so the fields stay good and the difference is made
    // when sending.
    case LoginFault::GarbageSign:
    case LoginFault::OtherKey:
        break;
    }
    const QJsonObject fields = loginFields(uname, password, nonce);
    const Answer a = fault == LoginFault::GarbageSign ? badlySigned(login)
                     : fault == LoginFault::OtherKey ? post(login, {{"sign", signedValue(fields, QByteArray(16, 'k'))}})
                                                     : postSigned(login, fields);
    EXPECT_EQ(a.code(), 20001);
    EXPECT_EQ(a.message(), GetParam().message);
    // A refusal carries no account data at all, so there is nothing in it that a client could take
    // for a login.
    EXPECT_FALSE(a.result().isObject());
}

// Shared by all six nonce faults, so the answer does not say whether a nonce was spent, foreign,
// unknown, absent or too old.
const QString kLapsedNonce = QStringLiteral("登录请求已失效，请重新登录");

INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedLogins,
    ::testing::Values(LoginRow{"wrongPassword", LoginFault::WrongPassword, QStringLiteral("密码错误，请重新输入")},
                      LoginRow{"unknownAccount", LoginFault::UnknownAccount, QStringLiteral("账号不存在，请先注册")},
                      LoginRow{"garbageSign", LoginFault::GarbageSign, kBadSign},
                      LoginRow{"signedWithAnotherKey", LoginFault::OtherKey, kBadSign},
                      LoginRow{"replayedNonce", LoginFault::ReplayedNonce, kLapsedNonce},
                      LoginRow{"nonceSpentByAWrongPassword", LoginFault::NonceSpentByWrongPassword, kLapsedNonce},
                      LoginRow{"nonceOfAnotherAccount", LoginFault::NonceOfOtherAccount, kLapsedNonce},
                      LoginRow{"madeUpNonce", LoginFault::MadeUpNonce, kLapsedNonce},
                      LoginRow{"noNonce", LoginFault::NoNonce, kLapsedNonce},
                      LoginRow{"lapsedNonce", LoginFault::LapsedNonce, kLapsedNonce}),
    [](const auto &info) { return std::string(info.param.name); });

// --- SMS codes and passwords on every call that takes them ---

enum class CodeCall { Register, Reset, Bind, Verify };

// One call that takes an SMS code, with the phone and purpose that make it succeed. The tables
// below combine it with faults.
struct CallRow {
    const char *name;
    CodeCall call;
    const char *phone;
    int purpose; // the new-device page asks with the registration purpose
};

// Registering and binding need a phone without an account; resetting and verifying need the seeded
// one. Swapped, they would be refused for the phone before the code could matter.
const CallRow kRegisterCall{"register", CodeCall::Register, "13600136000", 1};
const CallRow kResetCall{"reset", CodeCall::Reset, "13800138000", 4};
const CallRow kBindCall{"bind", CodeCall::Bind, "13600136000", 2};
const CallRow kVerifyCall{"verify", CodeCall::Verify, "13800138000", 1};

// The calls that take an SMS code, ready to be sent: a pending login where the call
// needs one.
class CodeCallFixture : public Logins {
public:
    // Has to come first in a test, because phone, code and send all read the row stored here.
    // Binding and verifying also need a login waiting for them, which is opened here with the
    // fixture's device.
    void prepare(const CallRow &row) {
        m_row = row;
        if (row.call == CodeCall::Bind)
            m_uid = newPartnerAccount();
        if (row.call == CodeCall::Verify) {
            // The "1" confirms that the device is not trusted and that the login now waits for its
            // check.
            EXPECT_EQ(field(logIn(phone(), kPassword), "loginStatue"), "1");
        }
    }
    QString phone() const { return QString::fromLatin1(m_row.phone); }
    // Every call has a new code sent. Two for the same purpose need a minute between them, while
    // codes for different purposes may follow each other at once.
    QString code(int purpose) { return smsCode(phone(), purpose); }
    QString code() { return code(m_row.purpose); }
    // The password is ignored for verify, which takes none. For the other calls the default one
    // meets the password rule, so a refusal then comes from the code.
    Answer send(const QString &code, const QString &password = kNewPassword) {
        switch (m_row.call) {
        case CodeCall::Register:
            return registerPhone(phone(), password, code);
        case CodeCall::Reset:
            return resetPassword(phone(), code, password);
        case CodeCall::Bind:
            return bindPhone(m_uid, phone(), password, code);
        case CodeCall::Verify:
            break;
        }
        return verify(phone(), code);
    }

private:
    // The initial value only fills the member until prepare stores the row under test.
    CallRow m_row = kRegisterCall;
    QString m_uid;
};

// "<call>_<case>" for the tables that cross calls with cases.
const auto crossedName = [](const auto &info) {
    // For example "register_wrongCode". Reading the name from both halves of the tuple lets one
    // lambda serve the code faults and the weak passwords alike.
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
};

enum class CodeFault { Wrong, Expired, OtherPurpose };

struct LoginFaultRow {
    const char *name;
    CodeFault fault;
};

// Crosses four calls with three faults, giving twelve tests that share one body.
class CodeChecks : public CodeCallFixture, public ::testing::WithParamInterface<std::tuple<CallRow, LoginFaultRow>> {};

// A refused code changes nothing: a fresh code then goes through.
TEST_P(CodeChecks, RefuseABadCode) {
    const auto [call, row] = GetParam();
    prepare(call);
    const QString right = code();
    // Covers the plain wrong code; the two branches below replace it for the other faults.
    QString sent = otherThan(right);
    QString message = QStringLiteral("验证码错误");
    if (row.fault == CodeFault::Expired) {
        // Five minutes end the code but not the waiting login or binding, which lasts up to ten.
        // With the minute added below, the accepted try comes after six.
        advance(5 * kMinute);
        sent = right;
        message = QStringLiteral("验证码已过期，请重新获取");
    } else if (row.fault == CodeFault::OtherPurpose) {
        // None of the four calls uses purpose 3, so this is a real code for the same phone that
        // none of them may take.
        sent = code(3);
        // Codes are compared by value, so if both happen to be equal the sent one would rightly be
        // taken and the test could show nothing.
        if (sent == right)
            GTEST_SKIP() << "both codes came out the same";
    }
    const Answer refused = send(sent);
    EXPECT_EQ(refused.code(), 20001);
    EXPECT_EQ(refused.message(), message);

    // Lets the next code for the same purpose be sent. The pending login is not opened again, so
    // success shows that the refusal left it in place.
    advance(kMinute);
    const Answer accepted = send(code());
    EXPECT_EQ(accepted.code(), 10000) << accepted.message().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Calls, CodeChecks,
                         ::testing::Combine(::testing::Values(kRegisterCall, kResetCall, kBindCall, kVerifyCall),
                                            ::testing::Values(LoginFaultRow{"wrongCode", CodeFault::Wrong},
                                                              LoginFaultRow{"expiredCode", CodeFault::Expired},
                                                              LoginFaultRow{"codeOfAnotherPurpose",
                                                                            CodeFault::OtherPurpose})),
                         crossedName);

struct WeakRow {
    const char *name;
    const char *password;
};

class WeakPasswords : public CodeCallFixture, public ::testing::WithParamInterface<std::tuple<CallRow, WeakRow>> {};

// Refused before the code is looked at, so the same code serves the corrected try.
TEST_P(WeakPasswords, AreRefusedWithoutSpendingTheCode) {
    const auto [call, row] = GetParam();
    prepare(call);
    const QString c = code();
    // The code is good here; only the password breaks the rule of 6 to 20 letters, digits or
    // underscores.
    const Answer refused = send(c, QString::fromUtf8(row.password));
    EXPECT_EQ(refused.code(), 20001);
    EXPECT_EQ(refused.message(), kWeakPassword);
    // Sent again without a new code and with the default password, which fits the rule at ten
    // characters.
    EXPECT_EQ(send(c).code(), 10000);
}

// The verify call is left out because it takes no password. The rows sit just outside the rule:
// five and twenty-one characters for the length, a hyphen and a space for the characters, and
// nothing at all.
INSTANTIATE_TEST_SUITE_P(Calls, WeakPasswords,
                         ::testing::Combine(::testing::Values(kRegisterCall, kResetCall, kBindCall),
                                            ::testing::Values(WeakRow{"empty", ""}, WeakRow{"fiveCharacters", "five5"},
                                                              WeakRow{"hyphen", "has-hyphen"},
                                                              WeakRow{"space", "with space"},
                                                              WeakRow{"twentyOneCharacters", "twenty_one_characters"})),
                         crossedName);

// --- refusals that depend on the account ---

struct AccountRow {
    const char *name;
    // Runs inside the test with its fixture, so each row can set up its own account, code and
    // clock before the call that is refused. It returns the answer of that last call.
    std::function<Answer(Logins &)> attempt;
    QString message;
};

class AccountRefusals : public Logins, public ::testing::WithParamInterface<AccountRow> {};

TEST_P(AccountRefusals, AnswerWhy) {
    const Answer a = GetParam().attempt(*this);
    EXPECT_EQ(a.code(), 20001);
    EXPECT_EQ(a.message(), GetParam().message);
    EXPECT_EQ(logIn(QString::fromLatin1(kPhone), kPassword).code(), 10000); // the seeded account is untouched
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AccountRefusals,
    ::testing::Values(
        AccountRow{"registeredPhone",
                   [](Logins &t) { return t.registerPhone("13800138000", kNewPassword, t.smsCode("13800138000", 1)); },
                   QStringLiteral("该手机号已注册，请直接登录")},
        AccountRow{"malformedPhone", [](Logins &t) { return t.registerPhone("1360013600", kNewPassword, "123456"); },
                   QStringLiteral("手机号码格式不正确")},
        AccountRow{"resetOfAnUnknownPhone",
                   [](Logins &t) { return t.resetPassword(kNewPhone, t.smsCode(kNewPhone, 4), kNewPassword); },
                   QStringLiteral("该手机号尚未注册")},
        AccountRow{"bindingATakenPhone",
                   [](Logins &t) {
                       const QString uid = t.newPartnerAccount();
                       // The binding key and the code are both good, so the refusal is about the
                       // phone, which already belongs to another account.
                       return t.bindPhone(uid, "13900139000", kNewPassword, t.smsCode("13900139000", 2));
                   },
                   QStringLiteral("该手机号已被其他账号绑定")},
        AccountRow{"bindingAnAccountNoLoginSentThere",
                   [](Logins &t) { return t.bindPhone("10001", kNewPhone, kPassword, t.smsCode(kNewPhone, 2)); },
                   QStringLiteral("绑定已失效，请重新登录")},
        AccountRow{"bindingWithoutTheLoginsKey",
                   [](Logins &t) {
                       const QString uid = t.newPartnerAccount();
                       // The empty key is passed explicitly; leaving the argument out would send
                       // the stored key, and the binding would succeed.
                       return t.bindPhone(uid, kNewPhone, kNewPassword, t.smsCode(kNewPhone, 2), QString());
                   },
                   QStringLiteral("绑定已失效，请重新登录")},
        AccountRow{"bindingAnotherWaitingAccountWithOnesOwnKey",
                   [](Logins &t) {
                       // A stranger's own partner login gives him a key, not the victim's.
                       const QString victim = t.newPartnerAccount(QStringLiteral("wx-openid-victim"));
                       // The returned id is dropped on purpose: this call matters for replacing
                       // the stored key, so the next line sends the stranger's key with the
                       // victim's id.
                       t.newPartnerAccount(QStringLiteral("wx-openid-stranger"));
                       return t.bindPhone(victim, kNewPhone, kNewPassword, t.smsCode(kNewPhone, 2));
                   },
                   QStringLiteral("绑定已失效，请重新登录")},
        AccountRow{"bindingTooLate",
                   [](Logins &t) {
                       const QString uid = t.newPartnerAccount();
                       // The clock moves before the code is asked for, so the code is fresh and
                       // only the waiting binding has lapsed.
                       t.advance(10 * kMinute);
                       return t.bindPhone(uid, kNewPhone, kNewPassword, t.smsCode(kNewPhone, 2));
                   },
                   QStringLiteral("绑定已失效，请重新登录")},
        AccountRow{"verifyingWithoutALogin",
                   [](Logins &t) { return t.verify("13800138000", t.smsCode("13800138000", 1)); },
                   QStringLiteral("验证已失效，请重新登录")},
        AccountRow{"verifyingTooLate",
                   [](Logins &t) {
                       // Opens the check that is then left for ten minutes. The code below is new,
                       // so the refusal comes from the old login and not from the code.
                       t.logIn("13800138000", kPassword);
                       t.advance(10 * kMinute);
                       return t.verify("13800138000", t.smsCode("13800138000", 1));
                   },
                   QStringLiteral("验证已失效，请重新登录")},
        AccountRow{"verifyingAnUnknownPhone", [](Logins &t) { return t.verify(kNewPhone, t.smsCode(kNewPhone, 1)); },
                   QStringLiteral("该手机号尚未注册")},
        AccountRow{"badlySignedBinding", [](Logins &t) { return t.badlySigned("main/user/bindmobile"); }, kBadSign},
        AccountRow{"badlySignedCheck", [](Logins &t) { return t.badlySigned("main/user/verifylogin"); }, kBadSign},
        AccountRow{"badlySignedPartnerLogin", [](Logins &t) { return t.badlySigned("main/user/oauthlogin"); },
                   kBadSign}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace servertest
