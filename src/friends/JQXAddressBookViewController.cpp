/*
 * Shows the partner list as letter groups below two fixed rows, and opens chats, the tribe page
 * and the contact search. Each appearance starts a load in the view model, whose signals come back
 * through contentUpdated or requestFailed. m_data and m_section run in parallel, and table section
 * s shows group s - 1. A delete takes the row off at once and holds the friend in m_pending while
 * the contacts and then the service are asked; putBack restores it on failure.
 */
#include "friends/JQXAddressBookViewController.h"

#include "core/nav/PageRouter.h"
#include "core/net/Failure.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/ResourceImage.h"
#include "friends/JQXAddressBookCell.h"
#include "friends/JQXFriendCircleViewController.h"
#include "friends/JQXFriendsPages.h"
#include "friends/JQXInitiateTribeViewController.h"
#include "friends/JQXPersonMaterialViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableViewCell.h"

#include <QLabel>

namespace {
const QString kAddressBookCellId = QStringLiteral("AddressBookCell");
} // namespace

JQXAddressBookViewController::JQXAddressBookViewController(QObject *parent) : ui::ViewController(parent) {
    setTitle(QStringLiteral("通讯录"));
}

// The table belongs to the view and may outlive this object, so its pointers back to the page are
// cleared if it still exists.
JQXAddressBookViewController::~JQXAddressBookViewController() {
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

// Only a model without a parent is adopted; one that has a parent stays with its owner, and the
// guarded pointer turns null when that owner deletes it.
void JQXAddressBookViewController::setViewModel(JQXAddressBookViewModel *viewModel) {
    m_viewModel = viewModel;
    if (viewModel && !viewModel->parent())
        viewModel->setParent(this);
}

// The view takes its final size after loading; the list follows it so that its last
// rows stay reachable.
void JQXAddressBookViewController::viewDidLayoutSubviews() {
    if (m_tableView)
        m_tableView->setGeometry(view()->rect());
}

void JQXAddressBookViewController::viewDidLoad() {
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
    navigationItem()->setLeftBarButtonItem(JQXFriendsPages::backItem(this));
    m_tableView = new ui::TableView(view());
    m_tableView->setObjectName(QStringLiteral("addressBookTableView"));
    m_tableView->setGeometry(view()->rect());
    // cellForRow static_casts the dequeued cell to JQXAddressBookCell, so the class registered
    // under this identifier must stay that one or a subclass of it.
    m_tableView->registerClass<JQXAddressBookCell>(kAddressBookCellId);
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setBackgroundColor(Qt::white);
    m_tableView->setRowHeight(Design::s(60));
    m_tableView->setSectionHeaderHeight(22);
    QPointer<JQXAddressBookViewController> self(this);
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle(
        QStringLiteral("+"),
        [self] {
            if (self)
                self->rightButtonClick();
        },
        QStringLiteral("addBarButton")));
    m_footerLabel = new ui::Label;
    m_footerLabel->setObjectName(QStringLiteral("footerLabel"));
    m_footerLabel->setTextAlignment(Qt::AlignCenter);
    m_footerLabel->setTextColor(Qt::gray);
    m_footerLabel->setBackgroundColor(Qt::white);
    m_footerLabel->resize(ui::Screen::width(), 49);
    m_tableView->setTableFooterView(m_footerLabel);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->show();
    // Without a model the page still shows its two fixed rows, but it subscribes to nothing and
    // loadAddressBookList returns early.
    if (!m_viewModel)
        return;
    QPointer<JQXAddressBookViewController> weak(this);
    m_bag.add(m_viewModel->updatedContentSignal().subscribe([weak](const QVariant &tag) {
        if (weak)
            weak->contentUpdated(tag);
    }));
    m_bag.add(m_viewModel->errorSignal().subscribe([weak](const rx::Error &) {
        if (weak)
            weak->requestFailed();
    }));
}

void JQXAddressBookViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    m_darkBar.apply(navigationController());
    loadAddressBookList();
}

void JQXAddressBookViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    m_darkBar.restore();
}

void JQXAddressBookViewController::loadAddressBookList() {
    if (!m_viewModel)
        return;
    // The page number goes back to 1 before the parameters are built, since they read it. A value
    // of 1 also makes the model drop pages left over from a load that broke off.
    m_viewModel->setPageNO(1);
    JQXLoading::showActivityViewFromHUDTitle(QStringLiteral("正在获取通讯录列表"), view());
    m_viewModel->requestIMPartnerListData(
        {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
         {QStringLiteral("pageSize"), QStringLiteral("10")},
         {QStringLiteral("pageNumber"), m_viewModel->pageNO()}});
}

