/*
 * Shows a paged list of collected offers and lets the user delete several at once. The view model
 * delivers an answer with a tag: the delete tag leads to the row removal, and other tags mean the
 * rows were loaded again. Editing is not kept in a flag but read from the navigation bar's right
 * title, so the titles, the table's editing state and the selection have to change together. Rows
 * are known to the service by collection id and to the table by position. A deletion therefore
 * keeps the ids it sent and turns them back into positions when the answer comes.
 */
#include "treasure/JQXCollectViewController.h"

#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/Feedback.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/PagedListBinding.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "treasure/JQXBoxRules.h"
#include "treasure/JQXNewBoxInfoViewController.h"

namespace {

// These titles are also compared with the bar's labels to tell the editing state, so the same
// constants must be used for setting and testing.
const QString kEdit = QStringLiteral("编辑");
const QString kDelete = QStringLiteral("删除");
const QString kCancel = QStringLiteral("取消");

// Does not call show(): the labels made here get their parent before that parent is shown, and Qt
// shows such children together with it.
ui::Label *makeLabel(QWidget *parent, const QString &name, qreal size, const QColor &color) {
    auto *l = new ui::Label(parent);
    l->setObjectName(name);
    l->setFont(ui::Font::systemFont(size));
    l->setTextColor(color);
    return l;
}

// A selected row shows "Chat_select_1" as its selection mark.
void showSelectMark(ui::TableViewCell *cell, bool selected) {
    // The mark's place is found by object name; a null cell, as for a row that has none at the
    // moment, or a cell without that view is passed over.
    QWidget *mark = cell ? cell->findChild<QWidget *>(QStringLiteral("selectionMarkView")) : nullptr;
    if (!mark)
        return;
    auto *image = mark->findChild<ui::ImageView *>(QStringLiteral("selectMarkImageView"));
    // The picture is made the first time the row is selected and afterwards only shown or hidden,
    // so a reused cell does not collect several.
    if (!image && selected) {
        image = new ui::ImageView(resourceImage(QStringLiteral("Chat_select_1")), mark);
        image->setObjectName(QStringLiteral("selectMarkImageView"));
        // Taps on the mark go through to what lies under it.
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Centres a 22 by 22 picture: in a mark view 40 wide the left edge is 20 - 11 = 9.
        image->setFrame(QRectF(mark->width() / 2.0 - 11, mark->height() / 2.0 - 11, 22, 22));
    }
    if (image)
        image->setVisible(selected);
}

} // namespace

// The row

JQXCollectTableViewCell::JQXCollectTableViewCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : ui::TableViewCell(style, reuseIdentifier, parent) {
    initViews();
}

void JQXCollectTableViewCell::initViews() {
    m_iconImageView = new ui::ImageView(contentView());
    m_iconImageView->setObjectName(QStringLiteral("iconImageView"));
    // The radius grows with the screen: a height of 568 gives 5.
    m_iconImageView->setCornerRadius(ui::Screen::height() * 0.008802816901408451);
    m_dateLabel = makeLabel(contentView(), QStringLiteral("dateLabel"), 12, Design::hex("#888888"));
    m_dateLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_nameLabel = makeLabel(contentView(), QStringLiteral("nameLabel"), 16, Qt::black);
    m_contextLabel = makeLabel(contentView(), QStringLiteral("contextLabel"), 14, Design::hex("#888888"));
    m_contextLabel->setNumberOfLines(1);
    // A child of the cell itself, unlike the other parts, so layoutSubviews places it in the
    // cell's coordinates and not the content view's.
    m_bottomLine = new ui::View(this);
    m_bottomLine->setBackgroundColor(Design::hex("#cecece"));
    m_topLine = new ui::View(contentView());
    m_topLine->setObjectName(QStringLiteral("topLineView"));
    m_topLine->setBackgroundColor(Design::hex("#cecece"));
    // Hidden explicitly, so it stays hidden when the cell is shown, until setTopLineShown asks for
    // it.
    m_topLine->hide();
}

void JQXCollectTableViewCell::setCellData(const JQXCollectModel &model) {
    m_iconImageView->setImageUrl(Design::imageUrl(model.pic), resourceImage(QStringLiteral("treasure_box_header")));
    m_dateLabel->setText(model.addTime);
    m_nameLabel->setText(model.title);
    m_contextLabel->setText(model.content);
}

void JQXCollectTableViewCell::setTopLineShown(bool shown) {
    m_topLine->setVisible(shown);
}

void JQXCollectTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const qreal w = contentView()->width();
    const qreal h = contentView()->height();
    // A content height of 80 gives a picture of 50 at y 15. The name then runs from 10 to 35 and
    // the advert text from 35 to 70, both starting at x 75.
    const qreal side = h - 30;
    m_iconImageView->setFrame(QRectF(15, (h - side) / 2, side, side));
    // Also in proportion to the screen height: 568 gives a width of 85. The name ends where this
    // label begins, so a wider date shortens the name.
    const qreal dateWidth = ui::Screen::height() * 0.14964788732394366;
    m_dateLabel->setFrame(QRectF(w - 10 - dateWidth, m_iconImageView->y(), dateWidth, side / 3));
    const qreal left = m_iconImageView->frame().right() + 10;
    m_nameLabel->setFrame(QRectF(left, 10, m_dateLabel->x() - left, side / 2));
    m_contextLabel->setFrame(
        QRectF(left, m_nameLabel->frame().bottom(), w - 10 - left, h - 10 - m_nameLabel->frame().bottom()));
    m_bottomLine->setFrame(QRectF(0, height() - 0.5, width(), 0.5));
    m_topLine->setFrame(QRectF(0, 0, w, 0.5));
}

// The page

JQXCollectViewController::JQXCollectViewController(QObject *parent) : JQXBaseViewController(parent) {}

JQXCollectViewController::~JQXCollectViewController() = default;

void JQXCollectViewController::viewDidLoad() {
    JQXBaseViewController::viewDidLoad();
    m_line = new ui::View(view());
    m_line->setObjectName(QStringLiteral("navigationLine"));
    m_line->setBackgroundColor(Design::hex("#b2b2b2"));
    m_line->show();
    configNavgationBar(QStringLiteral("优惠收藏"));
    navigationBarView()->titleLabel()->setFont(ui::Font::systemFont(20));
    navigationBarView()->rightLabel()->setText(kEdit);
    navigationBarView()->rightLabel()->show();
    createTableView();
    m_viewModel.bind(this, m_bag, &JQXCollectViewController::contentUpdated, &JQXCollectViewController::requestFailed);
    // Sent with the stored token, empty without a user.
    bindPagedList(m_tableView, m_viewModel.get(), m_bag);
    // Comes last, so the table and the handlers are in place before a page of rows arrives.
    loadCollectList();
}

void JQXCollectViewController::createTableView() {
    m_tableView = new ui::TableView(ui::TableView::Style::Plain, view());
    m_tableView->setObjectName(QStringLiteral("collectTableView"));
    m_tableView->setBackgroundColor(Design::hex("#f1f0f6"));
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setAllowsMultipleSelectionDuringEditing(true);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    treasure::addRefreshHeader(m_tableView, false);
    m_tableView->show();
    // Called by hand to give the new table its frame without waiting for the next layout pass.
    viewDidLayoutSubviews();
}

void JQXCollectViewController::viewDidLayoutSubviews() {
    JQXBaseViewController::viewDidLayoutSubviews();
    const qreal w = view()->width();
    const qreal top = NavigatonBarView::kHeight;
    // Either view may still be null here, since a layout pass can come before viewDidLoad has made
    // both.
    if (m_line)
        m_line->setFrame(QRectF(0, top, w, 0.5));
    if (m_tableView)
        m_tableView->setFrame(QRectF(0, top + 0.5, w, view()->height() - top - 0.5));
}

void JQXCollectViewController::viewWillAppear(bool animated) {
    // The page draws its own bar, so the controller's bar is hidden while it shows and brought
    // back in viewWillDisappear.
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(true);
    JQXBaseViewController::viewWillAppear(animated);
}

void JQXCollectViewController::viewWillDisappear(bool animated) {
    JQXBaseViewController::viewWillDisappear(animated);
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(false);
}

void JQXCollectViewController::loadCollectList() {
    if (m_viewModel)
        m_viewModel->refresh();
}

// Editing

bool JQXCollectViewController::isEditingOffers() const {
    // The right title is the only record of the mode; rightButtonClick and the row selection
    // handlers depend on it.
    return navigationBarView() && navigationBarView()->rightLabel()->text() == kDelete;
}

void JQXCollectViewController::setEditingOffers(bool editing) {
    NavigatonBarView *bar = navigationBarView();
    // The title changes first, because from this line on isEditingOffers answers with the new
    // mode.
    bar->rightLabel()->setText(editing ? kDelete : kEdit);
    bar->leftLabel()->setText(editing ? kCancel : QString());
    bar->leftLabel()->setVisible(editing);
    // A null icon takes the back arrow away while "取消" stands in its place; both button states are
    // set so that a press does not bring the arrow back.
    const QIcon back = editing ? QIcon() : QIcon(platform::Resources::imagePath(QStringLiteral("returnblack")));
    bar->leftButton()->setImage(back, ui::Control::State::Normal);
    bar->leftButton()->setImage(back, ui::Control::State::Highlighted);
    // Both entering and leaving start from an empty selection, so marks from an earlier round are
    // not carried over.
    clearSelection();
    m_tableView->setEditing(editing, true);
}

