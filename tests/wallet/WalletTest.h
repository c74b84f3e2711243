#pragma once

#include "ServerTest.h"
#include "UiTest.h"

#include "kits/Kits.h"
#include "me/JQXMyAccountViewController.h"
#include "platform/ui/Window.h"
#include "server/Request.h"

#include <QColor>
#include <QJsonObject>
#include <QPointer>
#include <QSize>

#include <memory>

namespace ui {
class Button;
class NavigationController;
class TableView;
class TextField;
class ViewController;
} // namespace ui

namespace wallet_test {

// Seeded accounts of the wallet's sample data.
struct Account {
    QString mobile;
    QString accountId;
};
// Every grade of peach, a bound payout channel, identity passed, money to withdraw.
inline const Account kRich{QStringLiteral("13800138000"), QStringLiteral("yunduo10001")};
// Money to withdraw, but no payout channel bound yet.
inline const Account kUnbound{QStringLiteral("13900139000"), QStringLiteral("yunduo10002")};
// Bound and checked, with 1.99 and ordinary peaches to sell.
inline const Account kPoor{QStringLiteral("13700137000"), QStringLiteral("yunduo10003")};
// Bound, 35.00, but no identity card handed in yet.
inline const Account kUnchecked{QStringLiteral("15800158000"), QStringLiteral("yunduo10007")};

inline const QString kNetworkTip = QStringLiteral("请检查您的网络,稍后再试");

// The value of a query or form field as the request carried it, or a null text.
QString fieldOf(const server::RecordedRequest &request, const QString &name);

// The "关于我" page at the root of a navigation stack with its bar hidden, as the tab
// has it, in a window of its own, against the stand-in service and fake vendor kits.
class WalletTest : public test::ServerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A session for the seeded account, as a login would leave it.
    void logIn(const Account &account);
    QString token() const { return m_token; }

    // Lets a push, pop, presentation or dismissal finish.
    void settle();
    // Lets the tip on screen run its time.
    void letTipGo();
    // Waits until every request sent has been answered and handled (but those the
    // service holds back).
    bool waitIdle();
    bool waitForTip(const QString &text);
    bool waitForAlert(const QString &message);

    ui::NavigationController *navigation() const;
    ui::ViewController *topPage() const;
    template <typename Page> Page *top() const { return qobject_cast<Page *>(topPage()); }
    // Taps a row of the wallet section of "关于我" and lets the push finish.
    bool tapMeRow(int row);
    // Pushes a page made by the test and lets it load.
    void push(ui::ViewController *page);

    // What reached the service on that route ("main/user/money"), oldest first.
    QList<server::RecordedRequest> requestsTo(const QString &route) const;
    bool waitForRequests(const QString &route, int count);

    // One call to the service outside the pages (GET on the main host with the
    // session's token), for reading what the service holds.
    QJsonObject mainGet(const QString &path, QVariantMap params = {});
    // Sells ordinary peaches of the logged-in account through the service's own calls.
    void sellPeaches(const QString &mobile, int count);

    // "确定" on the withdrawal page's "确认提现？": the one withdrawal sent with the amount
    // as typed, and the service's word on it as the tip.
    void confirmWithdrawal(const QString &typed);
    // A picture file of one colour in the test's data folder, as the camera would
    // hand one over.
    QString pictureFile(const QString &name, const QColor &color, const QSize &size = QSize(400, 252));

    ui::Button *button(ui::ViewController *page, const QString &name) const;
    ui::TextField *field(ui::ViewController *page, const QString &name) const;

    kits::FakeKits fakes;
    std::unique_ptr<ui::Window> window;
    QPointer<JQXMyAccountViewController> me;

private:
    QString m_token;
};

// Names a table row after its "name" in test output.
#define WALLET_ROW_NAME(Row)                                                                                           \
    friend void PrintTo(const Row &row, std::ostream *os) {                                                            \
        *os << row.name;                                                                                               \
    }

} // namespace wallet_test
