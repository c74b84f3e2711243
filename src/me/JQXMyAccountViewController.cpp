#include "me/JQXMyAccountViewController.h"

#include "OtherLibrarys/CommonUtls/CommUtls.h"
#include "core/ui/Ownership.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "me/JQXMyAccountCell.h"
#include "me/JQXMyAccountViewModel.h"
#include "platform/ui/View.h"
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
    createTableView();
}

void JQXMyAccountViewController::createTableView() {
    m_tableView = new ui::TableView(view());
    m_tableView->setObjectName(QStringLiteral("accountTableView"));
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setFrame(QRectF(0, 0.5, ui::Screen::width(), ui::Screen::height() - 50 - 0.5));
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

void JQXMyAccountViewController::showLoginView() {
    JQXWalletUI::showLoginView(this);
}
