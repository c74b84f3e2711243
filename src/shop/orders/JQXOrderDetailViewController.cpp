/*
 * Runs the order detail page, a table of four sections with one row each, drawn from a single view
 * model. Every appearance starts a fetch, and contentUpdated takes both its answer and that of a
 * receipt confirmation, told apart by the signal's tag. A good detail answer redraws the title and
 * the rows, while a good confirmation leaves the page. Taps return from the cells through blocks
 * that lead to the logistics page, the group page or the confirmation dialog.
 */
#include "shop/orders/JQXOrderDetailViewController.h"

#include "core/ui/kit/Design.h"
#include "core/ui/kit/Feedback.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/Makers.h"
#include "core/ui/pages/NavigatonBarView.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "shop/groupbuy/JQXMyGroupsDetailViewController.h"
#include "shop/orders/JQXLogisticViewController.h"
#include "shop/orders/OrderPayment.h"
#include "shop/orders/OrderUI.h"

namespace {

// State 4 alone counts as received. A closed order, state 5, does not, so it leaves the last step
// unmarked and the confirm button unselected, though disabled.
bool isReceived(const QString &status) {
    return status.trimmed() == QLatin1String("4");
}

} // namespace

JQXOrderDetailViewController::JQXOrderDetailViewController(QObject *parent) : JQXBaseViewController(parent) {}

JQXOrderDetailViewController::~JQXOrderDetailViewController() = default;

void JQXOrderDetailViewController::viewDidLoad() {
    JQXBaseViewController::viewDidLoad();
    // A view model given by the opener is kept. Otherwise one with type 0 and no order id is made,
    // because the methods below use m_viewModel without a null check.
    if (!m_viewModel)
        setViewModel(new JQXOrderDetailViewModel);
    const qreal top = NavigatonBarView::kHeight;
    const qreal w = ui::Screen::width();
    m_tableView = new ui::TableView(view());
    m_tableView->setObjectName(QStringLiteral("detailTableView"));
    m_tableView->setBackgroundColor(Design::hex("#f1f0f6"));
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    // The table starts under the page's own bar and takes the remaining height, so the two do not
    // overlap.
    m_tableView->setFrame(QRectF(0, top, w, ui::Screen::height() - top));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    configNavigationBar();
    // Bound last, since contentUpdated rebuilds the bar and reloads the table.
    m_viewModel.bind(this, m_bag, &JQXOrderDetailViewController::contentUpdated,
                     &JQXOrderDetailViewController::requestFailed);
}

void JQXOrderDetailViewController::viewWillAppear(bool animated) {
    JQXBaseViewController::viewWillAppear(animated);
    // The page draws its own bar; the pay page it may replace leaves the system one shown.
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(true, false);
    http();
}

void JQXOrderDetailViewController::configNavigationBar() {
    // Before the first answer the order is not known yet.
    const JQXOrderDetailModel &order = m_viewModel->dataModel();
    // An unsuccessful answer is replaced by a blank model, so a status it may carry does not reach
    // the title.
    Makers::configBackBar(this, JQXOrderDetailViewModel::title(order.isSuccess() ? order : JQXOrderDetailModel{}),
                          ui::Font::boldSystemFont(20));
}

void JQXOrderDetailViewController::http() {
    JQXLoading::showActivityViewFromHUDTitle(Feedback::kLoadingTitle, view());
    m_viewModel->requestOrderDetail();
}

void JQXOrderDetailViewController::confirmReceipt() {
    // Only an order awaiting receipt may be confirmed, whatever the button shows.
    if ((m_currentConfirmReceiptBtn && m_currentConfirmReceiptBtn->isSelected()) ||
        !JQXOrderDetailViewModel::awaitsReceipt(m_viewModel->dataModel().status))
        return;
    // The dialog can outlive the page, so its action holds a guarded pointer. requestReceipt
    // checks the state again when the user agrees, as a new detail may have arrived meanwhile. The
    // loading sign appears only when it returns true, because without a request no answer would
    // come to take the sign away.
    auto *alert = new ui::AlertController(Feedback::kAlertTitle, QStringLiteral("是否确认收货"));
    alert->addAction(Feedback::kCancel, ui::AlertController::ActionStyle::Cancel);
    QPointer<JQXOrderDetailViewController> self(this);
    alert->addAction(Feedback::kOk, ui::AlertController::ActionStyle::Default, [self] {
        if (self && self->m_viewModel->requestReceipt())
            JQXLoading::showActivityViewFromHUDTitle(Feedback::kLoadingTitle, self->view());
    });
    alert->present(this);
}

void JQXOrderDetailViewController::logisticWith(const JQXOrderDetailModel &model) {
    auto *page = new JQXLogisticViewController;
    // The logistics page gets a view model of its own, built from the order passed in here, and
    // does not share this page's.
    page->setViewModel(new JQXLogisticViewModel(model));
    Makers::pushHidingTabBar(this, page);
}

void JQXOrderDetailViewController::getGroupDetailWithGroupID(const QString &groupId, qint64 status) {
    // An order outside a group has nothing to open, so the call ends here without a message.
    if (!JQXOrderDetailViewModel::belongsToGroup(groupId))
        return;
    JQXMyGroupsDetailViewController::openGroup(this, int(status), groupId);
}

