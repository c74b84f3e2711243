/*
 * Taps the partner buttons of the login gate and checks what follows, with fake sharing, push and
 * e-commerce kits and a test server behind the page. A test presents the gate, taps a button and
 * then lets the fake kit answer; the user/oauthlogin request that results, the page that opens and
 * the stored session are compared with what was set up. The kit's answer has to come after the
 * tap, because it is given to a login the page has already asked for. An unfinished login sits in
 * the shared JQXPendingLogin, so several tests check both that it is held there and that no
 * session was written.
 */
#include "LoginGateFixture.h"

#include "account/JQXBindingPhoneViewController.h"
#include "account/JQXReqMsgViewController.h"
#include "account/JQXShareView.h"
#include "kits/ecommerce/FakeECommerceKit.h"
#include "kits/push/FakePushKit.h"
#include "kits/share/FakeShareKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace {

using test::kNetworkTip;

// A fixed value, so that the pushToken field of a login request can be traced back to the push
// kit.
const QString kPushDeviceId = QStringLiteral("push-3a9c");
const QString kBoundMobile = QStringLiteral("13600136000");

class PartnerLoginTest : public test::LoginGateTest {
protected:
    // The push id is in place before a test presents the gate, so a login request sent later can
    // be checked for it.
    void SetUp() override {
        LoginGateTest::SetUp();
        fakes.push->deviceId = kPushDeviceId;
    }
    // Searches the gate's view again on each call and keeps no pointer between calls. Without a
    // gate the result is null, which is why the row test asserts the button before it uses it.
    ui::Button *partnerButton(const QString &objectName) {
        return gate ? test::find<ui::Button>(gate->view(), objectName) : nullptr;
    }
    // The sharing kit reports a partner account for the login it was asked for last,
    // with the partner's one-time code for it as the access token.
    void answerSocialLogin(int responseCode, const kits::SocialAccount &account) {
        // ASSERT works only in a function that returns void, and it leaves this helper alone: the
        // calling test runs on after a failure here.
        ASSERT_FALSE(fakes.share->logins.isEmpty());
        // The platform comes from the recorded login, not from the caller. Both it and the access
        // token of the given account are overwritten below, so tests can leave them empty.
        const QString platform = fakes.share->logins.last().platformName;
        kits::SocialAccount stored = account;
        stored.platformName = platform;
        // The code is issued for this platform and this usid together, so the platform has to be
        // known first. A test that needs the code afterwards reads it from m_lastCode.
        stored.accessToken = server().partnerCodeForTesting(platform, account.usid);
        m_lastCode = stored.accessToken;
        // Stored before the answer goes out, so whoever looks up the kit's stored account while
        // handling the answer finds this one.
        fakes.share->storedAccounts[platform] = stored;
        kits::SocialLoginResponse response;
        response.responseCode = responseCode;
        response.account = stored;
        // The index belongs to the same login the platform was read from: with one login recorded
        // it is 0, with two it is 1.
        fakes.share->answerLogin(int(fakes.share->logins.size()) - 1, response);
    }
    // Returned by reference, so that a test changes the very login service the page talks to.
    kits::FakeECLoginService &taobao() { return fakes.ecommerce->login; }
    // With a fresh code of Taobao's for it.
    kits::ECUser taobaoUser() {
        // Nick, user id and picture are the same on each call, while the code is requested anew.
        // That is why the tests below can call this again for expected values: they compare those
        // three fields and never the code.
        return kits::ECUser{QStringLiteral("淘气桃"), QStringLiteral("tb-5521"),
                            QStringLiteral("https://img.example/tb.png"),
                            server().partnerCodeForTesting(QStringLiteral("taobao"), QStringLiteral("tb-5521"))};
    }
    // The code from the latest answerSocialLogin, kept so a test can compare it with the authCode
    // that was sent.
    QString m_lastCode;
};

// The row under the login button: four partners, left to right, spread evenly.

