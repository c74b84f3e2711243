/*
 * Shows one group's detail as table sections above a fixed bottom bar and asks for it again at
 * each appearance. The answer comes back through the view model's signal: a success copies the
 * records into m_dataArr and reloads the table, whose callbacks read everything else directly from
 * the view model. A refused or failed request only shows a tip and triggers no reload. From here
 * the user can open the share sheet or the play page, or return to the root of the stack with the
 * goods tab selected.
 */
#include "shop/groupbuy/JQXMyGroupsDetailViewController.h"

#include "core/net/Failure.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/Feedback.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/ResourceImage.h"
#include "core/ui/kit/RichText.h"
#include "core/ui/pages/NavigatonBarView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "shop/goods/JQXTasteDetailViewController.h"
#include "shop/groupbuy/GroupBuyUI.h"
#include "shop/groupbuy/JQXGroupShareView.h"
#include "shop/groupbuy/JQXMyGroupsCell.h"
#include "shop/groupbuy/JQXPlayIntroduce.h"
#include "shop/orders/OrderPayment.h"

using namespace groupbuy_ui;
using rich_text::span;

namespace {

// Shared by the table's height and the bar's frame, so that the table ends exactly where the bar
// begins.
qreal bottomBarHeight() {
    return Design::s(50);
}
} // namespace

JQXMyGroupsDetailViewController::JQXMyGroupsDetailViewController(QObject *parent) : JQXBaseViewController(parent) {}

JQXMyGroupsDetailViewController::~JQXMyGroupsDetailViewController() = default;

JQXMyGroupsDetailViewController *JQXMyGroupsDetailViewController::openGroup(ui::ViewController *from, int type,
                                                                            const QString &groupId) {
    ui::NavigationController *nav = from ? from->navigationController() : nullptr;
    // Checked before anything is created, so a caller outside a navigation stack gets null and no
    // half-made page.
    if (!nav)
        return nullptr;
    auto *page = new JQXMyGroupsDetailViewController;
    // Has to precede the push: viewDidLoad binds to the view model and picks the bottom buttons by
    // its type.
    page->setViewModel(new JQXMyGroupsDetailViewModel(type, groupId));
    page->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(page, true);
    return page;
}

void JQXMyGroupsDetailViewController::viewDidLoad() {
    JQXBaseViewController::viewDidLoad();
    createTableView();
    configNavgationBar(kTitle);
    if (NavigatonBarView *bar = navigationBarView()) {
        bar->setNavagationBarStyle(3);
        bar->titleLabel()->setFont(ui::Font::boldSystemFont(20));
    }
    // Bound before viewWillAppear sends the first request, so that its answer finds a listener.
    m_viewModel.bind(this, m_bag, &JQXMyGroupsDetailViewController::contentUpdated,
                     &JQXMyGroupsDetailViewController::requestFailed);
    createBottomView();
}

void JQXMyGroupsDetailViewController::viewWillAppear(bool animated) {
    JQXBaseViewController::viewWillAppear(animated);
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(true, false);
    // Runs on the way back from a pushed page too, so the members and the count-down are brought
    // up to date then.
    loadList();
}

void JQXMyGroupsDetailViewController::createTableView() {
    const qreal top = NavigatonBarView::kHeight;
    m_tableView = new ui::TableView(ui::TableView::Style::Grouped, view());
    m_tableView->setObjectName(QStringLiteral("groupTableView"));
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setBackgroundColor(Design::hex("#f1f0f6"));
    // Fills the space between the page's own navigation bar and the bottom bar.
    m_tableView->setFrame(QRectF(0, top, ui::Screen::width(), ui::Screen::height() - top - bottomBarHeight()));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    QPointer<JQXMyGroupsDetailViewController> self(this);
    m_stepsView = JQXPlayIntroduce::defaultView()->accessNextVC([self] {
        if (self)
            self->openPlayPage();
    });
    m_tableView->setTableFooterView(m_stepsView);
    m_tableView->show();
}

