/*
 * Loads the cart once, lists its lines and hands the marked ones to the order page. Three members
 * hold the state: m_listes the lines in the service's order, m_counts the current count for each
 * line's id, and m_marked the ids in the order they were marked. Rows only mirror this state;
 * their taps come back through the block and the delegate, change it, and end in
 * refreshBottomBar() where the sum is touched. Totals are worked out from the three members each
 * time and not stored, so they can't drift from them.
 */
#include "shop/goods/JQXShopCarViewController.h"

#include "core/net/Failure.h"
#include "core/net/JsonMap.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "shop/data/ShopMoney.h"
#include "shop/data/ShopPageRequest.h"
#include "shop/goods/GoodsPageSupport.h"
#include "shop/orders/JQXSureOrderViewController.h"

#include <QIcon>

namespace {

// The number is that of pieces, not of lines: two marked lines with counts 2 and 3 show 5.
QString settleTitle(int pieces) {
    return QStringLiteral("结算（%1）").arg(pieces);
}

} // namespace

JQXShopCarViewController::JQXShopCarViewController(QObject *parent) : ui::ViewController(parent) {
    setTitle(kTitle);
}

JQXShopCarViewController::~JQXShopCarViewController() = default;

void JQXShopCarViewController::viewDidLoad() {
    setupNavgationBar();
    setupBottomView();
    setupTableView();
    // Asked for last, because listAnswered() uses the table and the bottom bar without checking
    // that they exist.
    requestShopCarlist();
}

void JQXShopCarViewController::viewWillAppear(bool animated) {
    Q_UNUSED(animated);
    // The page needs the bar for its title and back button, so it is shown at each appearance,
    // whatever the page before did with it.
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(false, false);
}

void JQXShopCarViewController::viewDidLayoutSubviews() {
    layoutBars();
}

void JQXShopCarViewController::setupNavgationBar() {
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
    if (ui::NavigationController *nav = navigationController()) {
        nav->navigationBar()->setTitleColor(Design::hex("#000000"));
        nav->navigationBar()->setTitleFont(ui::Font::systemFont(18));
    }
    QPointer<JQXShopCarViewController> self(this);
    navigationItem()->setLeftBarButtonItem(goods_page::backItem([self] {
        if (self)
            self->leftButtonClick();
    }));
}

void JQXShopCarViewController::setupTableView() {
    m_tableView = new ui::TableView(view());
    m_tableView->setObjectName(QStringLiteral("shopCarTableView"));
    m_tableView->setBackgroundColor(Design::hex("#f1f0f6"));
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->registerClass<JQXShopCarCell>(JQXShopCarCell::kIdentifier);
    // Framed before the data source is set, so the table has its size when it first asks for rows.
    layoutBars();
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->show();
}

void JQXShopCarViewController::setupBottomView() {
    m_bottomView = new ui::View(view());
    m_bottomView->setObjectName(QStringLiteral("shopCarBottomView"));
    m_bottomView->setBackgroundColor(Qt::white);
    auto *line = new ui::View(m_bottomView);
    // layoutBars() finds this line and the three labels below by their object names and uses them
    // unchecked; a name changed here must change there too.
    line->setObjectName(QStringLiteral("topLineView"));
    line->setBackgroundColor(Design::hex("#d8d8d8"));

    m_selectAll = new ui::Button(m_bottomView);
    m_selectAll->setObjectName(QStringLiteral("selectAllButton"));
    m_selectAll->setImage(QIcon(resourceImage(QStringLiteral("unselected"))));
    QPointer<JQXShopCarViewController> self(this);
    m_selectAll->addAction([self] {
        if (self)
            self->selectedBtnClicked();
    });
    auto text = [this](const QString &value, const char *hex, const QString &name) {
        auto *label = new ui::Label(value, m_bottomView);
        label->setObjectName(name);
        label->setFont(ui::Font::boldSystemFont(15));
        label->setTextColor(Design::hex(hex));
        return label;
    };
    text(QStringLiteral("全选"), "#000000", QStringLiteral("selectAllLabel"));
    text(QStringLiteral("合计"), "#000000", QStringLiteral("sumTitleLabel"));
    // Kept in a member because its text changes with the marks; the two fixed labels are reached
    // by name alone.
    m_allprice = text(QStringLiteral("0.00"), "#ed604f", QStringLiteral("allpriceLabel"));

    m_settlement = new ui::Button(settleTitle(0), m_bottomView);
    m_settlement->setObjectName(QStringLiteral("settlementButton"));
    m_settlement->setBackgroundColor(Design::hex("#ed604f"));
    m_settlement->setTitleColor(Design::hex("#ffffff"));
    m_settlement->setFont(ui::Font::boldSystemFont(15));
    m_settlement->addAction([self] {
        if (self)
            self->gotoSureOrderController();
    });
    // The table doesn't exist yet at this point; layoutBars() skips it and places the bar.
    layoutBars();
    m_bottomView->show();
}

