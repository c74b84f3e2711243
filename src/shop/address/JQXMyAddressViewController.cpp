/*
 * Runs the address list page: it loads the addresses each time the page appears, opens the add and
 * edit pages, and deletes marked rows. Requests go to the view model, whose content signal comes
 * back through contentUpdated and is split by tag into a list or a deletion answer. Marking mode
 * has no flag of its own; the text of the bar's right label is the state, so enterMarkingMode and
 * leaveMarkingMode must keep label, table editing and footer in step. The marks are address ids,
 * turned into row numbers only when the table needs them.
 */
#include "shop/address/JQXMyAddressViewController.h"

#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/Feedback.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/ResourceImage.h"
#include "core/ui/views/JQXAccountForm.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "shop/address/AddressPageSupport.h"
#include "shop/address/JQXAddAddressViewController.h"
#include "shop/address/JQXAddAddressViewModel.h"
#include "shop/address/JQXMyAddressCell.h"
#include "shop/address/JQXMyAddressViewModel.h"

#include <algorithm>

namespace {

constexpr int kFooterHeight = 47;

// Adds the current token to the given parameters at the moment of each request; a "token" already
// in them would be replaced.
QVariantMap withToken(QVariantMap params = {}) {
    params.insert(QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken());
    return params;
}

} // namespace

JQXMyAddressViewController::JQXMyAddressViewController(QObject *parent) : JQXBaseViewController(parent) {}

JQXMyAddressViewController::~JQXMyAddressViewController() {
    // The table outlives nothing of ours, but it must not call back while we go.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

JQXMyAddressViewModel *JQXMyAddressViewController::viewModel() const {
    return m_viewModel.get();
}

void JQXMyAddressViewController::setViewModel(JQXMyAddressViewModel *viewModel) {
    m_viewModel.set(this, viewModel);
}

bool JQXMyAddressViewController::isMarking() const {
    const NavigatonBarView *bar = navigationBarView();
    // The label text is the mode itself, so changing it anywhere else would switch how taps on
    // rows and on the bar are handled. Without a bar the page counts as not marking.
    return bar && bar->rightLabel()->text() == kDelete;
}

void JQXMyAddressViewController::viewDidLoad() {
    JQXBaseViewController::viewDidLoad();
    m_viewModel.bind(this, m_bag, &JQXMyAddressViewController::contentUpdated, &address_page::showNetworkFailure);
    setTitle(kTitle);
    configNavgationBar(kTitle);
    NavigatonBarView *bar = navigationBarView();
    bar->titleLabel()->setFont(ui::Font::systemFont(20));
    bar->rightLabel()->setText(kEdit);
    bar->rightLabel()->setFont(ui::Font::systemFont(16));
    bar->rightLabel()->show();
    bar->leftLabel()->show();
    m_marked.clear();

    const int w = ui::Screen::width();
    auto *hairline = new ui::View(bar);
    hairline->setBackgroundColor(Design::hex("#b2b2b2"));
    hairline->setFrame(QRectF(0, NavigatonBarView::kHeight - 0.5, w, 0.5));

    auto *table = new ui::TableView(ui::TableView::Style::Plain, view());
    table->setObjectName(QStringLiteral("addressTableView"));
    table->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    table->setAllowsMultipleSelectionDuringEditing(true);
    table->setFrame(QRectF(0, NavigatonBarView::kHeight, w, view()->height() - NavigatonBarView::kHeight));
    // numberOfRows and cellForRow use the view model without a null test, so it must be set before
    // the table starts asking this page for rows.
    table->setDataSource(this);
    table->setDelegate(this);
    table->show();
    m_tableView = table;
    addheadView();
}

void JQXMyAddressViewController::contentUpdated(const QVariant &tag) {
    JQXLoading::hideHUDAnimated(true, view());
    // A list answer carries an empty QVariant, whose string is empty, so everything but the
    // deletion tag is handled as a new list.
    if (tag.toString() == JQXMyAddressViewModel::kOrderCenterDelete)
        deletionAnswered();
    else
        listArrived();
}

void JQXMyAddressViewController::viewWillAppear(bool animated) {
    JQXBaseViewController::viewWillAppear(animated);
    address_page::setSystemBarHidden(this, true);
}

void JQXMyAddressViewController::viewDidAppear(bool animated) {
    JQXBaseViewController::viewDidAppear(animated);
    // Fresh after the add or edit page closes.
    loadMyAddressList();
}

// Builds a new footer with the add button at each call. leaveMarkingMode calls it again because
// enterMarkingMode takes the footer away, and m_addButton then points to the new button.
void JQXMyAddressViewController::addheadView() {
    auto *footer = new ui::View;
    footer->resize(ui::Screen::width(), kFooterHeight);
    ui::Button *button = JQXAccountForm::greenButton(QStringLiteral("新增地址"), 16, 5, footer);
    button->setObjectName(QStringLiteral("addAddressButton"));
    button->setFrame(QRectF(20, 0, ui::Screen::width() - 40, kFooterHeight));
    QPointer<JQXMyAddressViewController> self(this);
    button->addAction([self] {
        if (self)
            self->addAddress();
    });
    m_addButton = button;
    m_tableView->setTableFooterView(footer);
}

void JQXMyAddressViewController::loadMyAddressList() {
    m_viewModel->requestMyAddressList(withToken());
}

// Gives the first row holding this id, or nullopt when the list no longer has it. Callers must
// test the result, as a marked address can be gone after a reload.
std::optional<int> JQXMyAddressViewController::rowOf(const QString &aid) const {
    const QList<JQXOrderMyAddressModel> &list = m_viewModel->myAddressArray();
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).aid == aid)
            return i;
    return std::nullopt;
}