void JQXCollectViewController::clearSelection() {
    // Emptied before the table is checked, so the remembered order goes even when there is no
    // table.
    m_selectionOrder.clear();
    if (!m_tableView)
        return;
    for (const ui::IndexPath &path : m_tableView->indexPathsForSelectedRows()) {
        m_tableView->deselectRow(path);
        showSelectMark(m_tableView->cellForRow(path), false);
    }
}

QStringList JQXCollectViewController::selectedIds() const {
    QStringList selected;
    if (!m_tableView || !m_viewModel)
        return selected;
    const QList<JQXCollectModel> &rows = m_viewModel->dataArray();
    for (const ui::IndexPath &path : m_tableView->indexPathsForSelectedRows()) {
        // A selected position past the end of the rows has no id and is left out.
        if (path.row < rows.size())
            selected << rows.at(path.row).collectId;
    }
    // The table's selection decides which; the order they were chosen in, the order.
    QStringList ids;
    // With A, B and C selected and C, then A remembered, this gives C, A. An id that is remembered
    // but no longer selected is dropped.
    for (const QString &id : m_selectionOrder) {
        if (selected.contains(id) && !ids.contains(id))
            ids << id;
    }
    // Selected rows missing from the remembered order follow in the table's order, so the example
    // ends as C, A, B and no selected id is lost.
    for (const QString &id : std::as_const(selected)) {
        if (!ids.contains(id))
            ids << id;
    }
    return ids;
}

void JQXCollectViewController::rightButtonClick() {
    // An empty list has nothing to edit, so the button does nothing.
    if (!m_viewModel || m_viewModel->dataArray().isEmpty())
        return;
    if (!isEditingOffers()) {
        setEditingOffers(true);
        return;
    }
    if (selectedIds().isEmpty()) {
        showNotice(QStringLiteral("请选择要删除的收藏信息"), false);
        return;
    }
    showNotice(QStringLiteral("您确定要删除选中的收藏信息？"), true);
}

void JQXCollectViewController::leftButtonClick() {
    // The left button has two jobs, told apart by its title: leaving the editing, or the base
    // page's own action.
    if (navigationBarView()->leftLabel()->text() == kCancel) {
        setEditingOffers(false);
        return;
    }
    JQXBaseViewController::leftButtonClick();
}

void JQXCollectViewController::showNotice(const QString &message, bool confirm) {
    auto *alert = new ui::AlertController(QStringLiteral("温馨提示"), message);
    if (confirm) {
        alert->addAction(kCancel, ui::AlertController::ActionStyle::Cancel);
        // The alert may still be open when the page is gone, so its action holds a guarded pointer
        // and checks it.
        QPointer<JQXCollectViewController> self(this);
        alert->addAction(QStringLiteral("确定"), ui::AlertController::ActionStyle::Default, [self] {
            if (!self)
                return;
            // Shown before the request; deleteCollect takes it down itself when nothing is sent,
            // otherwise contentUpdated does.
            JQXLoading::showActivityViewFromHUDTitle(QString(), self->view());
            self->deleteCollect();
        });
    } else {
        alert->addAction(QStringLiteral("确定"));
    }
    alert->present(this);
}

void JQXCollectViewController::deleteCollect() {
    // Read again on confirmation, so what is sent is the selection at this moment and not the one
    // at the time of the question.
    const QStringList ids = selectedIds();
    if (ids.isEmpty() || !m_viewModel) {
        JQXLoading::hideHUDAnimated(true, view());
        return;
    }
    // Kept apart from the selection, which may change before the answer; deleted() removes exactly
    // these ids.
    m_deleting = ids;
    m_viewModel->requestDeleteCollect(
        {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
         {QStringLiteral("ids"), ids.join(QLatin1Char(','))}});
}

// Answers

void JQXCollectViewController::contentUpdated(const QVariant &tag) {
    // The indicator goes for either kind of answer, before the tag is looked at.
    JQXLoading::hideHUDAnimated(true, view());
    if (tag.toString() == JQXCollectViewModel::kDeleteTag) {
        deleted();
        return;
    }
    // The rows were reloaded: what was chosen before is no longer.
    clearSelection();
    if (m_viewModel->dataArray().isEmpty())
        JQXLoading::JQXToolTipInWindow(QStringLiteral("暂无信息"), view());
}