// Runs on each layout pass and also after each change of the sum, since the labels are as wide as
// their texts.
void JQXShopCarViewController::layoutBars() {
    const qreal w = view()->width();
    const qreal h = view()->height();
    if (m_tableView)
        m_tableView->setFrame(
            QRectF(0, Design::s(10), w, std::max<qreal>(0, h - Design::kBottomBarHeight - Design::s(10))));
    if (!m_bottomView)
        return;
    m_bottomView->setFrame(QRectF(0, h - Design::kBottomBarHeight, w, Design::kBottomBarHeight));
    m_bottomView->findChild<ui::View *>(QStringLiteral("topLineView"))->setFrame(QRectF(0, 0, w, 0.5));
    const QSize mark = resourceImage(QStringLiteral("unselected")).size();
    m_selectAll->setFrame(
        QRectF(Design::s(10), (Design::kBottomBarHeight - mark.height()) / 2.0, mark.width(), mark.height()));
    // Each label starts at the right edge of the one before it plus its own gap. At a scale of 1,
    // a mark ending at 30 puts the first label at 40; if that is 30 wide it ends at 70, and the
    // next starts at 110. The order of this list is therefore the order on screen.
    qreal x = m_selectAll->frame().right();
    for (const auto &[name, gap] : {std::pair{QStringLiteral("selectAllLabel"), Design::s(10)},
                                    std::pair{QStringLiteral("sumTitleLabel"), Design::s(40)},
                                    std::pair{QStringLiteral("allpriceLabel"), Design::s(5)}}) {
        auto *label = m_bottomView->findChild<ui::Label *>(name);
        const QSizeF size = label->sizeThatFits(QSizeF(w, Design::kBottomBarHeight));
        label->setFrame(QRectF(x + gap, (Design::kBottomBarHeight - size.height()) / 2.0, size.width(), size.height()));
        x = label->frame().right();
    }
    m_settlement->setFrame(QRectF(w - Design::s(100), 0, Design::s(100), Design::kBottomBarHeight));
}

// ---- the lines ----

void JQXShopCarViewController::requestShopCarlist() {
    // The answer may come after the page has gone, so both callbacks hold it weakly and do nothing
    // then.
    QPointer<JQXShopCarViewController> self(this);
    m_bag << shop::pageRequest(
        shop::Method::Get, QStringLiteral("cart/list"),
        {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
         {QStringLiteral("source"), QStringLiteral("ios")}},
        [self](const QJsonValue &answer) {
            if (self)
                self->listAnswered(answer);
        },
        [self](const rx::Error &) {
            // Said, not left as an empty cart that looks like one.
            if (self)
                JQXLoading::JQXToolTipInWindow(Failure::kNetworkTip, self->view());
        });
}