void JQXMyAddressViewController::listArrived() {
    m_tableView->reloadData();
    // A reload can move or drop rows while the user is marking, so the selection is rebuilt from
    // the ids.
    if (isMarking())
        restoreMarks();
}

void JQXMyAddressViewController::restoreMarks() {
    // The surviving ids are gathered apart, since m_marked is still being walked. With marks A, B,
    // C and a new list without B, rows A and C are selected and m_marked becomes A, C, in the same
    // order.
    QStringList kept;
    for (const QString &aid : std::as_const(m_marked)) {
        if (const auto row = rowOf(aid)) {
            kept << aid;
            m_tableView->selectRow(ui::IndexPath{0, *row});
        }
    }
    m_marked = kept;
}

int JQXMyAddressViewController::numberOfRows(ui::TableView *, int) {
    return int(m_viewModel->myAddressArray().size());
}

ui::TableViewCell *JQXMyAddressViewController::cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    JQXMyAddressCell *cell = JQXMyAddressCell::jqxMyAddressCellWithTableView(tableView);
    // value() gives a default-made address for a row outside the list, where at() would assert.
    cell->setCellData(m_viewModel->myAddressArray().value(indexPath.row));
    QPointer<JQXMyAddressViewController> self(this);
    // Set for every cell handed out, because prepareForReuse clears the block. The guarded pointer
    // keeps a late tap from reaching a page that is gone.
    cell->setBlock([self](const JQXOrderMyAddressModel &address) {
        if (self)
            self->jumpToAddAddressViewController(address);
    });
    return cell;
}

QWidget *JQXMyAddressViewController::viewForFooter(ui::TableView *, int) {
    // Only an empty view, to fill the height that heightForFooter reserves.
    return new ui::View;
}

void JQXMyAddressViewController::didSelectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    const QList<JQXOrderMyAddressModel> &list = m_viewModel->myAddressArray();
    if (indexPath.row < 0 || indexPath.row >= list.size())
        return;
    // A copy, so the address stays valid if the block below changes the view model's list.
    const JQXOrderMyAddressModel address = list.at(indexPath.row);
    if (isMarking()) {
        // Each id is kept once; deletionAnswered relies on this, as a repeated id would give the
        // same row twice and remove a neighbour as well.
        if (!m_marked.contains(address.aid))
            m_marked << address.aid;
        return;
    }
    // Outside marking mode a tap is an action, not a choice that stays, so the row does not remain
    // selected. A kind other than manage or choose does nothing more.
    tableView->deselectRow(indexPath, true);
    if (m_viewModel->type() == JQXMyAddressViewModel::kManage) {
        jumpToAddAddressViewController(address);
    } else if (m_viewModel->type() == JQXMyAddressViewModel::kChoose) {
        if (m_block)
            m_block(address, false);
        // The page goes back even when no block was set.
        if (ui::NavigationController *nav = navigationController())
            nav->popViewController(true);
    }
}

void JQXMyAddressViewController::didDeselectRow(ui::TableView *, const ui::IndexPath &indexPath) {
    // Deselecting a row counts as unmarking only in marking mode.
    if (!isMarking())
        return;
    const QList<JQXOrderMyAddressModel> &list = m_viewModel->myAddressArray();
    if (indexPath.row >= 0 && indexPath.row < list.size())
        m_marked.removeAll(list.at(indexPath.row).aid);
}

void JQXMyAddressViewController::addAddress() {
    ui::NavigationController *nav = navigationController();
    if (!nav)
        return;
    auto *page = new JQXAddAddressViewController;
    page->setViewModel(new JQXAddAddressViewModel);
    page->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(page, true);
}

void JQXMyAddressViewController::jumpToAddAddressViewController(const JQXOrderMyAddressModel &address) {
    ui::NavigationController *nav = navigationController();
    if (!nav)
        return;
    auto *page = new JQXAddAddressViewController;
    // The edit page gets the address along with the edit kind; addAddress passes neither.
    page->setViewModel(new JQXAddAddressViewModel(JQXAddAddressViewModel::kEdit, address));
    page->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(page, true);
}