TEST_F(PartnerLoginTest, RowShowsTheFourPartnersInOrder) {
    JQXStartLoginViewController *page = presentGate();
    const QStringList names = {QStringLiteral("weixinLoginButton"), QStringLiteral("taobaoLoginButton"),
                               QStringLiteral("qqLoginButton"), QStringLiteral("weiboLoginButton")};
    const QStringList titles = {QStringLiteral("微信"), QStringLiteral("淘宝"), QStringLiteral("QQ"),
                                QStringLiteral("微博")};
    // Starts below zero so that the first item, which sits at x 0, passes the strict comparison in
    // the loop.
    qreal lastX = -1;
    for (int i = 0; i < names.size(); ++i) {
        ui::Button *button = partnerButton(names[i]);
        ASSERT_TRUE(button) << names[i].toStdString();
        // Tags follow the order in the row: 0 for WeChat, 1 for Taobao, 2 for QQ and 3 for Weibo.
        EXPECT_EQ(button->tag(), i);
        // The place in the row is that of the surrounding item. The button's own x is relative to
        // its item and would say nothing about the order.
        auto *item = qobject_cast<JQXShareView *>(button->parentWidget());
        ASSERT_TRUE(item);
        EXPECT_EQ(item->titleLabel()->text(), titles[i]);
        EXPECT_TRUE(item->titleLabel()->isVisible());
        EXPECT_FALSE(item->iconButton()->currentImage().isNull());
        EXPECT_GT(item->x(), lastX);
        lastX = item->x();
    }
    // Two steps up: from the button to its item, and from the item to the row that holds all four.
    QWidget *row = partnerButton(names[0])->parentWidget()->parentWidget();
    EXPECT_EQ(partnerButton(names[0])->parentWidget()->x(), 0);
    const QWidget *last = partnerButton(names[3])->parentWidget();
    // With the first item at the left edge, this pins the last one to the right edge, so the row
    // is filled. One pixel of slack leaves room for rounding when the width does not divide
    // evenly.
    EXPECT_NEAR(last->x() + last->width(), row->width(), 1.0);
    EXPECT_TRUE(test::findByText(page->view(), QStringLiteral("使用合作账号登录")));
}

// The sharing kit's partners take the signed road; a new partner account has no phone
// yet, so the binding page opens with the account's id and nothing is stored.
struct SocialCase {
    // Ends up in the test's name through the lambda in the instantiation, so it has to be unique
    // and, by GoogleTest's rules, made of letters, digits or underscores.
    const char *name;
    QString button;
    QString platform;
    // The type expected in the request. It also builds the partner's account id, so the WeChat row
    // logs in as "p-2" and the QQ row as "p-4", and no two rows share an account.
    QString oauthType;
};

// Adds only the parameter to the fixture, so the rows use the same helpers as the plain tests.
class SocialLoginTest : public PartnerLoginTest, public ::testing::WithParamInterface<SocialCase> {};