void JQXShopCarViewController::listAnswered(const QJsonValue &answer) {
    // The lines themselves come under "resultCode". An answer counts only if it reports success
    // and this is an array; otherwise its own message is shown, or the network tip when it has
    // none, and the lines stay as they are.
    const QJsonValue lines = answer.toObject().value(QLatin1String("resultCode"));
    if (!json::isSuccess(answer) || !lines.isArray()) {
        const QString message = json::text(answer, u"message");
        JQXLoading::JQXToolTipInWindow(message.isEmpty() ? Failure::kNetworkTip : message, view());
        return;
    }
    for (const QJsonValue &value : lines.toArray()) {
        // Lines are added to those already held. One without an id is dropped, since marks and
        // counts are kept by id, and a repeated id keeps its first line and the count it has by
        // now.
        const JQXShopCarModel line = JQXShopCarModel::getShopcarModelWithdictionary(value.toObject());
        // A line stands once; the lines are told apart by id.
        if (line.aid.isEmpty() || m_counts.contains(line.aid))
            continue;
        m_listes << line;
        // The count comes as text: " 3 " gives 3, while text that is no number gives 0 and is
        // raised to kLeastCount. Each line in m_listes gets its entry here, which lets m_counts
        // serve as the test for a known line.
        m_counts.insert(line.aid, std::max(kLeastCount, int(line.num.trimmed().toLongLong())));
    }
    m_tableView->reloadData();
    refreshBottomBar();
}

// Follows the order of marking, not that of the cart: marking the third line and then the first
// gives the third one first.
QList<JQXShopCarModel> JQXShopCarViewController::attentions() const {
    QList<JQXShopCarModel> lines;
    for (const QString &aid : m_marked)
        for (const JQXShopCarModel &line : m_listes)
            if (line.aid == aid)
                lines << line;
    return lines;
}

// Walks m_marked just as attentions() does, so the count at an index belongs to the line at the
// same index there.
QStringList JQXShopCarViewController::goodsCounts() const {
    QStringList counts;
    for (const QString &aid : m_marked)
        counts << QString::number(count(aid));
    return counts;
}

int JQXShopCarViewController::totalNum() const {
    int pieces = 0;
    for (const QString &aid : m_marked)
        pieces += count(aid);
    return pieces;
}

// Added up in whole cents, so no rounding creeps in: a line at 1250 cents with a count of 2 adds
// 2500. The count is the current one from the page, not the line's `num`.
qint64 JQXShopCarViewController::totalPriceCents() const {
    qint64 cents = 0;
    for (const JQXShopCarModel &line : attentions())
        cents += count(line.aid) * ShopMoney::cents(line.price);
    return cents;
}

void JQXShopCarViewController::refreshBottomBar() {
    m_settlement->setTitle(settleTitle(totalNum()));
    m_allprice->setText(ShopMoney::yuan(totalPriceCents()));
    // A longer sum needs a wider label, so the bar is laid out again after the texts are set.
    layoutBars();
}

// Looks only at the rows on screen. Null means the line is scrolled away, and that needs no
// repair, because cellForRow() sets the mark when the line comes back.
JQXShopCarCell *JQXShopCarViewController::rowOf(const QString &aid) const {
    for (ui::TableViewCell *cell : m_tableView->visibleCells())
        if (auto *row = qobject_cast<JQXShopCarCell *>(cell); row && row->model().aid == aid)
            return row;
    return nullptr;
}

void JQXShopCarViewController::markTapped(const JQXShopCarModel &line) {
    // A tap from a row whose line isn't in the list changes nothing.
    if (!m_counts.contains(line.aid))
        return;
    // Decided from m_marked and not from the row's picture, so the state kept by the page settles
    // what a tap means.
    const bool marking = !m_marked.contains(line.aid);
    if (marking)
        m_marked << line.aid;
    else
        m_marked.removeAll(line.aid);
    // Only this one row changes, so it is set directly and the table isn't reloaded.
    if (JQXShopCarCell *row = rowOf(line.aid))
        row->setMark(marking ? QStringLiteral("1") : QStringLiteral("0"));
    refreshBottomBar();
}

