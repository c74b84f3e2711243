// A login that still asks for a check: what the account service keeps, and what is
// left when the user backs out of the check.
#include "AccountTest.h"

#include "account/JQXBindingPhoneViewController.h"
#include "account/JQXReqMsgViewController.h"
#include "core/session/UUID.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"

using namespace account_test;

namespace {

// The login roads into the account service and what each leaves behind.
struct LoginRoad {
    const char *name;
    // The rows are built before any test object exists, so the running test is passed in. The rows
    // cast it to LoginRoadTest, which holds because only LoginRoadTest runs this table.
    std::function<JQXLoginModel(AccountTest &)> login;
    int code; // 0: anything but 10000
    // Whether a session is in the store afterwards. No row has both this and held set: a login is
    // finished, waiting or refused, and a refused one has neither.
    bool stored;
    bool held;
    ACCOUNT_ROW_NAME(LoginRoad)
};

class LoginRoadTest : public AccountTest, public ::testing::WithParamInterface<LoginRoad> {
public:
    // Trust is given to the id this device logs in with, and before the login, as the server
    // decides during it. The wrong-password row is trusted too, so only the password can be the
    // cause of its refusal.
    JQXLoginModel password(const QString &secret, bool trusted) {
        if (trusted)
            server().trustDeviceForTesting(kDemoPhone, UUID::getUUID());
        return passwordLogin(kDemoPhone, secret);
    }
    JQXLoginModel partner() { return partnerLogin(QStringLiteral("qq-road")); }
};

TEST_P(LoginRoadTest, StoresOnlyAFinishedLogin) {
    const LoginRoad &c = GetParam();
    const JQXLoginModel answer = c.login(*this);
    if (c.code) {
        EXPECT_EQ(answer.code, c.code);
    } else {
        EXPECT_NE(answer.code, 10000);
    }
    EXPECT_EQ(store().checkUserIsLogin(), c.stored);
    // Compared with the opposite of stored: a finished login must leave an account id, and the
    // others must leave none.
    EXPECT_EQ(store().readAccountId().isEmpty(), !c.stored);
    EXPECT_EQ(JQXPendingLogin::shared().isHolding(), c.held);
    if (c.held) {
        EXPECT_EQ(JQXPendingLogin::shared().answer().userId, answer.userId);
    }
    if (c.stored) {
        // The one row that stores a session logs in with the demo phone, so the number can be
        // named here.
        EXPECT_EQ(store().readAmount(), kDemoPhone);
    }
}

// Code 10000 alone does not mean a session: the new device and the partner without a phone both
// get it and are still only held.
INSTANTIATE_TEST_SUITE_P(
    Roads, LoginRoadTest,
    ::testing::Values(
        LoginRoad{"TrustedDevice",
                  [](AccountTest &t) { return static_cast<LoginRoadTest &>(t).password(kDemoPassword, true); }, 10000,
                  true, false},
        LoginRoad{"NewDevice",
                  [](AccountTest &t) { return static_cast<LoginRoadTest &>(t).password(kDemoPassword, false); }, 10000,
                  false, true},
        LoginRoad{
            "WrongPassword",
            [](AccountTest &t) { return static_cast<LoginRoadTest &>(t).password(QStringLiteral("taozi2025"), true); },
            0, false, false},
        LoginRoad{"PartnerWithoutPhone", [](AccountTest &t) { return static_cast<LoginRoadTest &>(t).partner(); },
                  10000, false, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(AccountTest, PlainPartnerLoginNamesTheDeviceAndThePushToken) {
    partnerLogin(QStringLiteral("tb-device"));
    const auto requests = requestsTo(QStringLiteral("main/user/oauthlogin"));
    // Fatal, since the checks below read the first request; a second one would mean the login was
    // sent twice.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().method, QStringLiteral("GET"));
    EXPECT_EQ(fieldOf(requests.first(), QStringLiteral("deviceId")), UUID::getUUID());
    EXPECT_EQ(fieldOf(requests.first(), QStringLiteral("pushToken")), QStringLiteral("push-device-7"));
}

// Backing out of either check leaves no session and keeps the gate open.
struct BackOut {
    const char *name;
    // True takes a partner login without a phone, which leads to the binding page; false takes a
    // password login from a device not yet trusted, which leads to the device check.
    bool binding;
    ACCOUNT_ROW_NAME(BackOut)
};

class CheckBackOutTest : public AccountTest, public ::testing::WithParamInterface<BackOut> {};

TEST_P(CheckBackOutTest, LeavesNoSessionBehind) {
    const BackOut &c = GetParam();
    // Saved beforehand so the test can show that backing out clears the login but keeps the
    // remembered number.
    store().loginSaveAmount(kDemoPhone);
    const JQXLoginModel answer =
        c.binding ? partnerLogin(QStringLiteral("wb-backout")) : passwordLogin(kDemoPhone, kDemoPassword);
    ASSERT_EQ(answer.code, 10000);
    ASSERT_TRUE(JQXPendingLogin::shared().presentCheck(gate, kDemoPhone));
    settle();
    // The two page types have no common pointer type for the conditional, so one side is cast to
    // the base class.
    ui::ViewController *page = c.binding ? static_cast<ui::ViewController *>(checkPage<JQXBindingPhoneViewController>())
                                         : checkPage<JQXReqMsgViewController>();
    ASSERT_NE(page, nullptr);
    // Counted beforehand, as earlier steps may already have signed out; only the increase belongs
    // to the back-out.
    const int signOutsBefore = messagingSignOuts();

    // The button is searched for from the navigation controller's view, which surrounds the page,
    // and not in the page's own view.
    ASSERT_TRUE(
        test::tap(test::find<ui::Button>(page->navigationController()->view(), QStringLiteral("returnButton"))));
    settle();

    EXPECT_EQ(gate->presentedViewController(), nullptr);
    EXPECT_TRUE(gateIsShowing());
    EXPECT_FALSE(store().checkUserIsLogin());
    EXPECT_TRUE(store().readUid().isEmpty());
    EXPECT_EQ(store().readAmount(), kDemoPhone);
    EXPECT_FALSE(JQXPendingLogin::shared().isHolding());
    EXPECT_GT(messagingSignOuts(), signOutsBefore);
}

INSTANTIATE_TEST_SUITE_P(Checks, CheckBackOutTest,
                         ::testing::Values(BackOut{"PhoneBinding", true}, BackOut{"NewDevice", false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