void JQXCollectViewController::deleted() {
    const JQXDeleteCollectModel &answer = m_viewModel->deleteModel();
    if (!answer.isSuccess()) {
        // Still editing, with "删除", so the user may try again.
        JQXLoading::JQXToolTipInWindow(answer.message, view());
        return;
    }
    JQXLoading::JQXToolTipInWindow(QStringLiteral("删除成功"), view());
    const QStringList gone = m_deleting;
    m_deleting.clear();
    // Must come before the rows are removed: the selected positions cleared here still refer to
    // the old list.
    setEditingOffers(false);
    QList<ui::IndexPath> paths;
    QList<JQXCollectModel> &rows = m_viewModel->dataArray();
    // Walks backwards so a removal does not shift the rows still to be checked. With A, B, C, D
    // and B, D gone, row 3 goes, then row 1; prepending gives the positions 1, 3 as they were
    // before the deletion.
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        if (gone.contains(rows.at(i).collectId)) {
            paths.prepend(ui::IndexPath(0, int(i)));
            rows.removeAt(i);
        }
    }
    // The table is told last, when numberOfRows already gives the reduced count.
    m_tableView->deleteRows(paths);
}

void JQXCollectViewController::requestFailed(const rx::Error &error) {
    // Serves list and delete failures alike; the mode, the selection and the rows stay as they
    // are.
    Feedback::showFailure(error, view());
}

// The table

int JQXCollectViewController::numberOfRows(ui::TableView *, int) {
    return m_viewModel ? int(m_viewModel->dataArray().size()) : 0;
}

ui::TableViewCell *JQXCollectViewController::cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    auto *cell =
        qobject_cast<JQXCollectTableViewCell *>(tableView->dequeueReusableCell(JQXCollectTableViewCell::kIdentifier));
    // The cast gives null when there is no cell to reuse, and also for a cell of another type.
    if (!cell)
        cell = new JQXCollectTableViewCell;
    // Set for every row, not just the first, because a reused cell may still show the line from
    // its earlier place.
    cell->setTopLineShown(indexPath.row == 0);
    // value() gives an empty model for a position outside the list, where at() would assert.
    cell->setCellData(m_viewModel->dataArray().value(indexPath.row));
    return cell;
}

QWidget *JQXCollectViewController::viewForHeader(ui::TableView *tableView, int) {
    auto *header = new ui::View;
    header->setObjectName(QStringLiteral("collectSectionHeader"));
    header->setBackgroundColor(Design::hex("#f1f0f6"));
    header->resize(tableView->width(), 30);
    ui::Label *label = makeLabel(header, QStringLiteral("recentLabel"), 15, Design::hex("#888888"));
    // The leading spaces act as the left margin, since the label itself starts at 0.
    label->setText(QStringLiteral("     最近30天"));
    label->setFrame(QRectF(0, 0, 100, 30));
    auto *line = new ui::View(header);
    line->setBackgroundColor(Design::hex("#cecece"));
    line->setFrame(QRectF(0, 29.5, tableView->width(), 0.5));
    return header;
}

void JQXCollectViewController::willDisplayCell(ui::TableView *tableView, ui::TableViewCell *cell,
                                               const ui::IndexPath &indexPath) {
    // A cell coming into view may have served another row, so its mark is set from the table's
    // selection each time, on or off.
    showSelectMark(cell, tableView->isEditing() && tableView->indexPathsForSelectedRows().contains(indexPath));
}

void JQXCollectViewController::didSelectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    if (!m_viewModel || indexPath.row >= m_viewModel->dataArray().size())
        return;
    const JQXCollectModel &row = m_viewModel->dataArray().at(indexPath.row);
    if (isEditingOffers()) {
        // Removing before appending keeps each id once and puts the latest choice at the end.
        m_selectionOrder.removeAll(row.collectId);
        m_selectionOrder << row.collectId;
        showSelectMark(tableView->cellForRow(indexPath), true);
        return;
    }
    // Outside editing a tap only opens the box, so the row does not stay selected.
    tableView->deselectRow(indexPath, true);
    JQXNewBoxInfoViewController::openFromList(this, row.packetId);
}

void JQXCollectViewController::didDeselectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    if (!isEditingOffers() || !m_viewModel || indexPath.row >= m_viewModel->dataArray().size())
        return;
    // Keeps the remembered order in step with the table, so choosing the row again later puts it
    // last.
    m_selectionOrder.removeAll(m_viewModel->dataArray().at(indexPath.row).collectId);
    showSelectMark(tableView->cellForRow(indexPath), false);
}
