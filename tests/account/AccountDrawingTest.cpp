// What the login gate and the pages it leads to draw, for the demo account, a new
// account and long values (each remembered on the gate as a logout leaves it).
#include "../app/PageDrawing.h"

#include "UiTest.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/pages/LoginGate.h"

using namespace drawing_test;

namespace {

class AccountDrawingTest : public PageDrawingTest {};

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

INSTANTIATE_TEST_SUITE_P(Pages, AccountDrawingTest,
                         ::testing::ValuesIn(forEveryAccount({
                             {"Login", gate},
                             {"Register", [](PageDrawingTest &t) { return fromGate(t, "registerButton"); }},
                             {"ForgotPassword", [](PageDrawingTest &t) { return fromGate(t, "forgotPasswordButton"); }},
                         })),
                         rowName);

} // namespace