// The account id is unknown to the server before this login, which is what leads to the binding
// page. The request is examined first, then the held answer, then the store.
TEST_P(SocialLoginTest, NewAccountIsSentToBindAPhone) {
    const SocialCase &c = GetParam();
    presentGate();
    ASSERT_TRUE(test::tap(partnerButton(c.button)));
    ASSERT_FALSE(fakes.share->logins.isEmpty());
    // Ties the button to its partner before the answer is given, since the answer simply follows
    // whatever platform was asked for.
    EXPECT_EQ(fakes.share->logins.last().platformName, c.platform);

    answerSocialLogin(kits::kShareResponseSuccess,
                      {QString(), QStringLiteral("阿桃"), QStringLiteral("p-") + c.oauthType,
                       QStringLiteral("https://img.example/a.png"), QStringLiteral("at")});
    // The request is answered asynchronously. Once the binding page is there the answer has been
    // handled, so the request can be read without another wait.
    ASSERT_TRUE(test::waitUntil([this] { return checkPage<JQXBindingPhoneViewController>() != nullptr; }));

    const auto request = lastRequest(QStringLiteral("user/oauthlogin"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, QStringLiteral("POST"));
    EXPECT_EQ(request->form.size(), 1) << "only \"sign\" travels in the clear";
    // The fields are readable only after unpacking "sign"; the form itself shows nothing else to
    // compare.
    const QJsonObject fields = signedFields(*request);
    EXPECT_EQ(fields.value(QStringLiteral("oauthType")).toString(), c.oauthType);
    EXPECT_EQ(fields.value(QStringLiteral("nickName")).toString(), QStringLiteral("阿桃"));
    EXPECT_EQ(fields.value(QStringLiteral("accountId")).toString(), QStringLiteral("p-") + c.oauthType);
    EXPECT_EQ(fields.value(QStringLiteral("pic")).toString(), QStringLiteral("https://img.example/a.png"));
    EXPECT_EQ(fields.value(QStringLiteral("parentId")).toString(), QStringLiteral("0"));
    EXPECT_EQ(fields.value(QStringLiteral("deviceId")).toString(), UUID::getUUID());
    EXPECT_EQ(fields.value(QStringLiteral("pushToken")).toString(), kPushDeviceId);
    // This is the code issued inside answerSocialLogin. The "at" passed above was overwritten
    // there and must not turn up here.
    EXPECT_EQ(fields.value(QStringLiteral("authCode")).toString(), m_lastCode);
    EXPECT_FALSE(fields.contains(QStringLiteral("nonce")));

    auto *binding = checkPage<JQXBindingPhoneViewController>();
    // Checked on its own, because two empty ids would also satisfy the comparison that follows.
    EXPECT_FALSE(binding->uid().isEmpty());
    EXPECT_EQ(binding->uid(), JQXPendingLogin::shared().answer().userId);
    expectNoSessionKeys();
}

// Taobao is not in this table: it logs in through the e-commerce kit with type 3 and has its own
// tests below.
INSTANTIATE_TEST_SUITE_P(Partners, SocialLoginTest,
                         ::testing::Values(SocialCase{"WeChat", QStringLiteral("weixinLoginButton"),
                                                      kits::kSharePlatformWechatSession, QStringLiteral("2")},
                                           SocialCase{"QQ", QStringLiteral("qqLoginButton"), kits::kSharePlatformQQ,
                                                      QStringLiteral("4")},
                                           SocialCase{"Weibo", QStringLiteral("weiboLoginButton"),
                                                      kits::kSharePlatformSina, QStringLiteral("5")}),
                         [](const auto &info) { return std::string(info.param.name); });

// Binding a phone completes the partner login: the session is the held answer with
// the bound number, and the gate closes with the binding page.
TEST_F(PartnerLoginTest, BindingAPhoneCompletesTheLoginAndClosesTheGate) {
    presentGate();
    ASSERT_TRUE(test::tap(partnerButton(QStringLiteral("weixinLoginButton"))));
    answerSocialLogin(kits::kShareResponseSuccess,
                      {QString(), QStringLiteral("阿桃"), QStringLiteral("wx-77"), QString(), {}});
    ASSERT_TRUE(test::waitUntil([this] { return checkPage<JQXBindingPhoneViewController>() != nullptr; }));
    settle();
    auto *binding = checkPage<JQXBindingPhoneViewController>();
    QWidget *root = binding->view();
    ASSERT_TRUE(test::typeText(test::find<ui::TextField>(root, QStringLiteral("phoneTextField")), kBoundMobile));
    ASSERT_TRUE(test::tap(test::find<ui::Button>(root, QStringLiteral("codeButton"))));
    // The code exists only once the server has handled the request, so it is polled for. Typing it
    // straight after the tap would type an empty text.
    ASSERT_TRUE(test::waitUntil([this] { return !server().lastSmsCode(kBoundMobile).isEmpty(); }));
    ASSERT_TRUE(test::typeText(test::find<ui::TextField>(root, QStringLiteral("codeTextField")),
                               server().lastSmsCode(kBoundMobile)));
    ASSERT_TRUE(
        test::typeText(test::find<ui::TextField>(root, QStringLiteral("passwordTextField")), test::kDemoPassword));
    ASSERT_TRUE(test::tap(test::find<ui::Button>(root, QStringLiteral("enterButton"))));

    // The account keeps the id the service knows it by, as its identity folder and
    // messaging login do, not the phone it bound.
    const QString accountId = partnerAccountId(QStringLiteral("wx-77"));
    ASSERT_FALSE(accountId.isEmpty());
    // If both were equal, the session check below could not tell whether the account id or the
    // phone number was stored.
    ASSERT_NE(accountId, kBoundMobile);
    expectSessionOf(accountId, kBoundMobile);
    // Time is moved on before the gate is looked for, as the session can be written before the
    // gate has closed.
    advance(4000);
    EXPECT_EQ(host->presentedViewController(), nullptr) << "the gate stayed after the binding";
}

TEST_F(PartnerLoginTest, CancelledPartnerLoginLeavesThePageAsItWas) {
    JQXStartLoginViewController *page = presentGate();
    ASSERT_TRUE(test::tap(partnerButton(QStringLiteral("qqLoginButton"))));
    answerSocialLogin(kits::kShareResponseCancel, {});
    // A later successful login is the first the service hears of.
    ASSERT_TRUE(test::tap(partnerButton(QStringLiteral("weiboLoginButton"))));
    answerSocialLogin(kits::kShareResponseSuccess,
                      {QString(), QStringLiteral("微友"), QStringLiteral("wb-1"), QString(), {}});
    ASSERT_TRUE(awaitRequest(QStringLiteral("user/oauthlogin")));
    const auto requests = server().requests();
    ASSERT_FALSE(requests.isEmpty());
    // Nothing can be awaited for a request that must not happen, so the second login marks the end
    // of the wait. Had the cancelled QQ login sent a request, it would come first and carry type 4
    // instead of Weibo's 5.
    EXPECT_EQ(signedFields(requests.first()).value(QStringLiteral("oauthType")).toString(), QStringLiteral("5"));
    EXPECT_EQ(presentedTop(), page);
}

// Taobao: with a session of the e-commerce kit the signed road starts at once; without
// one the kit's login page comes first and the plain road follows, naming the device
// and the push token as the signed road does.

TEST_F(PartnerLoginTest, TaobaoWithAKitSessionTakesTheSignedRoadAtOnce) {
    // The kit's session has to exist before the tap, because the tap decides which road is taken.
    taobao().loggedIn = true;
    taobao().user = taobaoUser();
    presentGate();
    ASSERT_TRUE(test::tap(partnerButton(QStringLiteral("taobaoLoginButton"))));
    // Read straight after the tap with no wait between, so it covers the decision itself.
    EXPECT_EQ(taobao().loginPagesShown, 0);
    ASSERT_TRUE(awaitRequest(QStringLiteral("user/oauthlogin")));
    const auto request = lastRequest(QStringLiteral("user/oauthlogin"));
    // The method tells the roads apart: the signed one posts, the plain one in the next test uses
    // GET.
    EXPECT_EQ(request->method, QStringLiteral("POST"));
    const QJsonObject fields = signedFields(*request);
    EXPECT_EQ(fields.value(QStringLiteral("oauthType")).toString(), QStringLiteral("3"));
    EXPECT_EQ(fields.value(QStringLiteral("nickName")).toString(), taobaoUser().nick);
    EXPECT_EQ(fields.value(QStringLiteral("accountId")).toString(), taobaoUser().userId);
    EXPECT_EQ(fields.value(QStringLiteral("pic")).toString(), taobaoUser().iconUrl);
    ASSERT_TRUE(test::waitUntil([this] { return checkPage<JQXBindingPhoneViewController>() != nullptr; }));
}

TEST_F(PartnerLoginTest, FreshTaobaoLoginSendsThePlainFieldsWithDeviceAndPushToken) {
    JQXStartLoginViewController *page = presentGate();
    ASSERT_TRUE(test::tap(partnerButton(QStringLiteral("taobaoLoginButton"))));
    // Fatal, because completeLogin below answers the login page that this tap has to open.
    ASSERT_EQ(taobao().loginPagesShown, 1);

    // The kit's own state and the result name the same user, so the page gets the same nick, id
    // and picture whichever of them it reads.
    taobao().loggedIn = true;
    taobao().user = taobaoUser();
    kits::ECLoginResult result;
    result.status = kits::ECLoginResult::Status::Success;
    result.user = taobaoUser();
    taobao().completeLogin(result);
    ASSERT_TRUE(test::waitUntil([this] { return checkPage<JQXBindingPhoneViewController>() != nullptr; }));

    const auto request = lastRequest(QStringLiteral("user/oauthlogin"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, QStringLiteral("GET"));
    // The values are the same as on the signed road, but they are read from the query, since
    // nothing is packed into "sign" here.
    EXPECT_EQ(valueOf(request->query, QStringLiteral("oauthType")), QStringLiteral("3"));
    EXPECT_EQ(valueOf(request->query, QStringLiteral("nickName")), taobaoUser().nick);
    EXPECT_EQ(valueOf(request->query, QStringLiteral("accountId")), taobaoUser().userId);
    EXPECT_EQ(valueOf(request->query, QStringLiteral("pic")), taobaoUser().iconUrl);
    EXPECT_EQ(valueOf(request->query, QStringLiteral("parentId")), QStringLiteral("0"));
    EXPECT_EQ(valueOf(request->query, QStringLiteral("deviceId")), UUID::getUUID());
    EXPECT_EQ(valueOf(request->query, QStringLiteral("pushToken")), kPushDeviceId);

    EXPECT_EQ(checkPage<JQXBindingPhoneViewController>()->uid(), JQXPendingLogin::shared().answer().userId);
    expectNoSessionKeys();
    // The open binding page does not take the gate's place: the page presented at the start is
    // still the one on top.
    EXPECT_EQ(presentedTop(), page);
}

TEST_F(PartnerLoginTest, FailedTaobaoLoginPageChangesNothing) {
    JQXStartLoginViewController *page = presentGate();
    ASSERT_TRUE(test::tap(partnerButton(QStringLiteral("taobaoLoginButton"))));
    kits::ECLoginResult result;
    result.status = kits::ECLoginResult::Status::Cancelled;
    taobao().completeLogin(result);
    // Gives queued work a chance to run first. Without it the checks below would pass even if a
    // request were about to be sent.
    test::processEvents();
    EXPECT_TRUE(server().requests().isEmpty());
    EXPECT_EQ(page->presentedViewController(), nullptr);
    EXPECT_TRUE(test::currentTipText().isEmpty());
}

// A partner account with a bound phone: from a trusted device the login finishes at
// once, with the mobile as account id and messaging login; from another device the
// check comes first and nothing is stored until it passes.
struct BoundCase {
    const char *name;
    // When true, the account is bound with UUID::getUUID(), the same id the login sends as
    // deviceId, so the server knows the device. When false, it is bound with another id and the
    // login looks like one from a new device.
    bool bindFromThisDevice;
};

class BoundPartnerTest : public PartnerLoginTest, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(BoundPartnerTest, FinishesOrAsksForTheDeviceCheck) {
    const BoundCase &c = GetParam();
    // Type "2" is the one the WeChat button sends, and the id matches the account answered below,
    // so the login finds this bound account instead of making a new one.
    bindPartnerAccount(QStringLiteral("2"), QStringLiteral("wx-bound"), kBoundMobile,
                       c.bindFromThisDevice ? UUID::getUUID() : QStringLiteral("OTHER-DEVICE"));
    JQXStartLoginViewController *page = presentGate();
    ASSERT_TRUE(test::tap(partnerButton(QStringLiteral("weixinLoginButton"))));
    answerSocialLogin(kits::kShareResponseSuccess,
                      {QString(), QStringLiteral("桃友"), QStringLiteral("wx-bound"), QString(), {}});

    const QString accountId = partnerAccountId(QStringLiteral("wx-bound"));
    ASSERT_NE(accountId, kBoundMobile);
    if (c.bindFromThisDevice) {
        expectSessionOf(accountId, kBoundMobile);
        // "1" marks an account with a phone; a partner account that still needs one is answered
        // with "0".
        EXPECT_EQ(store().readBind(), QStringLiteral("1"));
        EXPECT_FALSE(store().readUid().isEmpty());
        // Only the success text is ruled out; some other tip may be showing.
        EXPECT_NE(test::currentTipText(), QStringLiteral("登录成功"));
        settle();
        EXPECT_EQ(host->presentedViewController(), nullptr);
    } else {
        ASSERT_TRUE(test::waitUntil([this] { return checkPage<JQXReqMsgViewController>() != nullptr; }));
        EXPECT_EQ(checkPage<JQXReqMsgViewController>()->mobile(), kBoundMobile);
        // The answer has arrived by now, since the check page shows its mobile, yet it lives only
        // in JQXPendingLogin.
        expectNoSessionKeys();
        EXPECT_EQ(JQXPendingLogin::shared().answer().accountId, accountId);
        settle();
        EXPECT_EQ(presentedTop(), page);
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, BoundPartnerTest,
                         ::testing::Values(BoundCase{"TrustedDevice", true}, BoundCase{"NewDevice", false}),
                         [](const auto &info) { return std::string(info.param.name); });

// Either road failing in transport says so, and the gate stays as it was.
struct RoadFailureCase {
    const char *name;
    bool freshTaobao; // the plain road; else the signed one
};

class PartnerFailureTest : public PartnerLoginTest, public ::testing::WithParamInterface<RoadFailureCase> {};

TEST_P(PartnerFailureTest, TransportFailureShowsTheNetworkTip) {
    // Both roads call this path, so a single fault covers both rows. It is given with its leading
    // "main/", while lastRequest is asked without it.
    server().setFault(QStringLiteral("main/user/oauthlogin"), server::Fault{server::FaultKind::Html500});
    JQXStartLoginViewController *page = presentGate();
    ASSERT_TRUE(test::tap(partnerButton(QStringLiteral("taobaoLoginButton"))));
    // The tap above found no kit session and opened the kit's login page, so completing that page
    // successfully leads onto the plain road.
    if (GetParam().freshTaobao) {
        kits::ECLoginResult result;
        result.status = kits::ECLoginResult::Status::Success;
        result.user = taobaoUser();
        taobao().completeLogin(result);
    } else {
        // The signed road needs a kit session at the moment of the tap, but the first tap had
        // none. That attempt is ended first, while the kit is still logged out; only then is the
        // session set and the button tapped again.
        ASSERT_EQ(taobao().loginPagesShown, 1);
        taobao().completeLogin({});
        taobao().loggedIn = true;
        taobao().user = taobaoUser();
        ASSERT_TRUE(test::tap(partnerButton(QStringLiteral("taobaoLoginButton"))));
    }
    // The tip is the sign that the failure has been handled, so the page and the store are looked
    // at only after it.
    ASSERT_TRUE(test::waitUntil([] { return !test::currentTipText().isEmpty(); }));
    EXPECT_EQ(test::currentTipText(), kNetworkTip);
    EXPECT_EQ(page->presentedViewController(), nullptr);
    expectNoSessionKeys();
}

INSTANTIATE_TEST_SUITE_P(Roads, PartnerFailureTest,
                         ::testing::Values(RoadFailureCase{"PlainRoad", true}, RoadFailureCase{"SignedRoad", false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
