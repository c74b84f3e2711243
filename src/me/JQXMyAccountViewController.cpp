#include "me/JQXMyAccountViewController.h"

#include "OtherLibrarys/CommonUtls/CommUtls.h"
#include "account/JQXStartLoginViewController.h"
#include "account/JQXStartLoginViewModel.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/Ownership.h"
#include "core/ui/ResourceImage.h"
#include "me/JQXMyAccountCell.h"
#include "me/JQXMyAccountViewModel.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "shop/address/JQXMyAddressViewController.h"
#include "shop/address/JQXMyAddressViewModel.h"
#include "treasure/JQXCollectViewController.h"
#include "wallet/JQXBalanceViewController.h"
#include "wallet/JQXBalanceViewModel.h"
#include "wallet/JQXMyPeachViewController.h"
#include "wallet/JQXMyPeachViewModel.h"
#include "wallet/JQXWalletUI.h"

namespace {
enum Section { kWalletSection = 0 };
enum WalletRow { kChangeRow = 0, kPeachRow = 1 };
} // namespace

JQXMyAccountViewController::JQXMyAccountViewController(QObject *parent) : ui::ViewController(parent) {
    setTitle(QStringLiteral("关于我"));
}

JQXMyAccountViewController::~JQXMyAccountViewController() = default;

JQXMyAccountViewModel *JQXMyAccountViewController::viewModel() const {
    return m_viewModel;
}

void JQXMyAccountViewController::setViewModel(JQXMyAccountViewModel *viewModel) {
    replaceOwned(this, m_viewModel, viewModel);
}

void JQXMyAccountViewController::viewDidLoad() {
    view()->setBackgroundColor(CommUtls::colorWithHexString(QStringLiteral("#f1f0f6")));
    if (!m_viewModel)
        setViewModel(new JQXMyAccountViewModel);
    createAddressRow();
    createTableView();
}

void JQXMyAccountViewController::createTableView() {
    m_tableView = new ui::TableView(view());
    m_tableView->setObjectName(QStringLiteral("accountTableView"));
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    // Below the address row, which the order work will move into the header block.
    const qreal top = m_addressRow ? m_addressRow->frame().bottom() : 0.5;
    m_tableView->setFrame(QRectF(0, top, ui::Screen::width(), ui::Screen::height() - 50 - top));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->reloadData();
}

int JQXMyAccountViewController::numberOfSections(ui::TableView *) {
    return int(m_viewModel->accountArray().size());
}

int JQXMyAccountViewController::numberOfRows(ui::TableView *, int section) {
    return int(m_viewModel->accountArray().value(section).size());
}

ui::TableViewCell *JQXMyAccountViewController::cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    auto *cell = qobject_cast<JQXMyAccountCell *>(tableView->dequeueReusableCell(JQXMyAccountCell::kIdentifier));
    if (!cell)
        cell = new JQXMyAccountCell;
    cell->setCellData(m_viewModel->accountArray().value(indexPath.section).value(indexPath.row));
    return cell;
}

qreal JQXMyAccountViewController::heightForRow(ui::TableView *, const ui::IndexPath &) {
    return ui::Screen::scaledY(50);
}

qreal JQXMyAccountViewController::heightForHeader(ui::TableView *, int) {
    return ui::Screen::scaledY(10);
}

QWidget *JQXMyAccountViewController::viewForHeader(ui::TableView *, int) {
    auto *gap = new ui::View;
    gap->setBackgroundColor(CommUtls::colorWithHexString(QStringLiteral("#f1f0f6")));
    return gap;
}

void JQXMyAccountViewController::didSelectRow(ui::TableView *, const ui::IndexPath &indexPath) {
    const JQXMyAccountUIModel row = m_viewModel->accountArray().value(indexPath.section).value(indexPath.row);
    if (row.cellTitle == JQXMyAccountViewModel::kCollectTitle) {
        openCollectedOffers();
        return;
    }
    if (indexPath.section != kWalletSection)
        return;
    if (!JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin()) {
        showLoginView();
        return;
    }
    if (indexPath.row == kChangeRow) {
        auto *page = new JQXBalanceViewController;
        page->setViewModel(new JQXBalanceViewModel);
        JQXWalletUI::pushHidingTabBar(this, page);
    } else if (indexPath.row == kPeachRow) {
        auto *page = new JQXMyPeachViewController;
        page->setViewModel(new JQXMyPeachViewModel);
        JQXWalletUI::pushHidingTabBar(this, page);
    }
}

void JQXMyAccountViewController::createAddressRow() {
    const qreal w = ui::Screen::width();
    auto s = [](qreal designPoints) { return ui::Screen::scaledY(designPoints); };
    auto *row = new ui::View(view());
    row->setObjectName(QStringLiteral("addressRowView"));
    row->setBackgroundColor(Qt::white);
    row->setFrame(QRectF(0, s(10), w, s(54)));
    QPointer<JQXMyAccountViewController> self(this);
    row->setTapAction([self] {
        if (self)
            self->myAddressClick();
    });
    m_addressRow = row;

    const qreal centre = row->height() / 2.0;
    auto *icon = new ui::ImageView(resourceImage(QStringLiteral("myAccount_address")), row);
    icon->setContentMode(ui::ImageView::ContentMode::ScaleAspectFit);
    icon->setFrame(QRectF(s(10), centre - s(10), s(20), s(20)));
    auto *label = new ui::Label(QStringLiteral("我的地址"), row);
    label->setFont(ui::Font::systemFont(17));
    label->setTextColor(CommUtls::colorWithHexString(QStringLiteral("#353535")));
    label->setFrame(QRectF(icon->frame().right() + s(10), icon->frame().top(), w * 0.5, s(20)));
    auto *arrow = new ui::ImageView(resourceImage(QStringLiteral("myAccount_arrow")), row);
    arrow->setContentMode(ui::ImageView::ContentMode::ScaleAspectFit);
    const qreal arrowHeight = s(10.8);
    arrow->setFrame(QRectF(w - s(20) - arrowHeight / 2, centre - arrowHeight / 2, arrowHeight / 2, arrowHeight));
}

void JQXMyAccountViewController::myAddressClick() {
    if (!JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin()) {
        showLoginView();
        return;
    }
    ui::NavigationController *nav = navigationController();
    if (!nav)
        return;
    auto *page = new JQXMyAddressViewController;
    page->setViewModel(new JQXMyAddressViewModel(JQXMyAddressViewModel::kManage));
    page->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(page, true);
}

void JQXMyAccountViewController::openCollectedOffers() {
    ui::NavigationController *nav = navigationController();
    if (!nav)
        return;
    auto *page = new JQXCollectViewController;
    page->setViewModel(new JQXCollectViewModel);
    page->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(page, true);
}

void JQXMyAccountViewController::showLoginView() {
    JQXWalletUI::showLoginView(this);
}
