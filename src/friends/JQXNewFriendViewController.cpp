/*
 * Shows a short fixed menu whose first row opens the friend circle, and runs the invitation share.
 * The rows come from one constant table, which sets their order, number, picture and title. The
 * share is separate from the rows: startShare opens a sheet for a logged-in user, the sheet's
 * choice arrives in sendShareBtnWithView, and dismissBG removes the sheet after a success.
 */
#include "friends/JQXNewFriendViewController.h"

#include "core/nav/Pages.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "core/ui/pages/LoginGate.h"
#include "core/ui/views/JQXInviteShare.h"
#include "friends/JQXAddressBookCell.h"
#include "friends/JQXFriendCircleViewController.h"
#include "friends/JQXFriendsPages.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"

namespace {

const QString kNewFriendCellId = QStringLiteral("AddressBookCell");

struct Entry {
    const char *image;
    const char *title;
};
// The order matters: didSelectRow opens the circle for row 0 by its number, so moving an entry
// means changing that check as well.
const Entry kEntries[] = {{"pengyouquan", "朋友圈"}, {"xinpengyou", "新朋友"}};

} // namespace

JQXNewFriendViewController::JQXNewFriendViewController(QObject *parent) : JQXIMRootViewController(parent) {
    setTitle(QStringLiteral("新朋友"));
}

// The table was given this page as data source and delegate, so both are cleared before the page
// goes.
JQXNewFriendViewController::~JQXNewFriendViewController() {
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

void JQXNewFriendViewController::viewDidLoad() {
    JQXIMRootViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("新朋友"));
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
    createTableView();
}

void JQXNewFriendViewController::viewWillAppear(bool animated) {
    JQXIMRootViewController::viewWillAppear(animated);
    m_darkBar.apply(navigationController());
}

void JQXNewFriendViewController::viewWillDisappear(bool animated) {
    JQXIMRootViewController::viewWillDisappear(animated);
    m_darkBar.restore();
}

void JQXNewFriendViewController::createTableView() {
    m_tableView = new ui::TableView(view());
    m_tableView->setObjectName(QStringLiteral("newFriendTableView"));
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setBackgroundColor(Qt::white);
    m_tableView->setSectionIndexColor(Qt::gray);
    m_tableView->registerClass<JQXAddressBookCell>(kNewFriendCellId);
    m_tableView->setRowHeight(ui::Screen::height() * 0.0880281690140845);
    // The factor is twice that of the row height, so the table is just tall enough for two rows:
    // on a screen 568 high a row is about 50 and the table about 100. Another entry would need a
    // larger factor to show without scrolling.
    m_tableView->setGeometry(0, 0, view()->width(), int(ui::Screen::height() * 0.176056338028169));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->show();
}

int JQXNewFriendViewController::numberOfRows(ui::TableView *, int) {
    return int(std::size(kEntries));
}

ui::TableViewCell *JQXNewFriendViewController::cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    auto *cell = static_cast<JQXAddressBookCell *>(tableView->dequeueReusableCell(kNewFriendCellId));
    const Entry &entry = kEntries[indexPath.row];
    cell->setAccessoryType(ui::TableViewCell::AccessoryType::DisclosureIndicator);
    cell->logoImgView()->setImage(resourceImage(QLatin1String(entry.image)));
    cell->nameLabel()->setText(QString::fromUtf8(entry.title));
    cell->nameLabel()->setFont(ui::Font::systemFont(16));
    cell->setTopLineStyle(2);
    cell->setBottomLineStyle(0);
    return cell;
}

// The row is deselected first, so the highlight goes even when the tap leads nowhere, as on the
// second row or without a navigation controller.
void JQXNewFriendViewController::didSelectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    tableView->deselectRow(indexPath, false);
    if (indexPath.row != 0 || !navigationController())
        return;
    ui::ViewController *circle = nav::makePage(pages::Circle);
    // When no page is made for the circle, a plain titled page takes its place, so the push below
    // has something to show.
    if (!circle) {
        circle = new ui::ViewController;
        circle->setTitle(QStringLiteral("人脉圈"));
    }
    circle->setHidesBottomBarWhenPushed(true);
    navigationController()->pushViewController(circle, true);
}

// A user who isn't logged in gets the login gate, and no sheet is opened by this call.
void JQXNewFriendViewController::startShare() {
    if (!JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin()) {
        presentLoginGate(this);
        return;
    }
    m_shareView = JQXInviteShare::showSheet(this, this);
}

// deleteLater puts the deletion off until control is back in the event loop, so the sheet may
// still be running one of its own handlers. Once it is gone the pointer is null and a further call
// does nothing.
void JQXNewFriendViewController::dismissBG() {
    if (m_shareView)
        m_shareView->deleteLater();
}

// A null `view` falls back to the sheet opened by startShare. dismissBG removes that stored sheet,
// not the `view` passed in.
void JQXNewFriendViewController::sendShareBtnWithView(JQXShareBottomView *view, int index) {
    QPointer<JQXNewFriendViewController> weak(this);
    // After a success the sheet goes before the tip shows.
    JQXInviteShare::share(this, view ? view : m_shareView.data(), index, [weak] {
        if (weak)
            weak->dismissBG();
    });
}