void JQXShopCarViewController::selectedBtnClicked() {
    // The button's selected state is the switch: each tap turns it over, and all lines follow.
    const bool all = !m_selectAll->isSelected();
    m_selectAll->setSelected(all);
    m_selectAll->setImage(QIcon(resourceImage(all ? QStringLiteral("selected") : QStringLiteral("unselected"))));
    // Emptied first in both cases. When marking all, this keeps a line that was already marked
    // from standing twice and being counted twice, and it puts the marks in the cart's order.
    m_marked.clear();
    if (all)
        for (const JQXShopCarModel &line : m_listes)
            m_marked << line.aid;
    // Any number of rows may have changed, so they are all filled again from m_marked.
    m_tableView->reloadData();
    refreshBottomBar();
}

// Takes the line from the cell and the direction from the button's tag. The new count goes into
// m_counts and then to the row, while the line's own `num` keeps the value the service sent.
void JQXShopCarViewController::changeGoogscount(JQXShopCarCell *cell, ui::Button *button) {
    if (!cell || !button || !m_counts.contains(cell->model().aid))
        return;
    const QString aid = cell->model().aid;
    int value = count(aid);
    if (button->tag() == JQXShopCarCell::kPlusTag)
        ++value;
    else if (button->tag() == JQXShopCarCell::kMinusTag)
        value = std::max(kLeastCount, value - 1);
    else
        return;
    m_counts.insert(aid, value);
    cell->setCount(value);
    // A marked line is ordered with the count it shows.
    if (m_marked.contains(aid))
        refreshBottomBar();
}

// The lines and their counts travel as two lists matched by index. Both are built from m_marked
// within this one call, with no change between, so they fit each other; the total price is passed
// in cents.
void JQXShopCarViewController::gotoSureOrderController() {
    auto *order = new JQXSureOrderViewController;
    order->setCarpush(true);
    order->setCarpushArray(attentions());
    order->setTotalnum(totalNum());
    order->setTotalprice(totalPriceCents());
    order->setGoodsCounts(goodsCounts());
    goods_page::pushPage(this, order);
}

void JQXShopCarViewController::leftButtonClick() {
    if (ui::NavigationController *nav = navigationController())
        nav->popViewController(true);
}

// ---- table ----

int JQXShopCarViewController::numberOfRows(ui::TableView *, int) {
    return int(m_listes.size());
}

ui::TableViewCell *JQXShopCarViewController::cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    // A reused row still carries the former line, so everything that depends on the line is set
    // again below.
    auto *row = qobject_cast<JQXShopCarCell *>(tableView->dequeueReusableCell(JQXShopCarCell::kIdentifier));
    if (!row)
        row = new JQXShopCarCell(ui::TableViewCell::Style::Default, JQXShopCarCell::kIdentifier);
    // The table needs a cell even for an index outside the lines, so it gets one that isn't filled
    // from the list.
    if (indexPath.row < 0 || indexPath.row >= m_listes.size())
        return row;
    const JQXShopCarModel &line = m_listes.at(indexPath.row);
    row->setModel(line);
    // Must follow setModel(), which writes the count the service sent; the other way round, a
    // count changed by the user would be lost when the row scrolls back in.
    row->setCount(count(line.aid));
    row->setDelegate(this);
    row->setMark(isMarked(line.aid) ? QStringLiteral("1") : QStringLiteral("0"));
    QPointer<JQXShopCarViewController> self(this);
    // The block passes on the line and not the row's index, so a tap finds its line by id however
    // the rows are reused.
    row->setShopCarblock([self](const JQXShopCarModel &tapped, ui::Button *) {
        if (self)
            self->markTapped(tapped);
    });
    return row;
}

// Fits the cell's layout: the picture starts at 15 and is 60 high, which leaves 15 below it.
qreal JQXShopCarViewController::heightForRow(ui::TableView *, const ui::IndexPath &) {
    return Design::s(90);
}

void JQXShopCarViewController::didSelectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    // Lines are chosen by their marks alone, so the table's own selection is dropped at once.
    tableView->deselectRow(indexPath, false);
}