void JQXMyGroupsDetailViewController::createBottomView() {
    const qreal w = ui::Screen::width();
    const qreal h = bottomBarHeight();
    auto *bar = new ui::View(view());
    bar->setObjectName(QStringLiteral("bottomBarView"));
    bar->setBackgroundColor(QColor::fromRgbF(0.7, 0.7, 0.7, 0.6));
    bar->setFrame(QRectF(0, ui::Screen::height() - h, w, h));
    QPointer<JQXMyGroupsDetailViewController> self(this);
    // Creates a button with its tag and action only; the caller adds looks and frame. The tag is
    // captured by the action, so backHomeBtn does not depend on the property.
    const auto make = [&](int tag, const QString &name) {
        auto *button = new ui::Button(bar);
        button->setObjectName(name);
        button->setProperty("tag", tag);
        button->setCornerRadius(6);
        button->addAction([self, tag] {
            if (self)
                self->backHomeBtn(tag);
        });
        m_bottomButtons << button;
        return button;
    };
    // Decided once, by the type the page was opened with. The detail has not been loaded at this
    // point, and its state does not change the buttons later.
    if (m_viewModel->eType() == JQXMyGroupsDetailViewModel::kSucceeded) {
        ui::Button *own = make(kOpenOwnTag, QStringLiteral("openOwnGroupButton"));
        own->setTitle(QStringLiteral("我也开个团，点此回商品列表!"));
        own->setTitleColor(Qt::white);
        own->setBackgroundColor(Design::hex("#ed604f"), ui::Control::State::Normal);
        own->setFont(ui::Font::systemFont(13));
        own->setFrame(QRectF(10, h * 0.2, w - 20, h * 0.6));
    } else {
        ui::Button *home = make(kHomeTag, QStringLiteral("homeButton"));
        home->setImage(QIcon(resourceImage(QStringLiteral("order_group_backhome"))));
        home->setImageSize(QSize(int(h - 20), int(h - 20)));
        home->setFrame(QRectF(10, 10, h - 20, h - 20));
        ui::Button *again = make(kAgainTag, QStringLiteral("againButton"));
        again->setTitle(QStringLiteral("再拼一次"));
        again->setTitleColor(Qt::white);
        again->setBackgroundColor(Design::hex("#ed604f"), ui::Control::State::Normal);
        again->setFont(ui::Font::systemFont(12));
        // If h is 50 and w is 375, the home button covers 10 to 40 and this one starts at 50 with
        // a width of 315, ending 10 short of the right edge.
        again->setFrame(QRectF(h, 10, w - h - 10, h - 20));
    }
    bar->show();
}

void JQXMyGroupsDetailViewController::loadList() {
    const QString token = JQXUserInfoManagerShared::sharedInstance().readToken();
    // Leaves before the loading view appears, since without a request no answer would come to hide
    // it.
    if (!m_viewModel || m_viewModel->groupID().isEmpty())
        return;
    JQXLoading::showActivityViewFromHUDTitle(Feedback::kLoadingTitle, view());
    m_viewModel->requestGroupDetail(
        {{QStringLiteral("token"), token}, {QStringLiteral("groupId"), m_viewModel->groupID()}});
}

void JQXMyGroupsDetailViewController::contentUpdated(const QVariant &) {
    JQXLoading::hideHUDAnimated(true, view());
    const JQXGroupDetailModel &detail = m_viewModel->dataModel();
    // A refusal shows the service's own message and keeps m_dataArr as it was.
    if (!detail.isSuccess()) {
        JQXLoading::JQXToolTipInWindow(detail.message, view());
        return;
    }
    // Section 3 lives on this copy, the other sections on the view model. After a refusal
    // following a success the copy therefore still holds the earlier records, while the other rows
    // are no longer filled.
    m_dataArr = detail.groupRecordList;
    m_tableView->reloadData();
}

void JQXMyGroupsDetailViewController::requestFailed(const rx::Error &) {
    JQXLoading::hideHUDAnimated(true, view());
    JQXLoading::JQXToolTipInWindow(Failure::kNetworkTip, view());
}

// True only for a successfully loaded group in state "-2". The last footer takes both its height
// and its note's visibility from here, so the two agree.
bool JQXMyGroupsDetailViewController::failed() const {
    return m_viewModel && m_viewModel->hasDetail() && m_viewModel->dataModel().isSuccess() &&
           m_viewModel->dataModel().group.state.trimmed() == QLatin1String("-2");
}

int JQXMyGroupsDetailViewController::numberOfRows(ui::TableView *, int section) {
    // Sections other than the records have their single row even before a detail arrives; it is
    // then simply left unfilled.
    return section == 3 ? int(m_dataArr.size()) : 1;
}

ui::TableViewCell *JQXMyGroupsDetailViewController::cellForRow(ui::TableView *tableView,
                                                               const ui::IndexPath &indexPath) {
    // The section number doubles as the cell's kind, so the order of the sections must match
    // JQXMyGroupsCell::Kind.
    JQXMyGroupsCell *cell = JQXMyGroupsCell::jqxMyGroupsCellWithTableView(tableView, indexPath.section);
    // Only a detail that came as a success fills the rows.
    const bool shown = m_viewModel->hasDetail() && m_viewModel->dataModel().isSuccess();
    const JQXGroupDetailModel &detail = m_viewModel->dataModel();
    switch (indexPath.section) {
    case 0:
        if (shown)
            cell->setHeaderWords(groupbuy::headerWords(detail, JQXUserInfoManagerShared::sharedInstance().readUid()));
        break;
    case 1:
        if (shown)
            cell->setGroupModel(detail.group);
        break;
    case 2: {
        if (shown)
            cell->setModel(detail);
        QPointer<JQXMyGroupsDetailViewController> self(this);
        // Tag and slot are ignored: a tap on any place, taken or free, opens the share sheet.
        cell->setBlock([self](int, ui::Button *) {
            if (self)
                self->invite();
        });
        break;
    }
    case 3:
        if (indexPath.row < m_dataArr.size())
            cell->setGroupRecordListModel(m_dataArr.at(indexPath.row));
        // Comes after the record, because it rewrites the time with the right word. The first
        // record counts as the leader's, as it does for the badge in the members row.
        cell->setLeader(indexPath.row == 0);
        break;
    default:
        break;
    }
    return cell;
}

