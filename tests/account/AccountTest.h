#pragma once

#include "ServerTest.h"
#include "UiTest.h"

#include "account/JQXPendingLogin.h"
#include "core/session/JQXLoginModel.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "kits/Kits.h"
#include "platform/ui/Window.h"
#include "server/Request.h"

#include <QPointer>

#include <memory>

namespace ui {
class Button;
class NavigationController;
class TextField;
class ViewController;
} // namespace ui

namespace account_test {

// The seeded account whose phone, account id and password the service knows.
inline const QString kDemoPhone = QStringLiteral("13800138000");
inline const QString kDemoAccountId = QStringLiteral("yunduo10001");
inline const QString kDemoPassword = QStringLiteral("taozi2026");
// A number no account uses yet.
inline const QString kNewPhone = QStringLiteral("13600136000");

// The value of a form or query field, or a null text.
QString valueOf(const server::NameValues &pairs, const QString &name);
// The field as the request carried it, query or form.
QString fieldOf(const server::RecordedRequest &request, const QString &name);

// A stand-in service, fake vendor kits, a window whose root stands for the running
// shell, and a stand-in login gate presented over it in its own navigation controller.
class AccountTest : public test::ServerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Lets a push, pop, presentation or dismissal finish.
    void settle();
    // Presents the gate over the shell (again) and answers its page.
    ui::ViewController *presentGate();
    bool gateIsShowing() const;
    // Pushes the page onto the gate's navigation stack and loads it.
    template <typename Page> Page *pushOnGate(Page *page) {
        pushOnGateImpl(page);
        return page;
    }
    // The top page of what the gate presents, if it is of that kind.
    template <typename Page> Page *checkPage() const { return qobject_cast<Page *>(checkPageImpl()); }

    // What reached the service on that route ("main/user/login"), oldest first.
    QList<server::RecordedRequest> requestsTo(const QString &route) const;
    bool waitForRequests(const QString &route, int count);
    bool waitForTip(const QString &text);
    // Lets the tip on screen run its time.
    void letTipGo();
    // The code the service sent to the number, once it has sent one.
    QString waitForSmsCode(const QString &mobile);

    // The signed password login of the login page, through the account service.
    JQXLoginModel passwordLogin(const QString &account, const QString &password);
    // A first login with a partner account, through the account service.
    JQXLoginModel partnerLogin(const QString &partnerId);

    // The messaging kit's sign-ins (login ids) and sign-outs so far.
    QStringList messagingSignIns() const;
    int messagingSignOuts() const;

    ui::TextField *field(ui::ViewController *page, const QString &name) const;
    ui::Button *button(ui::ViewController *page, const QString &name) const;

    static JQXUserInfoManagerShared &store() { return JQXUserInfoManagerShared::sharedInstance(); }

    kits::FakeKits fakes;
    std::unique_ptr<ui::Window> window;
    QPointer<ui::ViewController> shell;
    QPointer<ui::ViewController> gate;

private:
    void pushOnGateImpl(ui::ViewController *page);
    ui::ViewController *checkPageImpl() const;
};

// Names a table row after its "name" in test output.
#define ACCOUNT_ROW_NAME(Row)                                                                                          \
    friend void PrintTo(const Row &row, std::ostream *os) {                                                            \
        *os << row.name;                                                                                               \
    }

} // namespace account_test
