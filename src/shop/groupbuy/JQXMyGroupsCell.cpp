/*
 * Builds and fills the rows of a group's detail; the digit that ends the reuse identifier decides
 * which subviews a cell gets, and a setter meant for another kind returns at once. The members row
 * differs from the rest: its subviews exist only after setModel, which deletes and rebuilds them
 * for each detail because the number of places varies. That row also runs a one-second timer that
 * lowers m_count and rewrites three labels, until the count ends, the cell is reused or a new
 * detail arrives.
 */
#include "shop/groupbuy/JQXMyGroupsCell.h"

#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "core/ui/kit/RichText.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "shop/groupbuy/GroupBuyUI.h"

using namespace groupbuy_ui;
using rich_text::span;

namespace {

// Side of a member's picture and of the button lying over it; kBox is the side of one count-down
// box.
constexpr qreal kSlot = 42;
constexpr qreal kBox = 15;

void styleCountLabel(ui::Label *label, const QString &text) {
    label->setFont(ui::Font::systemFont(10));
    label->setTextAlignment(Qt::AlignCenter);
    label->setText(text);
    label->setBackgroundColor(Qt::black);
    label->setTextColor(Qt::white);
    label->setCornerRadius(2);
}

// The background is opaque on purpose: in the count-down row these words lie on a horizontal rule
// and have to cover the stretch behind them.
ui::Label *wordLabel(const QString &text, QWidget *parent) {
    ui::Label *l = label(text, 10, Design::hex("#666666"), parent);
    l->setBackgroundColor(Design::hex("#f1f0f6"));
    l->setTextAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

JQXMyGroupsCell::JQXMyGroupsCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : ui::TableViewCell(style, reuseIdentifier, parent) {
    const QString id = reuseIdentifier;
    // Reads the last character only: "JQXMyGroupsCell3" gives 3, but an index of 10 would give 0,
    // so kinds must stay within one digit. An identifier that is empty or ends in something else
    // gives -1, and such a cell gets no subviews and ignores the setters.
    m_kind = id.isEmpty() || !id.back().isDigit() ? -1 : id.back().digitValue();
    switch (m_kind) {
    case kHeader:
        createUI_title();
        break;
    case kGoods:
        createUI_commodity();
        break;
    // No subviews yet: how many places to draw is known only when setModel brings the detail.
    case kMembers:
        contentView()->setBackgroundColor(Qt::transparent);
        break;
    case kRecord:
        createUI_users();
        contentView()->setBackgroundColor(Qt::transparent);
        break;
    default:
        break;
    }
    setSelectionStyle(SelectionStyle::None);
}

JQXMyGroupsCell::~JQXMyGroupsCell() = default;

JQXMyGroupsCell *JQXMyGroupsCell::jqxMyGroupsCellWithTableView(ui::TableView *tableView, int index) {
    const QString identifier = identifierFor(index);
    tableView->registerClass<JQXMyGroupsCell>(identifier);
    return qobject_cast<JQXMyGroupsCell *>(tableView->dequeueReusableCell(identifier));
}

void JQXMyGroupsCell::createUI_title() {
    const qreal w = ui::Screen::width();
    auto *button = new ui::Button(contentView());
    button->setObjectName(QStringLiteral("openedButton"));
    button->setImage(QIcon(resourceImage(QStringLiteral("order_payOrder_selected"))));
    button->setTitleColor(Design::hex("#ed604f"));
    button->setFont(ui::Font::systemFont(12));
    button->setImageTitleSpacing(5);
    button->setFrame(QRectF(w / 2 - 45, 10, 90, 18));
    m_openedButton = button;
    m_inviteLabel = label(QString(), 10, Design::hex("#666666"), contentView(), QStringLiteral("inviteLabel"));
    m_inviteLabel->setTextAlignment(Qt::AlignCenter);
    // Counts up from the bottom of a 50-high row: a margin of 10 and the label's own 12 leave a
    // top of 28, exactly where the button above ends (10 + 18). The row height comes from the
    // controller's heightForRow, so the two must change together.
    m_inviteLabel->setFrame(QRectF(0, 50 - 10 - 12, w, 12));
    // Words come with the group: whether this member opened it or joined it.
    m_openedButton->hide();
    rule(QRectF(0, 49.5, w, 0.5), "#cecece", contentView());
}

void JQXMyGroupsCell::setHeaderWords(const groupbuy::HeaderWords &words) {
    if (m_kind != kHeader)
        return;
    m_openedButton->setTitle(words.title);
    // The button carries an icon from the start, so without a title it has to be hidden or the
    // icon would stand alone.
    m_openedButton->setVisible(!words.title.isEmpty());
    m_inviteLabel->setText(words.hint);
}

void JQXMyGroupsCell::createUI_commodity() {
    const qreal w = ui::Screen::width();
    m_iconImageView = new ui::ImageView(resourceImage(QStringLiteral("orderCenter_placeHolder")), contentView());
    m_iconImageView->setObjectName(QStringLiteral("iconImageView"));
    m_iconImageView->setContentMode(ui::ImageView::ContentMode::ScaleAspectFill);
    m_iconImageView->setFrame(QRectF(10, 15, 60, 60));
    m_titleLabel = label(QString(), 11, Design::hex("#000000"), contentView(), QStringLiteral("titleLabel"));
    m_titleLabel->setNumberOfLines(2);
    m_titleLabel->setFrame(QRectF(80, 15, w - 90, 28));
    m_priceLabel = label(QString(), 11, Design::hex("#666666"), contentView(), QStringLiteral("priceLabel"));
    m_priceLabel->setFrame(QRectF(80, 45 - 10, w - 90, 20));
    m_statusImageView = new ui::ImageView(contentView());
    m_statusImageView->setObjectName(QStringLiteral("statusImageView"));
    m_statusImageView->setFrame(QRectF(w - 70, 15, 60, 60));
    // Half a unit inside the bottom edge of a 90-high row, the height the controller gives the
    // goods section.
    rule(QRectF(0, 89.5, w, 0.5), "#cecece", contentView());
}

void JQXMyGroupsCell::createUI_users() {
    const qreal w = ui::Screen::width();
    // Must equal the controller's height for record rows; the timeline strokes run to the row's
    // edges and would leave gaps between rows if it did not.
    const qreal h = 45;
    // Created first so that it lies behind everything else in the row; setLeader decides whether
    // it shows.
    m_leaderImageView = new ui::ImageView(resourceImage(QStringLiteral("order_group_leader")), contentView());
    m_leaderImageView->setObjectName(QStringLiteral("leaderImageView"));
    m_leaderImageView->setContentMode(ui::ImageView::ContentMode::ScaleToFill);
    m_leaderImageView->setFrame(QRectF(0, 0, w, h));
    m_leaderImageView->hide();
    const qreal side = h / 2;
    m_picImageView = new ui::ImageView(resourceImage(QStringLiteral("order_group_icon")), contentView());
    m_picImageView->setObjectName(QStringLiteral("picImageView"));
    m_picImageView->setContentMode(ui::ImageView::ContentMode::ScaleAspectFill);
    m_picImageView->setCornerRadius(5);
    m_picImageView->setFrame(QRectF(10, (h - side) / 2, side, side));
    // Left edge of a stroke 1 wide, centred on the picture. With h at 45 the side is 22.5, the
    // picture's centre is at 21.25 and the stroke starts at 20.75. The upper stroke covers 0 to
    // 11.25 and the lower one 33.75 to 45, so neighbouring rows join into one line.
    const qreal axis = 10 + side / 2 - 0.5;
    m_toplineView = rule(QRectF(axis, 0, 1, (h - side) / 2), "#666666", contentView());
    m_toplineView->setObjectName(QStringLiteral("toplineView"));
    m_bottomlineView = rule(QRectF(axis, (h + side) / 2, 1, (h - side) / 2), "#666666", contentView());
    m_bottomlineView->setObjectName(QStringLiteral("bottomlineView"));
    m_nameLabel =
        label(QStringLiteral("云朵狸"), 10, Design::hex("#666666"), contentView(), QStringLiteral("nameLabel"));
    m_nameLabel->setFrame(QRectF(20 + side, 0, w / 3, h));
    m_timeLabel =
        label(QStringLiteral("现在时间"), 10, Design::hex("#666666"), contentView(), QStringLiteral("timeLabel"));
    m_timeLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_timeLabel->setFrame(QRectF(w / 2 - 10, 0, w / 2, h));
    rule(QRectF(0, h - 0.5, w, 0.5), "#cecece", contentView());
}

void JQXMyGroupsCell::setGroupModel(const Group &group) {
    if (m_kind != kGoods)
        return;
    m_iconImageView->setImageUrl(Design::imageUrl(group.pic), resourceImage(QStringLiteral("orderCenter_placeHolder")));
    m_titleLabel->setText(group.title);
    const QString num = group.group_num;
    const QString price = groupbuy::groupPriceText(group.group_price);
    m_priceLabel->setText(QStringLiteral("%1人团：￥%2/件").arg(num, price));
    m_priceLabel->setAttributedText(span(num + QStringLiteral("人团："), "#666666", 11) +
                                    span(QStringLiteral("￥"), "#ed604f", 11) + span(price, "#ed604f", 14, true) +
                                    span(QStringLiteral("/件"), "#ed604f", 11));
    // Trimmed before comparing, so stray blanks around the number do no harm. A state other than
    // these three yields an empty name and then an empty pixmap, which also wipes the stamp a
    // reused cell still shows from its previous goods.
    const QString state = group.state.trimmed();
    m_statusName = state == QLatin1String("1")    ? QStringLiteral("order_group_processing")
                   : state == QLatin1String("2")  ? QStringLiteral("order_group_success")
                   : state == QLatin1String("-2") ? QStringLiteral("order_group_failed")
                                                  : QString();
    m_statusImageView->setImage(m_statusName.isEmpty() ? QPixmap() : resourceImage(m_statusName));
}

void JQXMyGroupsCell::setModel(const JQXGroupDetailModel &detail) {
    if (m_kind != kMembers)
        return;
    const Group &group = detail.group;
    // Has to come first: it creates the pictures, badges and labels that the rest of this method
    // fills.
    createUI_userPicWithNum(groupbuy::count(group.group_num));
    // Bounded by both lists. With five places and three records, the first three get avatars and
    // the last two keep the free picture; records beyond the places are not drawn.
    for (int i = 0; i < detail.groupRecordList.size() && i < m_slotImages.size(); ++i)
        m_slotImages.at(i)->setImageUrl(Design::imageUrl(detail.groupRecordList.at(i).headpic),
                                        resourceImage(QStringLiteral("order_group_icon")));
    // The leader's place carries the badge; a free place shows itself free.
    if (!detail.groupRecordList.isEmpty() && !m_badges.isEmpty())
        m_badges.first()->show();
    // State "2" hides the count-down and thanks the members; any other state, a failed group
    // included, shows how many are still wanted.
    if (group.state.trimmed() == QLatin1String("2")) {
        m_noteLabel->setText(QStringLiteral("对于诸位大侠的相助，团长感激涕零"));
        m_downView->hide();
    } else {
        const QString num = group.num;
        m_noteLabel->setText(QStringLiteral("还差%1人,盼你如南方人暖暖气~").arg(num));
        m_noteLabel->setAttributedText(span(QStringLiteral("还差"), "#666666", 10) + span(num, "#ed604f", 18) +
                                       span(QStringLiteral("人,盼你如南方人暖暖气~"), "#666666", 10));
        m_downView->show();
    }
    // Worked out anew from the clock for each detail, so a reload replaces whatever value the
    // ticks had reached. This runs for every state; with state "2" only the view around the labels
    // is hidden.
    m_count = groupbuy::countDownTo(group.endtime, group.hour, platform::Clock::current().currentDateTime());
    startCountDown();
}

void JQXMyGroupsCell::createUI_userPicWithNum(int places) {
    // One set per detail: the last detail's slots, note and count-down go first.
    m_timer.cancel();
    // Takes all child views with it, and the QPointer members to them turn null by themselves. The
    // three lists would keep their null entries, so they are cleared by hand. On the first call
    // the pointer is null and the delete does nothing.
    delete m_membersArea;
    m_slots.clear();
    m_slotImages.clear();
    m_badges.clear();
    const qreal w = ui::Screen::width();
    const qreal areaHeight = groupbuy::membersAreaHeight(places);
    // The extra 60 is the note's 25 plus the count-down's 35, laid out below the places in that
    // order.
    const qreal rowHeight = areaHeight + 60;
    m_membersArea = new ui::View(contentView());
    m_membersArea->setFrame(QRectF(0, 0, w, rowHeight));
    m_topView = new ui::View(m_membersArea);
    m_topView->setObjectName(QStringLiteral("topView"));
    m_topView->setFrame(QRectF(0, 0, w, areaHeight));
    const QList<QPointF> centres = groupbuy::slotCentres(places, w);
    QPointer<JQXMyGroupsCell> self(this);
    for (int i = 0; i < centres.size(); ++i) {
        // slotCentres gives middles, frames need corners: a centre at (60, 40) gives a frame from
        // (39, 19) to (81, 61).
        const QRectF frame(centres.at(i).x() - kSlot / 2, centres.at(i).y() - kSlot / 2, kSlot, kSlot);
        auto *image = new ui::ImageView(resourceImage(QStringLiteral("order_group_free")), m_topView);
        image->setContentMode(ui::ImageView::ContentMode::ScaleAspectFill);
        image->setCircle(true);
        image->setBorder(2, Qt::white);
        image->setFrame(frame);
        // A button without picture or title, created after the image so that it lies on top and
        // takes the tap for the whole place.
        auto *slot = new ui::Button(m_topView);
        // Tags count from 1, so the place at list index 0 reports tag 1 to the block.
        const int tag = i + 1;
        slot->setObjectName(QStringLiteral("slotButton%1").arg(tag));
        slot->setProperty("tag", tag);
        slot->setFrame(frame);
        QPointer<ui::Button> weakSlot(slot);
        slot->addAction([self, tag, weakSlot] {
            if (self)
                self->click(tag, weakSlot);
        });
        const qreal badge = 16;
        ui::Label *mark = label(QStringLiteral("团"), 9, Qt::white, m_topView);
        mark->setObjectName(QStringLiteral("leaderBadgeLabel"));
        mark->setTextAlignment(Qt::AlignCenter);
        mark->setBackgroundColor(Design::hex("#ed604f"));
        mark->setCornerRadius(badge / 2);
        mark->setBorder(1, Qt::white);
        // Sits on the upper right corner and sticks out by 2 both ways: for a frame from (39, 19)
        // to (81, 61) the badge spans 67 to 83 across and 17 to 33 down.
        mark->setFrame(QRectF(frame.right() - badge + 2, frame.top() - 2, badge, badge));
        // The badge overlaps the button, and a tap on it should still count as a tap on the place.
        mark->setUserInteractionEnabled(false);
        mark->hide();
        // The three lists run in parallel: one index means the same place in each, which setModel
        // relies on when it shows the first badge.
        m_slots << slot;
        m_slotImages << image;
        m_badges << mark;
    }
    m_noteLabel = label(QString(), 10, Design::hex("#666666"), m_membersArea, QStringLiteral("noteLabel"));
    m_noteLabel->setTextAlignment(Qt::AlignCenter);
    m_noteLabel->setFrame(QRectF(0, areaHeight, w, 25));
    m_downView = new ui::View(m_membersArea);
    m_downView->setObjectName(QStringLiteral("downView"));
    m_downView->setFrame(QRectF(0, areaHeight + 25, w, 35));
    const qreal mid = 35 / 2.0;
    rule(QRectF(10, mid - 0.5, w - 20, 1), "#cbcbcd", m_downView);
    const qreal boxTop = mid - kBox / 2;
    const auto box = [&](const QString &name, qreal x) {
        auto *l = new ui::Label(m_downView);
        l->setObjectName(name);
        // The "23" is only a filler; setModel ends by writing the real count before it returns.
        styleCountLabel(l, QStringLiteral("23"));
        l->setFrame(QRectF(x, boxTop, kBox, kBox));
        return l;
    };
    // The second argument is the word's right edge, or its left edge when leftEdge is true. The
    // measured width is returned so that the next piece can be placed against it.
    const auto word = [&](const QString &text, qreal right, bool leftEdge) {
        const qreal width = textWidth(text, 10);
        ui::Label *l = wordLabel(text, m_downView);
        l->setFrame(QRectF(leftEdge ? right : right - width, boxTop, width, kBox));
        return width;
    };
    // The row is laid out from the middle outwards. At a width of 375 the minutes box starts at
    // 180; if a colon measures 10, hours start at 180 - 10 - 15 = 155 and seconds at 180 + 15 + 10
    // = 205. The right-hand colon has the same text, so the width measured on the left serves for
    // both.
    const qreal minutesX = w / 2 - kBox / 2;
    m_minutesLabel = box(QStringLiteral("minutesLabel"), minutesX);
    const qreal colon = word(QStringLiteral(" : "), minutesX, false);
    const qreal hoursX = minutesX - colon - kBox;
    m_hoursLabel = box(QStringLiteral("hoursLabel"), hoursX);
    word(QStringLiteral("剩余"), hoursX, false);
    word(QStringLiteral(" : "), minutesX + kBox, true);
    const qreal secondsX = minutesX + kBox + colon;
    m_secondsLabel = box(QStringLiteral("secondsLabel"), secondsX);
    word(QStringLiteral("结束"), secondsX + kBox, true);
    // Shown last, so everything built inside shows with it.
    m_membersArea->show();
}

// Plain pointers, good only until the next setModel, which deletes the views behind them; the same
// holds for slotImages and slotButtons.
QList<ui::Label *> JQXMyGroupsCell::badgeLabels() const {
    QList<ui::Label *> list;
    for (const QPointer<ui::Label> &badge : m_badges)
        list << badge.data();
    return list;
}

QList<ui::ImageView *> JQXMyGroupsCell::slotImages() const {
    QList<ui::ImageView *> list;
    for (const QPointer<ui::ImageView> &image : m_slotImages)
        list << image.data();
    return list;
}

QList<ui::Button *> JQXMyGroupsCell::slotButtons() const {
    QList<ui::Button *> list;
    for (const QPointer<ui::Button> &slot : m_slots)
        list << slot.data();
    return list;
}

void JQXMyGroupsCell::countDown(const QString &hours) {
    // Before the first setModel there are no labels, so this only stores a count, which that
    // setModel then overwrites.
    m_count = groupbuy::countDownStart(hours);
    startCountDown();
}

void JQXMyGroupsCell::startCountDown() {
    // One label stands for all three, since they are created and deleted together.
    if (!m_hoursLabel)
        return;
    showCountDown();
    // A finished count is still shown once, but starts no timer and stops one that may be running
    // from before.
    if (m_count == groupbuy::CountDown{}) {
        m_timer.cancel();
        return;
    }
    // The cell owns the timer: reuse, a new detail or the cell's end stops it.
    QPointer<JQXMyGroupsCell> self(this);
    m_timer.every(1000, [self] {
        if (self)
            self->timerFired();
    });
}

void JQXMyGroupsCell::timerFired() {
    // When the tick reports the end the timer stops first, yet the labels are still written, so
    // the final value appears.
    if (!groupbuy::countDownTick(m_count))
        m_timer.cancel();
    showCountDown();
}

void JQXMyGroupsCell::showCountDown() {
    if (!m_hoursLabel)
        return;
    m_hoursLabel->setText(groupbuy::CountDown::field(m_count.hours));
    m_minutesLabel->setText(groupbuy::CountDown::field(m_count.minutes));
    m_secondsLabel->setText(groupbuy::CountDown::field(m_count.seconds));
}

QString JQXMyGroupsCell::countDownText() const {
    if (!m_hoursLabel)
        return QString();
    // Read back from the labels rather than from m_count, so it tells what is on screen; it is
    // empty until a detail has built them.
    return m_hoursLabel->text() + QStringLiteral(" : ") + m_minutesLabel->text() + QStringLiteral(" : ") +
           m_secondsLabel->text();
}

void JQXMyGroupsCell::setGroupRecordListModel(const GroupRecordList &record) {
    if (m_kind != kRecord)
        return;
    m_picImageView->setImageUrl(Design::imageUrl(record.headpic), resourceImage(QStringLiteral("order_group_icon")));
    m_nameLabel->setText(record.uname);
    // Kept because the text also depends on setLeader, which arrives in a separate call. A reused
    // cell still holds the previous row's m_leaderRow here, so the word may be wrong until
    // setLeader follows and writes the text again.
    m_recordTime = record.add_time;
    showRecordTime();
}

void JQXMyGroupsCell::showRecordTime() {
    // The time as the service wrote it, then whether this member opened the group or joined it.
    m_timeLabel->setText(QStringLiteral("%1 %2").arg(m_recordTime, groupbuy::recordWord(m_leaderRow ? 0 : 1)));
}

void JQXMyGroupsCell::setLeader(bool leader) {
    if (m_kind != kRecord)
        return;
    m_leaderImageView->setVisible(leader);
    m_toplineView->setVisible(!leader);
    m_bottomlineView->setVisible(!leader);
    m_leaderRow = leader;
    // A null time means no record was ever set, and the label then keeps its initial text. An
    // empty time that is not null still passes and shows the word alone.
    if (!m_recordTime.isNull())
        showRecordTime();
}

void JQXMyGroupsCell::click(int tag, ui::Button *slot) {
    if (m_block)
        m_block(tag, slot);
}

void JQXMyGroupsCell::prepareForReuse() {
    ui::TableViewCell::prepareForReuse();
    // Stops the ticking while the cell waits in the pool. The old subviews and the block stay, and
    // the setters replace them when the cell is filled again.
    m_timer.cancel();
}