void JQXMyAddressViewController::enterMarkingMode() {
    NavigatonBarView *bar = navigationBarView();
    // The label changes before the table starts editing, so isMarking() is already true for
    // selection calls that follow.
    bar->rightLabel()->setText(kDelete);
    bar->leftButton()->setImage(QIcon(), ui::Control::State::Normal);
    bar->leftButton()->setImage(QIcon(), ui::Control::State::Highlighted);
    bar->leftLabel()->setText(kCancel);
    m_marked.clear();
    m_tableView->setEditing(true, true);
    // The add button is not offered while marking.
    m_tableView->setTableFooterView(nullptr);
}

void JQXMyAddressViewController::leaveMarkingMode() {
    NavigatonBarView *bar = navigationBarView();
    bar->leftLabel()->setText(QString());
    // Changed before the table stops editing, so a deselection reported on the way out finds
    // isMarking() false and leaves the marks alone.
    bar->rightLabel()->setText(kEdit);
    bar->leftButton()->setImage(bar->leftButtonPicNormal(), ui::Control::State::Normal);
    bar->leftButton()->setImage(bar->leftButtonPicHighlight(), ui::Control::State::Highlighted);
    m_marked.clear();
    m_tableView->setEditing(false, true);
    addheadView();
}

// One button with two roles: the first press enters marking mode, the next asks to delete what is
// marked. An empty list ignores it, and pressing with nothing marked shows a hint and keeps the
// mode.
void JQXMyAddressViewController::rightButtonClick() {
    if (m_viewModel->myAddressArray().isEmpty())
        return;
    if (!isMarking()) {
        enterMarkingMode();
        return;
    }
    if (m_marked.isEmpty()) {
        JQXAccountForm::showRefusal(QStringLiteral("请选择要删除的地址"), this);
        return;
    }
    auto *alert = new ui::AlertController(Feedback::kAlertTitle, QStringLiteral("您确定要删除选中的地址？"));
    alert->addAction(kCancel, ui::AlertController::ActionStyle::Cancel);
    QPointer<JQXMyAddressViewController> self(this);
    // The request starts only from this confirmation. The alert may outlast the page, hence the
    // guarded pointer.
    alert->addAction(Feedback::kOk, ui::AlertController::ActionStyle::Default, [self] {
        if (!self)
            return;
        JQXLoading::showActivityViewFromHUDTitle(QString(), self->view());
        self->deleteAddress();
    });
    alert->present(this);
}

void JQXMyAddressViewController::deleteAddress() {
    if (m_marked.isEmpty())
        return;
    // The ids travel as one comma-joined string: marks "3" and "8" are sent as "3,8" beside the
    // token.
    m_viewModel->requestDeleteAddress(withToken({{QStringLiteral("ids"), m_marked.join(QLatin1Char(','))}}));
}

void JQXMyAddressViewController::deletionAnswered() {
    if (!m_viewModel->deleteModel().isSuccess()) {
        // Refused: still marking, with its marks and its label.
        JQXLoading::JQXToolTipInWindow(m_viewModel->deleteModel().message, view());
        return;
    }
    JQXLoading::JQXToolTipInWindow(QStringLiteral("删除成功"), view());
    const QStringList gone = m_marked;
    QList<int> rows;
    // The rows are looked up before leaveMarkingMode, which empties the marks. Ids no longer
    // listed are skipped.
    for (const QString &aid : gone)
        if (const auto row = rowOf(aid))
            rows << *row;
    // Highest row first, so a removal never shifts a row still to be removed. For rows 1 and 3,
    // removing 3 and then 1 is right; going upward, the old row 3 would have moved to 2 and
    // removeAt(3) would hit the old row 4.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    QList<ui::IndexPath> paths;
    QList<JQXOrderMyAddressModel> &list = m_viewModel->myAddressArray();
    for (const int row : std::as_const(rows)) {
        list.removeAt(row);
        paths << ui::IndexPath{0, row};
    }
    leaveMarkingMode();
    // The list has already shrunk, so numberOfRows gives the new count, while the paths hold the
    // row numbers from before the removal.
    m_tableView->deleteRows(paths);
    // Reached only after an accepted deletion; a refused one has returned above, so the opener
    // hears nothing of it.
    if (list.isEmpty() && m_block)
        m_block(std::nullopt, true);
}

void JQXMyAddressViewController::leftButtonClick() {
    NavigatonBarView *bar = navigationBarView();
    // While marking, the left button cancels and the page stays; otherwise the base class handles
    // it.
    if (bar && bar->leftLabel()->text() == kCancel) {
        leaveMarkingMode();
        // Marks were cleared but no address changed, so the rows are simply drawn again from the
        // list held.
        m_tableView->reloadData();
        return;
    }
    JQXBaseViewController::leftButtonClick();
}