void JQXOrderDetailViewController::contentUpdated(const QVariant &tag) {
    // Both kinds of answer end a wait, so the loading sign goes before the tag is looked at.
    JQXLoading::hideHUDAnimated(true, view());
    // A detail answer is signalled with a null variant, which does not match kUpdateTag and so
    // falls through to the detail part below.
    if (tag.toString() == JQXOrderDetailViewModel::kUpdateTag) {
        const JQXForgotPasswordModel &answer = m_viewModel->orderUpdateModel();
        if (!answer.isSuccess()) {
            JQXLoading::JQXToolTipInWindow(answer.message, view());
            return;
        }
        // A confirmed order is not reloaded here; the page closes the same way as with its back
        // button.
        leftButtonClick();
        return;
    }
    const JQXOrderDetailModel &detail = m_viewModel->dataModel();
    // The view model already holds the failed answer at this point. Skipping the reload keeps the
    // rows on screen as they were drawn, with the server's message shown over them.
    if (!detail.isSuccess()) {
        JQXLoading::JQXToolTipInWindow(detail.message, view());
        return;
    }
    configNavigationBar();
    m_tableView->reloadData();
}

void JQXOrderDetailViewController::requestFailed(const rx::Error &) {
    Feedback::showNetworkFailure(view());
}

JQXOrderDetailCell *JQXOrderDetailViewController::cellOf(Section section) const {
    if (!m_tableView)
        return nullptr;
    // With no such row in the table the cast yields null, so callers have to check the result, as
    // the two getters below do.
    return qobject_cast<JQXOrderDetailCell *>(m_tableView->cellForRow(ui::IndexPath{section, 0}));
}

ui::Button *JQXOrderDetailViewController::logisticsButton() const {
    JQXOrderDetailCell *cell = cellOf(kActionSection);
    return cell ? cell->logisticsBtn() : nullptr;
}

ui::Label *JQXOrderDetailViewController::statusLabel() const {
    JQXOrderDetailCell *cell = cellOf(kInfoSection);
    return cell ? cell->orderStatusLabel() : nullptr;
}

int JQXOrderDetailViewController::numberOfSections(ui::TableView *) {
    return 4;
}

int JQXOrderDetailViewController::numberOfRows(ui::TableView *, int) {
    return 1;
}

qreal JQXOrderDetailViewController::heightForRow(ui::TableView *, const ui::IndexPath &indexPath) {
    switch (indexPath.section) {
    case kStatusSection:
        return 100;
    case kInfoSection:
        return 135;
    case kActionSection:
        return 72;
    default:
        // The goods row is 90 high, and 40 more when the group strip is needed. Group id "57"
        // gives 130, while "0" or a blank id gives 90. The height follows the loaded order, so it
        // can change with a reload.
        return JQXOrderDetailViewModel::belongsToGroup(m_viewModel->dataModel().groupId) ? 130 : 90;
    }
}

ui::TableViewCell *JQXOrderDetailViewController::cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    // The section number doubles as the cell's kind and ends up in the reuse identifier. The
    // values of Section here and Kind in the cell must therefore stay equal.
    JQXOrderDetailCell *cell = JQXOrderDetailCell::jqxOrderDetaiCellWithTableView(tableView, indexPath.section);
    const JQXOrderDetailModel &d = m_viewModel->dataModel();
    const bool loaded = d.isSuccess();
    QPointer<JQXOrderDetailViewController> self(this);
    switch (indexPath.section) {
    case kStatusSection:
        // Written on each pass, true or false, because a reused cell may still carry the mark of
        // an earlier draw.
        cell->rightBtn()->setSelected(isReceived(d.status));
        break;
    case kInfoSection:
        if (loaded)
            cell->setModel_info(d);
        break;
    case kActionSection: {
        ui::Button *confirm = cell->confirmReceitpBtn();
        const bool received = isReceived(d.status);
        // State 4 gives a grey, selected, disabled button; state 3 a red, enabled one; state 2 a
        // red, disabled one. Colour and selection follow "received", whereas enabling follows
        // "awaits receipt".
        confirm->setSelected(received);
        confirm->setBackgroundColor(Design::hex(received ? "#ababab" : "#ed604f"), ui::Control::State::Normal);
        // Any state but awaiting receipt leaves the button inert.
        confirm->setEnabled(JQXOrderDetailViewModel::awaitsReceipt(d.status));
        // confirmReceipt reads the selection from this button. The pointer clears itself if the
        // cell is destroyed.
        m_currentConfirmReceiptBtn = confirm;
        // The block guards the page and reads the order at the moment of the tap, so it works on
        // the newest answer and not on the one this row was drawn from.
        cell->setBlock([self](int tag, const JQXOrderDetailModel &) {
            if (!self)
                return;
            if (tag == JQXOrderDetailCell::kConfirmReceiptTag)
                self->confirmReceipt();
            else if (tag == JQXOrderDetailCell::kLogisticsTag)
                self->logisticWith(self->m_viewModel->dataModel());
        });
        break;
    }
    default:
        if (loaded)
            cell->setModel_product(d);
        // The group id comes from the order the cell shows, but the type comes from the view
        // model, which sets it anew with each stored detail.
        cell->setBlock_product([self](int tag, const JQXOrderDetailModel &model) {
            if (self && tag == JQXOrderDetailCell::kGroupDetailTag)
                self->getGroupDetailWithGroupID(model.groupId, self->m_viewModel->eType());
        });
        break;
    }
    return cell;
}

// Serves the back button and also the end of a successful confirmation.
void JQXOrderDetailViewController::leftButtonClick() {
    order_pay::goBackPastPayOrder(this);
}
