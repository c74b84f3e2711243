// The local partner logins against the stand-in: the sharing kit's social logins and
// the e-commerce kit's Taobao login come back with the account the partner names and
// a one-time code the service's login takes once.
#include "ServerTest.h"

#include "kits/Kits.h"
#include "kits/common/AnswerLater.h"
#include "kits/ecommerce/ECommerceKit.h"
#include "kits/share/ShareKit.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

#include <optional>

using namespace kits;

namespace {

// The kits live in one process-wide object, so accounts kept by one test would still be there in
// the next. Resetting before and after keeps the order of the tests from mattering.
class PartnerLoginKitsTest : public test::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        // The reset follows the server's start here and comes before its end in TearDown, so the
        // kits are cleared while the server fixture is up.
        Kits::instance().reset();
    }
    void TearDown() override {
        Kits::instance().reset();
        ServerTest::TearDown();
    }
    // Turns the callback login into a plain call: it starts the login, moves the test clock past
    // the kit's latency and waits until the callback has filled the answer.
    SocialLoginResponse socialLogin(const QString &platform) {
        std::optional<SocialLoginResponse> answer;
        Kits::instance().share().socialLogin(platform, [&](const SocialLoginResponse &r) { answer = r; });
        advance(kLocalKitLatencyMs); // a platform the kit does not know answers on the clock
        EXPECT_TRUE(test::waitUntil([&] { return answer.has_value(); }));
        // When no answer came, the expectation above has already failed, and a default response
        // keeps the caller from reading an empty optional.
        return answer.value_or(SocialLoginResponse{});
    }
    // The plain partner login with these fields; answers its code.
    int serviceLogin(const QString &oauthType, const QString &accountId, const QString &authCode) {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("oauthType"), oauthType);
        query.addQueryItem(QStringLiteral("accountId"), accountId);
        query.addQueryItem(QStringLiteral("deviceId"), QStringLiteral("kit-test-device"));
        query.addQueryItem(QStringLiteral("authCode"), authCode);
        QUrl url(mainHost() + QStringLiteral("user/oauthlogin"));
        url.setQuery(query);
        QNetworkAccessManager network;
        QNetworkReply *reply = network.get(QNetworkRequest(url));
        EXPECT_TRUE(test::waitUntil([&] { return reply->isFinished(); }));
        // Deletion is only queued until the event loop runs again, so the body can still be read
        // below.
        reply->deleteLater();
        // A body that is not JSON, or has no numeric code, gives -1, which matches neither 10000
        // (taken) nor 20001 (refused).
        return QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("code")).toInt(-1);
    }
};

TEST_F(PartnerLoginKitsTest, ASocialLoginNamesAStableAccountWithAFreshCodeAndKeepsIt) {
    const SocialLoginResponse first = socialLogin(kSharePlatformQQ);
    const SocialLoginResponse second = socialLogin(kSharePlatformQQ);
    ASSERT_EQ(first.responseCode, kShareResponseSuccess);
    EXPECT_FALSE(first.account.usid.isEmpty());
    EXPECT_EQ(first.account.usid, second.account.usid);
    EXPECT_NE(first.account.accessToken, second.account.accessToken);
    EXPECT_EQ(Kits::instance().share().accounts().at(kSharePlatformQQ).usid, first.account.usid);
    // A third login on another platform must give another usid, so the equality above is no
    // constant answer.
    EXPECT_NE(socialLogin(kSharePlatformSina).account.usid, first.account.usid);

    // The service takes each code once, for its own account and partner.
    EXPECT_EQ(serviceLogin(QStringLiteral("5"), first.account.usid, second.account.accessToken), 20001);
    // The refused try above carried the second login's code, so the first one is still unspent
    // here: it gives 10000 now and 20001 when repeated.
    EXPECT_EQ(serviceLogin(QStringLiteral("4"), first.account.usid, first.account.accessToken), 10000);
    EXPECT_EQ(serviceLogin(QStringLiteral("4"), first.account.usid, first.account.accessToken), 20001);

    EXPECT_NE(socialLogin(QStringLiteral("myspace")).responseCode, kShareResponseSuccess);
}

TEST_F(PartnerLoginKitsTest, ASocialLoginFailsWhenThePartnerCannotBeAsked) {
    // The fault has to be set before the login starts. The kit must still call back, with a
    // failure, or the helper's wait would run out.
    server().setFault(QStringLiteral("partner/oauth/authorize"), server::Fault{server::FaultKind::Html500});
    EXPECT_NE(socialLogin(kSharePlatformWechatSession).responseCode, kShareResponseSuccess);
    EXPECT_EQ(Kits::instance().share().accounts().count(kSharePlatformWechatSession), 0u);
}

// The logout's un-authorisation: that platform's account goes, the others stay.
TEST_F(PartnerLoginKitsTest, UnauthorisingForgetsOnlyThatPlatformsAccount) {
    // The reference stays good through the test because the kits are reset only in SetUp and
    // TearDown.
    ShareKit &share = Kits::instance().share();
    ASSERT_EQ(socialLogin(kSharePlatformQQ).responseCode, kShareResponseSuccess);
    ASSERT_EQ(socialLogin(kSharePlatformSina).responseCode, kShareResponseSuccess);
    std::optional<int> code;
    share.unauthorize(kSharePlatformQQ, [&](int c) { code = c; });
    // Checked without any wait: the un-authorisation calls back before it returns.
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, kShareResponseSuccess);
    EXPECT_EQ(share.accounts().count(kSharePlatformQQ), 0u);
    EXPECT_EQ(share.accounts().count(kSharePlatformSina), 1u);
}

TEST_F(PartnerLoginKitsTest, EveryTaobaoLoginAsksAnewAndItsCodeLogsInOnce) {
    ECLoginService &taobao = Kits::instance().ecommerce().loginService();
    std::optional<ECLoginResult> first, second;
    taobao.showLogin([&](const ECLoginResult &r) { first = r; });
    // The first login is finished before the second starts, so each answer belongs to its own
    // request.
    ASSERT_TRUE(test::waitUntil([&] { return first.has_value(); }));
    EXPECT_FALSE(taobao.isLogin()) << "a spent proof keeps no session";
    taobao.showLogin([&](const ECLoginResult &r) { second = r; });
    ASSERT_TRUE(test::waitUntil([&] { return second.has_value(); }));
    ASSERT_EQ(first->status, ECLoginResult::Status::Success);
    EXPECT_EQ(first->user.userId, second->user.userId);
    EXPECT_NE(first->user.authCode, second->user.authCode);
    EXPECT_EQ(serviceLogin(QStringLiteral("3"), first->user.userId, first->user.authCode), 10000);
    EXPECT_EQ(serviceLogin(QStringLiteral("3"), first->user.userId, first->user.authCode), 20001);
    // This code is unspent and goes with its own user, so the partner type "2" instead of "3" is
    // what gets it refused.
    EXPECT_EQ(serviceLogin(QStringLiteral("2"), second->user.userId, second->user.authCode), 20001);
}

} // namespace
