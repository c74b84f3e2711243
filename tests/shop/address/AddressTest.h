#pragma once

#include "PopTestSupport.h"
#include "ServerTest.h"
#include "UiTest.h"

#include "app/JQXTableBarController.h"
#include "kits/Kits.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"
#include "server/Request.h"
#include "shop/address/JQXAddAddressViewController.h"
#include "shop/address/JQXMyAddressCell.h"
#include "shop/address/JQXMyAddressViewController.h"

#include <QHttpServer>
#include <QJsonObject>
#include <QPointer>

#include <memory>
#include <optional>

namespace address_test {

inline const QString kDemoPhone = QStringLiteral("13800138000");
inline const QString kDemoPassword = QStringLiteral("taozi2026");
inline const QString kNetworkTip = QStringLiteral("请检查您的网络,稍后再试");

// The value of a query or form field, or a null text when absent.
QString fieldOf(const server::RecordedRequest &request, const QString &name);

// The program's tab bar in a window against the stand-in service and fake vendor kits,
// with what the address pages' tests do on it: log in, open the "关于我" address row,
// pick in the pop-ups, read the list.
class AddressTest : public test::ServerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Lets a push, pop, presentation or dismissal finish.
    void settle() { advance(ui::ViewController::kTransitionMs); }
    // Lets the tip on screen run its time.
    void tipGone() { advance(2000 + ui::Toast::kFadeMs + ui::Animation::kFrameMs); }
    // Lets a hidden activity overlay finish fading; it takes the touches meanwhile.
    void hudGone() { advance(ui::ProgressHUD::kFadeMs + ui::Animation::kFrameMs); }
    // Waits until no request is under way and its answer has been handled.
    bool awaitAnswers();
    std::function<void(qint64)> advancer() {
        return [this](qint64 ms) { advance(ms); };
    }

    // A session of the seeded account as a login leaves it.
    void logInAs(const QString &phone = kDemoPhone);
    // A login through the gate the address row presents without a session.
    void logInThroughGate(const QString &phone = kDemoPhone, const QString &password = kDemoPassword);

    JQXTableBarController *tabs() const { return m_tabs; }
    // The "关于我" tab's navigation stack.
    ui::NavigationController *mineNav() const;
    // From the tab bar: "关于我", then its address row; answers the list once loaded.
    JQXMyAddressViewController *openAddressList();
    // The list in choose kind pushed on the "关于我" stack, as an order page would.
    JQXMyAddressViewController *openChooseList(JQXMyAddressViewController::Block block);
    template <typename Page> Page *topPage() const {
        return qobject_cast<Page *>(mineNav() ? mineNav()->topViewController() : nullptr);
    }

    // The rows' consignee lines, top to bottom.
    QStringList rowTexts(JQXMyAddressViewController *page);
    JQXMyAddressCell *cellAt(JQXMyAddressViewController *page, int row);
    bool tapRow(JQXMyAddressViewController *page, int row);
    bool tapBarRight(ui::ViewController *page);
    bool tapBarLeft(ui::ViewController *page);

    // Opens the select field's pop-up (after its list arrived) and answers it.
    JQXAreaChoosePopView *openSelect(JQXAddAddressViewController *page, JQXAddAddressViewController::Tag tag);
    // Turns the open pop-up to the entry of that name and confirms.
    bool pick(const QString &name);
    // Scrolls the form so the widget shows, then taps it.
    bool tapInForm(JQXAddAddressViewController *page, QWidget *widget);
    // Clears the field and types the text key by key.
    void fill(ui::TextField *field, const QString &text);
    // Fills the whole form: texts typed, choices made in the five pop-ups.
    void fillForm(JQXAddAddressViewController *page, const QString &name, const QString &phone, const QString &province,
                  const QString &city, const QString &area, const QString &kind, const QString &detail,
                  const QString &time);

    // What reached the service on that route ("main/address/add"), oldest first.
    QList<server::RecordedRequest> requestsTo(const QString &route) const;
    // The user's addresses as the service keeps them.
    QList<QJsonObject> storedAddresses(const QString &token);
    QString token() const { return m_token; }

    // Answers the main host's calls from a small server of the test's own: each path
    // ("address/del") gives its body; every other path is a 404.
    void answerMainWith(const QHash<QString, QByteArray> &bodies);

    kits::FakeKits fakes;
    std::unique_ptr<ui::Window> window;

private:
    QPointer<JQXTableBarController> m_tabs;
    QString m_token;
    std::unique_ptr<QHttpServer> m_canned;
    QHash<QString, QByteArray> m_cannedBodies;
};

} // namespace address_test
