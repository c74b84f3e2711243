/*
 * Drives the address pages through taps, typing and wheels, and reads back what they show and
 * send. SetUp puts a tab bar in a window on top of the service started by ServerTest; a case then
 * logs in, which fills m_token, and opens a list. The form helpers scroll to a field, open its
 * pop-up and pick by name, waiting for requests to finish in between. The reading helpers turn
 * rows, recorded requests and stored addresses into plain values to compare. A case can also swap
 * the main host for canned answers.
 */
#include "AddressTest.h"

#include "Recorder.h"
#include "account/JQXStartLoginViewController.h"
#include "core/net/NetworkCall.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/session/UUID.h"
#include "core/ui/pages/NavigatonBarView.h"
#include "me/JQXMyAccountViewController.h"
#include "messaging/SPKitFacade.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TabBar.h"
#include "server/Database.h"
#include "server/ServerState.h"
#include "shop/address/JQXMyAddressViewModel.h"
#include "shop/data/JQXOrderCenterService.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponse>

namespace address_test {

// Looks through the query before the form body and returns the first match, so callers need not
// know how a route sends its fields. A name found in neither gives a null string.
QString fieldOf(const server::RecordedRequest &request, const QString &name) {
    for (const auto *pairs : {&request.query, &request.form})
        for (const auto &pair : *pairs)
            if (pair.first == name)
                return pair.second;
    return QString();
}

void AddressTest::SetUp() {
    ServerTest::SetUp();
    // The fakes go in before the tab bar is built, so that pages created along with it already
    // find them.
    fakes = kits::Kits::instance().useFakes();
    SPKitFacade::sharedInstance().callThisInDidFinishLaunching();
    window = std::make_unique<ui::Window>();
    m_tabs = new JQXTableBarController;
    window->setRootViewController(m_tabs);
    window->makeKeyAndVisible();
    test::processEvents();
    // Built without a session, the first tab asks for a login at once; the cases start
    // from the bare tab bar and log in where they need to.
    if (m_tabs->presentedViewController()) {
        m_tabs->dismissViewController(false);
        test::processEvents();
    }
}

void AddressTest::TearDown() {
    // The window goes first, while the service, the canned answers and the fakes are still there
    // for pages that are closing. The events are then processed before those are taken down in
    // turn.
    window.reset();
    test::processEvents();
    m_canned.reset();
    kits::Kits::instance().reset();
    ServerTest::TearDown();
}

// Returns false if requests were still open when the wait gave up. The extra round of events lets
// work queued by the last answer reach the page before a case looks at it.
bool AddressTest::awaitAnswers() {
    const bool done = test::waitUntil([] { return net::requestsInFlight() == 0; });
    test::processEvents();
    return done;
}

// Skips the login page: a token is issued directly and written where the session keeps it. A
// failed ASSERT in here leaves only this helper, and the calling case runs on.
void AddressTest::logInAs(const QString &phone) {
    m_token = server().issueTokenForTesting(phone);
    ASSERT_FALSE(m_token.isEmpty());
    JQXUserInfoManagerShared::writeEncrypted(session_key::kAccessToken, m_token);
    // And the user's id, as a login keeps it: pages tell the user's own records by it.
    const auto user =
        server().stateForTesting().db.selectOne(QStringLiteral("SELECT id FROM users WHERE mobile = ?"), {phone});
    // A phone number without a user row stores an empty id.
    JQXUserInfoManagerShared::writeEncrypted(session_key::kUserId, user ? user->value("id").toString() : QString());
}

// Needs the gate to be on screen already, presented over the tabs inside a navigation controller.
// The device is trusted first, and the steps then enter nothing but phone and password.
void AddressTest::logInThroughGate(const QString &phone, const QString &password) {
    ASSERT_TRUE(server().trustDeviceForTesting(phone, UUID::getUUID()));
    auto *nav = qobject_cast<ui::NavigationController *>(m_tabs->presentedViewController());
    ASSERT_TRUE(nav);
    auto *gate = qobject_cast<JQXStartLoginViewController *>(nav->topViewController());
    ASSERT_TRUE(gate);
    fill(gate->amountField(), phone);
    fill(gate->psdField(), password);
    ASSERT_TRUE(test::tap(gate->loginButton()));
    // Waits for the session itself, not just for the requests to end, because the token is read
    // from it below. awaitAnswers then covers requests still open after the login.
    ASSERT_TRUE(test::waitUntil([] { return JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin(); }));
    awaitAnswers();
    m_token = JQXUserInfoManagerShared::sharedInstance().readToken();
    settle();
    tipGone();
    ASSERT_EQ(m_tabs->presentedViewController(), nullptr) << "the gate stayed after the login";
}

ui::NavigationController *AddressTest::mineNav() const {
    // value(4) gives a null pointer when there are fewer than five tabs, and the cast does the
    // same when that tab holds something other than a navigation controller.
    return m_tabs ? qobject_cast<ui::NavigationController *>(m_tabs->viewControllers().value(4)) : nullptr;
}

// Taps the tab only if another one is selected, and expects the account page on top of it. A
// session must exist by then, since the row otherwise asks for a login.
JQXMyAddressViewController *AddressTest::openAddressList() {
    if (m_tabs->selectedIndex() != JQXTableBarController::kMineTab) {
        EXPECT_TRUE(test::tap(m_tabs->tabBar()->itemView(JQXTableBarController::kMineTab)));
        settle();
    }
    auto *mine = topPage<JQXMyAccountViewController>();
    EXPECT_TRUE(mine);
    if (!mine)
        return nullptr;
    EXPECT_TRUE(test::tap(mine->addressRowView()));
    settle();
    awaitAnswers();
    return topPage<JQXMyAddressViewController>();
}

JQXMyAddressViewController *AddressTest::openChooseList(JQXMyAddressViewController::Block block) {
    auto *page = new JQXMyAddressViewController;
    // View model and block are set before the push, so the page has both when it comes on screen
    // and loads its list.
    page->setViewModel(new JQXMyAddressViewModel(JQXMyAddressViewModel::kChoose));
    page->setBlock(std::move(block));
    page->setHidesBottomBarWhenPushed(true);
    m_tabs->setSelectedIndex(JQXTableBarController::kMineTab);
    mineNav()->pushViewController(page, true);
    settle();
    awaitAnswers();
    return page;
}

// Gives one text per row, such as "周一 13512345678|四川省绵阳市游仙区科创园区 3 号楼". A row without a cell gives
// an empty string, so the positions still match the table. Reading scrolls the table down to its
// last row.
QStringList AddressTest::rowTexts(JQXMyAddressViewController *page) {
    QStringList texts;
    for (int row = 0; row < page->tableView()->numberOfRows(0); ++row) {
        JQXMyAddressCell *cell = cellAt(page, row);
        // Where the address breaks its line is the row's layout, not its text.
        texts << (cell ? cell->userLabel()->text() + QLatin1Char('|') +
                             QString(cell->addressLabel()->text()).remove(QLatin1Char('\n'))
                       : QString());
    }
    return texts;
}

JQXMyAddressCell *AddressTest::cellAt(JQXMyAddressViewController *page, int row) {
    // The row is scrolled into view and the events processed before the cell is asked for, since a
    // table need not hold cells for rows out of sight. Callers must expect a null pointer.
    page->tableView()->scrollToRow(ui::IndexPath{0, row});
    test::processEvents();
    return qobject_cast<JQXMyAddressCell *>(page->tableView()->cellForRow(ui::IndexPath{0, row}));
}

bool AddressTest::tapRow(JQXMyAddressViewController *page, int row) {
    JQXMyAddressCell *cell = cellAt(page, row);
    // Left of the edit icon, where a tap selects the row.
    return cell && test::tapAt(cell, QPointF(cell->width() / 3.0, cell->height() / 2.0));
}

// Finds the bar inside the page's own view, so a page underneath with a bar of its own is not
// tapped by mistake. Returns false if the page has none.
bool AddressTest::tapBarRight(ui::ViewController *page) {
    auto *bar = page->view()->findChild<NavigatonBarView *>();
    return bar && test::tap(bar->rightButton());
}

bool AddressTest::tapBarLeft(ui::ViewController *page) {
    auto *bar = page->view()->findChild<NavigatonBarView *>();
    return bar && test::tap(bar->leftButton());
}

JQXAreaChoosePopView *AddressTest::openSelect(JQXAddAddressViewController *page, JQXAddAddressViewController::Tag tag) {
    JQXSelectField *field = page->selectField(tag);
    if (!tapInForm(page, field->button()))
        return nullptr;
    // The choices may have to be fetched before the pop-up appears, so both the requests and the
    // progress display must be over before it is looked up.
    awaitAnswers();
    hudGone();
    return openPop(window.get());
}

bool AddressTest::pick(const QString &name) {
    JQXAreaChoosePopView *pop = openPop(window.get());
    if (!pop) {
        ADD_FAILURE() << "no pop-up for " << name.toStdString();
        return false;
    }
    // indexOf gives -1 for a missing name, and the failure then lists what the wheel did offer.
    // With 成都市, 绵阳市 and 南充市, picking 南充市 means row 2.
    const int row = int(wheelTitles(pop).indexOf(name));
    if (row < 0) {
        ADD_FAILURE() << name.toStdString() << " is not in " << wheelTitles(pop).join(u',').toStdString();
        return false;
    }
    // Row 0 is taken without a turn, which counts on the wheel standing at its first row when the
    // pop-up opens.
    if (row > 0 && !turnWheelTo(pop, row, advancer()))
        return false;
    return test::tap(pop->sureButton());
}

bool AddressTest::tapInForm(JQXAddAddressViewController *page, QWidget *widget) {
    ui::ScrollView *scroll = page->scrollView();
    // Position is measured in the content, so it does not change with scrolling. With a view 600
    // high at offset 0, a widget at 700 and 40 high ends at 740, out of sight; the offset becomes
    // 700 - 300 = 400 and the widget sits at 300, mid-view.
    const QPoint inContent = widget->mapTo(scroll->contentView(), QPoint(0, 0));
    const qreal visibleTop = scroll->contentOffset().y();
    if (inContent.y() < visibleTop || inContent.y() + widget->height() > visibleTop + scroll->height())
        scroll->setContentOffset(QPointF(0, inContent.y() - scroll->height() / 2.0));
    test::processEvents();
    return test::tap(widget);
}

void AddressTest::fill(ui::TextField *field, const QString &text) {
    // Cleared first because typing would otherwise add to the text already there. An empty text
    // just leaves the field empty.
    field->setText(QString());
    if (!text.isEmpty()) {
        EXPECT_TRUE(test::typeText(field, text));
    }
}

void AddressTest::fillForm(JQXAddAddressViewController *page, const QString &name, const QString &phone,
                           const QString &province, const QString &city, const QString &area, const QString &kind,
                           const QString &detail, const QString &time) {
    fill(page->consigneeField(), name);
    fill(page->photoNumberField(), phone);
    using Tag = JQXAddAddressViewController::Tag;
    // The order matters: each wheel depends on the choice before it, and picking a city clears the
    // area. Province, city and area must therefore come one after the other.
    const std::pair<Tag, QString> choices[] = {
        {Tag::kProvinceTag, province}, {Tag::kCityTag, city}, {Tag::kAreaTag, area}, {Tag::kTypeTag, kind}};
    for (const auto &[tag, choice] : choices) {
        ASSERT_TRUE(openSelect(page, tag)) << "no pop-up for " << choice.toStdString();
        ASSERT_TRUE(pick(choice));
    }
    fill(page->addressDetailField(), detail);
    ASSERT_TRUE(openSelect(page, Tag::kTimeTag));
    ASSERT_TRUE(pick(time));
}

// Keeps the recorded order, which lets callers take last() as the latest request. The const_cast
// is there because server() cannot be called on a const object.
QList<server::RecordedRequest> AddressTest::requestsTo(const QString &route) const {
    QList<server::RecordedRequest> found;
    const auto all = const_cast<AddressTest *>(this)->server().requests();
    for (const auto &r : all)
        if (r.route() == route)
            found << r;
    return found;
}

// Asks the service and not the database, so the result is what a page would receive. A request
// that fails without values gives an empty list, just like an account with no addresses.
QList<QJsonObject> AddressTest::storedAddresses(const QString &token) {
    JQXOrderCenterService service;
    test::Recorder<QList<JQXOrderMyAddressModel>> rec(
        service.serviceRequestMyAddressList({{QStringLiteral("token"), token}}));
    EXPECT_TRUE(test::waitUntil([&] { return rec.finished(); }));
    QList<QJsonObject> out;
    if (!rec.values.empty())
        for (const JQXOrderMyAddressModel &a : rec.last())
            out << QJsonObject{{QStringLiteral("id"), a.aid},        {QStringLiteral("name"), a.name},
                               {QStringLiteral("city"), a.city},     {QStringLiteral("regionName"), a.regionName},
                               {QStringLiteral("mobile"), a.mobile}, {QStringLiteral("address"), a.address}};
    return out;
}

// Keys are paths after "/main/", such as "address/addresslist". The first call starts the server
// and points the main host at it; later calls only replace the bodies, which the handler looks up
// anew for every request. A path without a body gets a 404.
void AddressTest::answerMainWith(const QHash<QString, QByteArray> &bodies) {
    m_cannedBodies = bodies;
    if (!m_canned) {
        m_canned = std::make_unique<QHttpServer>();
        m_canned->route(QStringLiteral("/main/<arg>"), [this](const QUrl &path, const QHttpServerRequest &) {
            const auto it = m_cannedBodies.constFind(path.path());
            if (it == m_cannedBodies.constEnd())
                return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
            return QHttpServerResponse(QByteArrayLiteral("application/json"), *it);
        });
        // Port 0 lets the system pick a free one, and listen returns the port it got, or 0 on
        // failure.
        const quint16 port = m_canned->listen(QHostAddress::LocalHost, 0);
        ASSERT_NE(port, 0);
        platform::Settings::instance().setOverride(QStringLiteral("hosts/main"),
                                                   QStringLiteral("http://127.0.0.1:%1/main/").arg(port));
    }
}

} // namespace address_test