// The fixed heights 50, 90 and 45 repeat the sizes the cell's layouts are drawn for. The members
// row depends on the number of places and collapses to 0 until a successful detail is there.
qreal JQXMyGroupsDetailViewController::heightForRow(ui::TableView *, const ui::IndexPath &indexPath) {
    switch (indexPath.section) {
    case 0:
        return 50;
    case 1:
        return 90;
    case 2:
        return m_viewModel->hasDetail() && m_viewModel->dataModel().isSuccess() ? m_viewModel->cellHeight() : 0;
    default:
        return 45;
    }
}

qreal JQXMyGroupsDetailViewController::heightForFooter(ui::TableView *, int section) {
    if (section < 3)
        return 0.05;
    // The larger height makes room for the refund note, which ends at 70 inside the footer;
    // without it only a gap remains.
    return failed() ? 135 : 55;
}

QWidget *JQXMyGroupsDetailViewController::viewForFooter(ui::TableView *, int section) {
    const qreal w = ui::Screen::width();
    if (section < 3) {
        auto *spacer = new ui::View;
        spacer->setBackgroundColor(Design::hex("#f1f0f6"));
        spacer->setFrame(QRectF(0, 0, w, Design::s(20)));
        return spacer;
    }
    auto *footer = new ui::View;
    footer->setObjectName(QStringLiteral("refundFooterView"));
    footer->setFrame(QRectF(0, 0, w, 80));
    ui::Label *note = label(kRefundNote, 11, Design::hex("#666666"), footer, QStringLiteral("refundNoteLabel"));
    note->setNumberOfLines(0);
    note->setText(kRefundNote);
    // Characters 0 to 2 become a red heading, character 3 is dropped in favour of the line break,
    // and the text goes on from character 4. A reworded kRefundNote must keep a three-character
    // heading followed by one separator.
    note->setAttributedText(span(kRefundNote.left(3), "#ed604f", 13) + QStringLiteral("<br>") +
                            span(kRefundNote.mid(4), "#666666", 11));
    note->setFrame(QRectF(10, 10, w - 20, 60));
    note->setVisible(failed());
    return footer;
}

void JQXMyGroupsDetailViewController::invite() {
    JQXGroupShareView *sheet = JQXGroupShareView::shareInstance();
    QPointer<JQXMyGroupsDetailViewController> self(this);
    // Set anew at each invitation, so the sheet answers to the page that opened it last; the weak
    // pointer turns a choice made after that page is gone into nothing.
    sheet->setBlock([self](int tag) {
        if (!self)
            return;
        if (tag == JQXGroupShareView::kWeChat)
            self->showMsg(QStringLiteral("微信"));
        else if (tag == JQXGroupShareView::kFriends)
            self->showMsg(QStringLiteral("亲友团"));
    });
}

void JQXMyGroupsDetailViewController::openPlayPage() {
    // The address and the product id both come from the detail, so a tap before it has arrived
    // does nothing.
    if (!m_viewModel || !m_viewModel->hasDetail())
        return;
    ui::NavigationController *nav = navigationController();
    if (!nav)
        return;
    auto *page = new JQXTasteDetailViewController;
    page->setDetailUrlString(m_viewModel->dataModel().playUrl);
    page->setProductID(m_viewModel->dataModel().group.productId);
    page->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(page, true);
}

void JQXMyGroupsDetailViewController::backHomeBtn(int tag) {
    // The three buttons all lead to the same place; a tag outside them is ignored.
    if (tag != kHomeTag && tag != kOpenOwnTag && tag != kAgainTag)
        return;
    // Fetched before the tab changes and popped after it, so it is this page's own stack that
    // returns to its root, not that of the tab now selected.
    ui::NavigationController *nav = navigationController();
    if (ui::TabBarController *tabs = tabBarController())
        tabs->setSelectedIndex(groupbuy_ui::kHometasteTab);
    if (nav)
        nav->popToRootViewController(true);
}

void JQXMyGroupsDetailViewController::leftButtonClick() {
    // A paid pay-order page below is not shown again.
    order_pay::goBackPastPayOrder(this);
}