void JQXAddressBookViewController::contentUpdated(const QVariant &tag) {
    JQXLoading::hideHUDAnimated(true, view());
    // Both requests of the model report on the same signal: the tag "IMDelete" marks a delete, an
    // empty one a finished list.
    if (tag.toString() == QLatin1String("IMDelete")) {
        const JQXIMDeleteFriendSuccessModel &answer = m_viewModel->successModel();
        if (answer.isSuccess()) {
            m_pending.reset();
            JQXLoading::JQXToolTipInWindow(QStringLiteral("删除好友成功!"), view());
        } else {
            // A refused delete leaves the friend on both sides: the row comes back.
            putBack();
            JQXLoading::JQXToolTipInWindow(answer.message, view());
        }
        return;
    }
    // An empty list gets a tip but still goes on, so that old rows disappear and the footer counts
    // 0.
    if (m_viewModel->partnerListArray().isEmpty())
        JQXLoading::JQXToolTipInWindow(QStringLiteral("没有数据"), view());
    m_data = JQXAddressBookViewModel::getFriendListDataBy(m_viewModel->partnerListArray());
    m_section = JQXAddressBookViewModel::getFriendListSectionBy(m_data);
    m_tableView->reloadData();
    m_footerLabel->setText(QStringLiteral("%1位联系人").arg(m_viewModel->partnerListArray().size()));
}

void JQXAddressBookViewController::requestFailed() {
    JQXLoading::hideHUDAnimated(true, view());
    // Returns at once when no delete is pending, so a failed list load then leaves the rows as
    // they are.
    putBack();
    JQXLoading::JQXToolTipInWindow(Failure::kNetworkTip, view());
}

void JQXAddressBookViewController::putBack() {
    if (!m_pending)
        return;
    // The tuple is copied out before reset() destroys it. The reset comes ahead of the range test
    // so that a new delete is possible even if the group is gone.
    const auto [group, row, person] = *m_pending;
    m_pending.reset();
    if (group < 0 || group >= m_data.size())
        return;
    // The row is capped at the group's size: a friend taken from row 3 of 4 goes back at min(3, 3)
    // = 3. A group emptied by the delete stays in m_data, so its index still fits.
    m_data[group].insert(qMin<qsizetype>(row, m_data[group].size()), person);
    m_tableView->reloadData();
}

int JQXAddressBookViewController::numberOfSections(ui::TableView *) {
    return int(m_data.size()) + 1;
}

int JQXAddressBookViewController::numberOfRows(ui::TableView *, int section) {
    return section == 0 ? 2 : int(m_data.value(section - 1).size());
}

QString JQXAddressBookViewController::titleForHeader(ui::TableView *, int section) {
    return section == 0 ? QString() : QStringLiteral("  %1").arg(m_section.value(section - 1));
}

ui::TableViewCell *JQXAddressBookViewController::cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    auto *cell = static_cast<JQXAddressBookCell *>(tableView->dequeueReusableCell(kAddressBookCellId));
    // Cells are reused, so both branches below set font, accessory and bottom line afresh.
    cell->setTopLineStyle(2);
    if (indexPath.section == 0) {
        const bool add = indexPath.row == 0;
        // The empty model clears what the last person left in the cell. It has to come first
        // because setModel also writes the picture and the name.
        cell->setModel(JQXAddressBookModel());
        cell->logoImgView()->setImage(
            resourceImage(add ? QStringLiteral("tianjia-pengyou") : QStringLiteral("faqiqunliao")));
        cell->nameLabel()->setText(add ? QStringLiteral("添加朋友") : QStringLiteral("发起群聊"));
        cell->nameLabel()->setFont(ui::Font::systemFont(16));
        cell->setAccessoryType(ui::TableViewCell::AccessoryType::DisclosureIndicator);
        cell->setBottomLineStyle(0);
        return cell;
    }
    const QList<JQXAddressBookModel> &group = m_data.at(indexPath.section - 1);
    cell->setModel(group.at(indexPath.row));
    cell->nameLabel()->setFont(ui::Font::systemFont(14));
    cell->setAccessoryType(ui::TableViewCell::AccessoryType::None);
    const bool lastOfGroup = indexPath.row == group.size() - 1;
    const bool lastGroup = indexPath.section == m_data.size();
    // With groups of 3 and 2, the rows of section 1 get styles 0, 0, 2 and those of section 2 get
    // 0, 1: the next header closes off a group, while the end of the list has a full line.
    cell->setBottomLineStyle(!lastOfGroup ? 0 : (lastGroup ? 1 : 2));
    return cell;
}

