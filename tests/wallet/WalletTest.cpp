/*
 * Gives the wallet tests a window holding the account page, a session written straight into
 * storage, and ways to drive and observe both sides. SetUp builds the page without a session, so a
 * test calls logIn() before anything that needs one; the token kept there is also used by the
 * helpers that talk to the service directly. Page actions are followed by settle() for transitions
 * and waitIdle() for requests. What was sent is then read back from the service's own record
 * through requestsTo() and fieldOf().
 */
#include "WalletTest.h"

#include "Recorder.h"

#include "core/net/Httphelper.h"
#include "core/net/JsonMap.h"
#include "core/net/NetworkCall.h"
#include "core/session/JQXLoginModel.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "me/JQXMyAccountViewController.h"
#include "me/JQXMyAccountViewModel.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

#include <QDir>
#include <QImage>

namespace wallet_test {

// Searches the query before the form, so one call serves both GET and POST. The first match wins.
// An absent field gives a null string, which compares equal to an empty one.
QString fieldOf(const server::RecordedRequest &request, const QString &name) {
    for (const auto *pairs : {&request.query, &request.form}) {
        for (const auto &[key, value] : *pairs)
            if (key == name)
                return value;
    }
    return QString();
}

void WalletTest::SetUp() {
    ServerTest::SetUp();
    // The fakes go in before any page is created, so no page can get hold of the real kits.
    fakes = kits::Kits::instance().useFakes();
    window = std::make_unique<ui::Window>();
    auto *page = new JQXMyAccountViewController;
    page->setViewModel(new JQXMyAccountViewModel);
    auto *nav = new ui::NavigationController(page);
    nav->setNavigationBarHidden(true);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    me = page;
    test::processEvents();
}

void WalletTest::TearDown() {
    // The window goes first and takes its pages with it. The events this leaves behind are
    // processed while the fakes and the service still exist, and only then are those taken down.
    window.reset();
    test::processEvents();
    kits::Kits::instance().reset();
    ServerTest::TearDown();
}

// An ASSERT that fails here ends this function but not the test that called it. The phone number
// is stored too, since the sell page shows it masked.
void WalletTest::logIn(const Account &account) {
    m_token = server().issueTokenForTesting(account.mobile);
    ASSERT_FALSE(m_token.isEmpty());
    JQXUserInfoManagerShared::writeEncrypted(session_key::kAccessToken, m_token);
    JQXUserInfoManagerShared::writeEncrypted(session_key::kAccountId, account.accountId);
    JQXUserInfoManagerShared::sharedInstance().loginSaveAmount(account.mobile);
}

void WalletTest::settle() {
    // The extra 50 ms carry the clock safely past the end of the transition.
    advance(ui::ViewController::kTransitionMs + 50);
}

void WalletTest::letTipGo() {
    advance(3000);
}

// With two answers held back, two requests in flight count as idle. It is also true at once when
// nothing has been sent yet, so call it after the action that sends.
bool WalletTest::waitIdle() {
    // Answers the service holds back on purpose are not waited for.
    return test::waitUntil([this] { return net::requestsInFlight() <= server().heldAnswerCount(); });
}

bool WalletTest::waitForTip(const QString &text) {
    return test::waitUntil([&] { return test::currentTipText() == text; });
}

bool WalletTest::waitForAlert(const QString &message) {
    return test::waitUntil([&] {
        const auto alert = test::currentAlert();
        return alert && alert->message == message;
    });
}

ui::NavigationController *WalletTest::navigation() const {
    return me ? me->navigationController() : nullptr;
}

ui::ViewController *WalletTest::topPage() const {
    ui::NavigationController *nav = navigation();
    return nav ? nav->topViewController() : nullptr;
}

// Plays out the transition but does not wait for the opened page's requests; callers add
// waitIdle().
bool WalletTest::tapMeRow(int row) {
    if (!me)
        return false;
    ui::TableView *table = me->tableView();
    ui::TableViewCell *cell = table ? table->cellForRow(ui::IndexPath(0, row)) : nullptr;
    if (!cell || !test::tap(cell))
        return false;
    settle();
    return true;
}

// Needs the account page from SetUp to be alive, since navigation() is used without a null check.
void WalletTest::push(ui::ViewController *page) {
    navigation()->pushViewController(page, true);
    settle();
    page->view();
}

QList<server::RecordedRequest> WalletTest::requestsTo(const QString &route) const {
    QList<server::RecordedRequest> out;
    // The cast is there to call server() from a const method; the record is merely read.
    for (const auto &request : const_cast<WalletTest *>(this)->server().requests())
        if (request.route() == route)
            out << request;
    return out;
}

bool WalletTest::waitForRequests(const QString &route, int count) {
    return test::waitUntil([&] { return requestsTo(route).size() >= count; });
}

// Blocks until the answer is in. The token of logIn() replaces any token in params. With no answer
// the expectation fails and an empty object is returned, so lookups in it find nothing.
QJsonObject WalletTest::mainGet(const QString &path, QVariantMap params) {
    params.insert(QStringLiteral("token"), m_token);
    test::Recorder<QJsonValue> answer(Httphelper::AFGET(mainHost() + path, params));
    EXPECT_TRUE(test::waitUntil([&] { return answer.finished(); }));
    return answer.values.empty() ? QJsonObject() : answer.last().toObject();
}

// Sells without a page in the order the service needs: the sign, then a code requested with that
// sign, then the sale with the code. The token belongs to the account passed to logIn(), so mobile
// should be that account's number.
void WalletTest::sellPeaches(const QString &mobile, int count) {
    const QJsonObject sign = mainGet(QStringLiteral("public/getsigncode"),
                                     {{QStringLiteral("mobile"), mobile}, {QStringLiteral("type"), 3}});
    mainGet(QStringLiteral("public/getcode"), {{QStringLiteral("mobile"), mobile},
                                               {QStringLiteral("sign"), json::text(sign, u"resultCode.sign")},
                                               {QStringLiteral("type"), 3}});
    test::Recorder<QJsonValue> sale(Httphelper::AFPOST(mainHost() + QStringLiteral("trade/peach/sell"),
                                                       {{QStringLiteral("token"), m_token},
                                                        {QStringLiteral("peachNum"), count},
                                                        {QStringLiteral("code"), server().lastSmsCode(mobile)}}));
    ASSERT_TRUE(test::waitUntil([&] { return sale.finished(); }));
    ASSERT_TRUE(json::isSuccess(sale.last())) << json::text(sale.last(), u"message").toStdString();
}

// The confirming alert must already be showing. Exactly one application may have been sent in the
// whole test, so this works once per test.
void WalletTest::confirmWithdrawal(const QString &typed) {
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("确定")));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(test::currentTipText(), QStringLiteral("提现申请已提交，审核周期七个工作日"));
    const auto apply = requestsTo(QStringLiteral("main/trade/withdraw/apply"));
    ASSERT_EQ(apply.size(), 1);
    EXPECT_EQ(fieldOf(apply.first(), QStringLiteral("money")), typed);
}

QString WalletTest::pictureFile(const QString &name, const QColor &color, const QSize &size) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(color);
    const QString path = QDir(dataRoot()).filePath(name);
    EXPECT_TRUE(picture.save(path, "PNG"));
    return path;
}

ui::Button *WalletTest::button(ui::ViewController *page, const QString &name) const {
    return page ? test::find<ui::Button>(page->view(), name) : nullptr;
}

ui::TextField *WalletTest::field(ui::ViewController *page, const QString &name) const {
    return page ? test::find<ui::TextField>(page->view(), name) : nullptr;
}

} // namespace wallet_test
