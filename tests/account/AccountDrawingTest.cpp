// What the login gate and the pages it leads to draw, for the demo account, a new
// account and long values (each remembered on the gate as a logout leaves it): the
// registration, the forgotten password, the new device's SMS check and its code page,
// and a partner account's phone binding.
#include "../app/PageDrawing.h"

#include "Recorder.h"
#include "UiTest.h"
#include "account/JQXLoginService.h"
#include "account/JQXPendingLogin.h"
#include "account/JQXReqMsgViewController.h"
#include "account/JQXStartLoginViewController.h"
#include "account/JQXWriMsgViewController.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/pages/LoginGate.h"
#include "platform/ui/TextField.h"
#include "server/Database.h"
#include "server/StandInServer.h"

using namespace drawing_test;

namespace {

class AccountDrawingTest : public PageDrawingTest {
protected:
    void TearDown() override {
        JQXPendingLogin::shared().discard();
        PageDrawingTest::TearDown();
    }
};

TEST_P(AccountDrawingTest, DrawsWithoutFaults) {
    expectDrawnWell();
}

// The gate as a logout leaves it: the account remembered, the session gone.
bool gate(PageDrawingTest &t) {
    JQXUserInfoManagerShared::sharedInstance().removeAllLoginData();
    presentLoginGate(t.tabs(), 1);
    t.settle();
    return t.answered() && t.tabs()->presentedViewController();
}

// The gate's link of that name, followed.
bool fromGate(PageDrawingTest &t, const char *link) {
    return gate(t) &&
           t.tapThrough(test::findWidget(t.tabs()->presentedViewController()->view(), QString::fromLatin1(link)));
}

JQXStartLoginViewController *gatePage(PageDrawingTest &t) {
    auto *nav = qobject_cast<ui::NavigationController *>(t.tabs()->presentedViewController());
    return nav ? qobject_cast<JQXStartLoginViewController *>(nav->topViewController()) : nullptr;
}

// A login on the gate from a device the service no longer trusts: its SMS check.
bool deviceCheck(PageDrawingTest &t) {
    const bool fresh = t.GetParam().account == DrawnAccount::New;
    const QString mobile = fresh ? test::kNewMobile : test::kDemoMobile;
    server::Database &db = t.server().databaseForTesting();
    if (db.exec(QStringLiteral("DELETE FROM trusted_devices WHERE user_id = (SELECT id FROM users WHERE mobile = ?)"),
                {mobile}) < 0 ||
        !gate(t))
        return false;
    JQXStartLoginViewController *page = gatePage(t);
    if (!page)
        return false;
    page->amountField()->setText(mobile);
    page->psdField()->setText(fresh ? test::kNewPassword : test::kDemoPassword);
    if (!t.tapThrough(page->loginButton()))
        return false;
    return qobject_cast<JQXReqMsgViewController *>(t.shownPage());
}

// The check's "确定", confirmed: the code page, the code sent.
bool deviceCode(PageDrawingTest &t) {
    if (!deviceCheck(t) || !t.tapThrough(test::findWidget(t.shownPage()->view(), QStringLiteral("sureButton"))) ||
        !test::pressAlertButton(QStringLiteral("确定")))
        return false;
    t.settle();
    return t.answered() && qobject_cast<JQXWriMsgViewController *>(t.shownPage());
}

// A partner account's first login, held for its phone binding over the gate.
bool phoneBinding(PageDrawingTest &t) {
    if (!gate(t))
        return false;
    const QString partnerId = QStringLiteral("wx-drawn");
    JQXLoginService service;
    test::Recorder<JQXLoginModel> login(service.serviceRequestThirdLogin(
        {{QStringLiteral("oauthType"), QStringLiteral("2")},
         {QStringLiteral("accountId"), partnerId},
         {QStringLiteral("nickName"), QStringLiteral("桃友")},
         {QStringLiteral("authCode"), t.server().partnerCodeForTesting(QStringLiteral("wxsession"), partnerId)}}));
    if (!test::waitUntil([&] { return login.finished(); }) || login.values.empty())
        return false;
    JQXPendingLogin::shared().hold(login.last());
    if (!JQXPendingLogin::shared().presentCheck(gatePage(t), QString()))
        return false;
    t.settle();
    return t.answered();
}

INSTANTIATE_TEST_SUITE_P(Pages, AccountDrawingTest,
                         ::testing::ValuesIn(forEveryAccount({
                             {"Login", gate},
                             {"Register", [](PageDrawingTest &t) { return fromGate(t, "registerButton"); }},
                             {"ForgotPassword", [](PageDrawingTest &t) { return fromGate(t, "forgotPasswordButton"); }},
                             {"DeviceCheck", deviceCheck},
                             {"DeviceCode", deviceCode},
                             {"PhoneBinding", phoneBinding},
                         })),
                         rowName);

} // namespace