QWidget *JQXAddressBookViewController::viewForHeader(ui::TableView *, int section) {
    if (section == 0)
        return nullptr;
    auto *label = new ui::Label(QStringLiteral("  %1").arg(m_section.value(section - 1)));
    label->setFont(ui::Font::systemFont(14.5));
    label->setTextColor(Qt::black);
    label->setBackgroundColor(QColor(240, 240, 246));
    return label;
}

void JQXAddressBookViewController::didSelectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    tableView->deselectRow(indexPath, false);
    ui::NavigationController *nav = navigationController();
    if (!nav)
        return;
    if (indexPath.section > 0) {
        const JQXAddressBookModel &person = m_data.at(indexPath.section - 1).at(indexPath.row);
        if (JQXPersonMaterialViewController::contacts().openConversation)
            JQXPersonMaterialViewController::contacts().openConversation(person.accountId, nav);
        return;
    }
    if (indexPath.row == 0) {
        rightButtonClick();
        return;
    }
    auto *tribe = new JQXInitiateTribeViewController;
    // The tribe page gets a model of its own, because the page number and the collected pages live
    // in the model and two users would disturb each other.
    tribe->setViewModel(new JQXAddressBookViewModel);
    setHidesBottomBarWhenPushed(true);
    nav->pushViewController(tribe, true);
}

void JQXAddressBookViewController::rightButtonClick() {
    ui::NavigationController *nav = navigationController();
    if (!nav)
        return;
    nav::pushPage(nav, JQXFriendCircleViewController::searchContactPage());
}

// Nothing is removed until the second button is pressed. Section 1 of the table is group 0, hence
// the subtraction.
void JQXAddressBookViewController::commitDelete(ui::TableView *, const ui::IndexPath &indexPath) {
    const int group = indexPath.section - 1;
    const int row = indexPath.row;
    QPointer<JQXAddressBookViewController> weak(this);
    auto *alert = new ui::AlertController(QStringLiteral("提示"), QStringLiteral("是否删除好友？"));
    alert->addAction(QStringLiteral("取消"), ui::AlertController::ActionStyle::Cancel);
    alert->addAction(QStringLiteral("删除"), ui::AlertController::ActionStyle::Default, [weak, group, row] {
        if (weak)
            weak->deleteFriendAt(group, row);
    });
    alert->present(this);
}

// Does nothing for a position outside the groups, or while another delete is pending, as m_pending
// has room for one friend.
void JQXAddressBookViewController::deleteFriendAt(int group, int row) {
    if (group < 0 || group >= m_data.size() || row < 0 || row >= m_data.at(group).size() || m_pending)
        return;
    const QString own = JQXUserInfoManagerShared::sharedInstance().readAccountId();
    const JQXAddressBookModel person = m_data[group].takeAt(row);
    // Set before remove is called, because the answer may come at once: with no messaging kit the
    // hook calls back before it returns, and putBack then needs the friend.
    m_pending = std::make_tuple(group, row, person);
    m_tableView->reloadData();
    QPointer<JQXAddressBookViewController> weak(this);
    JQXPersonMaterialViewController::contacts().remove(person.accountId, [weak, own, person](const QString &error) {
        if (!weak)
            return;
        // The service is told only once the messaging contacts let the friend go.
        if (!error.isEmpty()) {
            weak->putBack();
            JQXLoading::JQXToolTipInWindow(QStringLiteral("删除失败!"), weak->view());
            return;
        }
        JQXLoading::showActivityViewFromHUDTitle(QString(), weak->view());
        // accountId is the signed-in user, read before the contacts were asked, and memberId is
        // the friend to drop. The service's answer arrives in contentUpdated, which hides the
        // loading view shown above.
        weak->m_viewModel->requestDeleteFriend(
            {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
             {QStringLiteral("accountId"), own},
             {QStringLiteral("memberId"), person.accountId}});
    });
}
