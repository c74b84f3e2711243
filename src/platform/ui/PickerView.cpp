/*
 * Shows columns of rows as wheels that turn by drag, click, mouse wheel, keys or code. A reload
 * reads counts and heights into each wheel, then lays out the columns and places the rows. Input
 * ends in choose(), which turns the wheel and tells the delegate, while selectRow() goes straight
 * to turnTo() and tells nobody. A wheel's offset is the one source for where its rows lie: placing
 * views, painting titles and hit testing all derive from it, so whatever changes it must place the
 * rows and repaint.
 */
#include "platform/ui/PickerView.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Font.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QKeyEvent>
#include <QList>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr qreal kSpacing = 4;      // between two wheels
constexpr int kMaxSpareViews = 12; // row views kept per wheel for reuse: a wheel's worth
const QColor kIndicatorColor(0xd9, 0xd9, 0xd9);
const QColor kFocusColor(0x00, 0x7a, 0xff, 60);

} // namespace

// One column's state. A row view is either in views, on show under its row number, or in spare,
// hidden and waiting to be offered to the delegate again. The pointers are guarded because a view
// may be deleted elsewhere.
struct PickerView::Wheel {
    int rows = 0;
    int selected = -1;
    // How far the wheel has turned: row r sits in the band at r * rowHeight.
    qreal offset = 0;
    qreal rowHeight = kDefaultRowHeight;
    qreal x = 0;
    qreal width = 0;
    QWidget *clip = nullptr; // holds the delegate's row views within the column
    QHash<int, QPointer<QWidget>> views;
    QList<QPointer<QWidget>> spare;
    Animation turn;

    // The offset that brings the last row to the band: 10 rows of 32 give 288, and no rows give 0.
    qreal endOffset() const { return std::max(0, rows - 1) * rowHeight; }
    void retire(int row) {
        QPointer<QWidget> view = views.take(row);
        if (!view)
            return;
        view->hide();
        spare.append(view);
    }
    // Beyond what the next rows may take, spare views go.
    void trimSpare() {
        while (spare.size() > kMaxSpareViews)
            if (QWidget *view = spare.takeFirst())
                view->deleteLater();
    }
    void retireAll() {
        // The keys are copied first because retire() removes entries from the hash.
        const QList<int> rowsShown = views.keys();
        for (int row : rowsShown)
            retire(row);
    }
};

PickerView::PickerView(QWidget *parent) : View(parent), m_font(Font::systemFont(20)) {
    setObjectName(QStringLiteral("pickerView"));
    setFocusPolicy(Qt::StrongFocus);
    resize(sizeHint());
}

// Defined here, where Wheel is a complete type, as the unique_ptr members need for deletion.
PickerView::~PickerView() = default;

void PickerView::setDataSource(PickerViewDataSource *dataSource) {
    m_dataSource = dataSource;
    reloadAllComponents();
}

void PickerView::setDelegate(PickerViewDelegate *delegate) {
    m_delegate = delegate;
    reloadAllComponents();
}

int PickerView::numberOfRowsInComponent(int component) const {
    return component >= 0 && component < numberOfComponents() ? m_wheels[component]->rows : 0;
}

QSizeF PickerView::rowSizeForComponent(int component) const {
    if (component < 0 || component >= numberOfComponents())
        return QSizeF();
    return QSizeF(m_wheels[component]->width, m_wheels[component]->rowHeight);
}

int PickerView::selectedRowInComponent(int component) const {
    return component >= 0 && component < numberOfComponents() ? m_wheels[component]->selected : -1;
}

QWidget *PickerView::viewForRow(int row, int component) const {
    if (component < 0 || component >= numberOfComponents())
        return nullptr;
    return m_wheels[component]->views.value(row).data();
}

QRectF PickerView::rectForComponent(int component) const {
    if (component < 0 || component >= numberOfComponents())
        return QRectF();
    return QRectF(m_wheels[component]->x, 0, m_wheels[component]->width, height());
}

QRectF PickerView::rectForRow(int row, int component) const {
    if (component < 0 || component >= numberOfComponents())
        return QRectF();
    const Wheel &w = *m_wheels[component];
    return QRectF(w.x, rowCenterY(w, row) - w.rowHeight / 2, w.width, w.rowHeight);
}

void PickerView::setShowsSelectionIndicator(bool shows) {
    m_showsIndicator = shows;
    update();
}

void PickerView::setTextColor(const QColor &color) {
    m_textColor = color;
    update();
}

void PickerView::setTitleFont(const QFont &font) {
    m_font = font;
    update();
}

// ---- loading ----

void PickerView::reloadAllComponents() {
    const int count = m_dataSource ? std::max(0, m_dataSource->numberOfComponents(this)) : 0;
    while (int(m_wheels.size()) > count) {
        // The wheel holds its clip by plain pointer, so it is deleted by hand; the row views
        // parented to it go with it.
        delete m_wheels.back()->clip;
        m_wheels.pop_back();
    }
    while (int(m_wheels.size()) < count) {
        auto wheel = std::make_unique<Wheel>();
        wheel->clip = new QWidget(this);
        wheel->clip->setObjectName(QStringLiteral("pickerComponentView"));
        // Presses over a row view must reach the picker, which does all the hit testing itself.
        wheel->clip->setAttribute(Qt::WA_TransparentForMouseEvents);
        wheel->clip->show();
        m_wheels.push_back(std::move(wheel));
    }
    // Loading comes before layout, since placing the rows needs the new counts, heights and
    // offsets.
    for (int c = 0; c < count; ++c)
        loadWheel(c);
    m_focused = std::clamp(m_focused, 0, std::max(0, count - 1));
    layoutWheels();
}

void PickerView::reloadComponent(int component) {
    if (component < 0 || component >= numberOfComponents())
        return;
    loadWheel(component);
    layoutWheels();
}

void PickerView::loadWheel(int c) {
    Wheel &w = *m_wheels[c];
    // A running turn would go on writing an offset worked out from the old row height.
    w.turn.stop();
    w.rows = m_dataSource ? std::max(0, m_dataSource->numberOfRowsInComponent(this, c)) : 0;
    const qreal h = m_delegate ? m_delegate->rowHeightForComponent(this, c) : 0;
    w.rowHeight = h > 0 ? h : kDefaultRowHeight;
    // A new wheel's -1 becomes row 0 once there are rows; a chosen row 7 becomes 4 when only 5
    // rows remain.
    w.selected = w.rows == 0 ? -1 : std::clamp(w.selected, 0, w.rows - 1);
    w.offset = std::max(0, w.selected) * w.rowHeight;
    // The delegate is asked again for every row's view.
    w.retireAll();
}

void PickerView::layoutWheels() {
    const int n = numberOfComponents();
    if (n == 0) {
        update();
        return;
    }
    std::vector<qreal> widths(std::size_t(n), 0);
    qreal fixed = kSpacing * (n - 1);
    int shared = 0;
    for (int c = 0; c < n; ++c) {
        // A width of 0 marks a wheel that takes an equal share of what is left.
        widths[c] = m_delegate ? std::max<qreal>(0, m_delegate->widthForComponent(this, c)) : 0;
        fixed += widths[c];
        if (widths[c] == 0)
            ++shared;
    }
    // In a width of 320, three wheels of which one asks for 100 have 108 fixed (two gaps of 4 and
    // the 100), so the other two get 106 each.
    const qreal share = shared > 0 ? std::max<qreal>(0, (width() - fixed) / shared) : 0;
    // Wheels of given widths sit together in the middle, as on the phone.
    qreal x = shared > 0 ? 0 : std::max<qreal>(0, (width() - fixed) / 2);
    for (int c = 0; c < n; ++c) {
        Wheel &w = *m_wheels[c];
        w.x = x;
        w.width = widths[c] > 0 ? widths[c] : share;
        x += w.width + kSpacing;
        w.clip->setGeometry(int(std::lround(w.x)), 0, int(std::lround(w.width)), height());
        // Rows take their width from the wheel and their position from the view's height, so a
        // resize has to place them again.
        placeRows(c);
    }
    update();
}

qreal PickerView::rowCenterY(const Wheel &w, int row) const {
    // The row whose row * rowHeight equals the offset is centred. At height 216, row height 32 and
    // offset 64, row 2 centres at 108 and row 3 at 140.
    return height() / 2.0 + row * w.rowHeight - w.offset;
}

void PickerView::placeRows(int c) {
    Wheel &w = *m_wheels[c];
    if (!m_delegate || w.rows == 0) {
        w.retireAll();
        w.trimSpare();
        return;
    }
    // Half the view plus one row, so that rows partly in sight at the rim are included. At height
    // 216, row height 32 and offset 320 this gives rows 5 to 15.
    const qreal half = height() / 2.0 + w.rowHeight;
    const int first = std::max(0, int(std::floor((w.offset - half) / w.rowHeight)));
    const int last = std::min(w.rows - 1, int(std::ceil((w.offset + half) / w.rowHeight)));
    // Rows out of range are retired before new ones are asked for, so their views can be reused in
    // this same pass. A row whose view was deleted elsewhere is dropped too, and asked for again
    // below.
    const QList<int> shown = w.views.keys();
    for (int row : shown)
        if (row < first || row > last || !w.views.value(row))
            w.retire(row);
    // The delegate's code may delete the picker, and its wheels with it; the check after the call
    // keeps the loop from touching either.
    QPointer<PickerView> self(this);
    for (int row = first; row <= last; ++row) {
        QPointer<QWidget> view = w.views.value(row);
        if (!view) {
            QWidget *reuse = w.spare.isEmpty() ? nullptr : w.spare.takeLast().data();
            view = m_delegate->viewForRow(this, row, c, reuse);
            if (!self)
                return;
            // The delegate did not use the view it was offered, so it stays available for another
            // row.
            if (reuse && reuse != view)
                w.spare.append(reuse);
            if (!view)
                continue; // a title, painted
            // Changing a widget's parent hides it, hence the show() below, which reused views need
            // as well.
            view->setParent(w.clip);
            view->setAttribute(Qt::WA_TransparentForMouseEvents);
            w.views.insert(row, view);
        }
        view->setGeometry(0, int(std::lround(rowCenterY(w, row) - w.rowHeight / 2)), int(std::lround(w.width)),
                          int(std::lround(w.rowHeight)));
        view->show();
    }
    // Trimming waits until the loop has had its chance to take from the spare views.
    w.trimSpare();
}

// ---- choosing ----

void PickerView::selectRow(int row, int component, bool animated) {
    // Without rows the clamp below would have an upper bound of -1, under its lower one.
    if (component < 0 || component >= numberOfComponents() || m_wheels[component]->rows == 0)
        return;
    turnTo(component, std::clamp(row, 0, m_wheels[component]->rows - 1), animated);
}

void PickerView::turnTo(int c, int row, bool animated) {
    Wheel &w = *m_wheels[c];
    // The selection changes at once, before the wheel arrives, so a key or wheel step during the
    // turn counts on from the target row.
    w.selected = row;
    const qreal target = row * w.rowHeight;
    if (!animated || target == w.offset) {
        w.turn.stop();
        w.offset = target;
        placeRows(c);
        update();
        return;
    }
    // The callback refers to the wheel itself, which stays at its address when the vector grows,
    // since the vector holds only pointers to wheels.
    const qreal from = w.offset;
    // The animation belongs to the wheel: it never runs once the wheel is gone.
    w.turn.start(kSettleMs, [this, c, &w, from, target](qreal t) {
        w.offset = from + (target - from) * t;
        placeRows(c);
        update();
    });
}

void PickerView::choose(int c, int row) {
    Wheel &w = *m_wheels[c];
    if (w.rows == 0)
        return;
    row = std::clamp(row, 0, w.rows - 1);
    // Compared before turnTo(), which overwrites the selection.
    const bool changed = row != w.selected;
    // Turns even when the row is unchanged, so that a short drag settles back into the band. The
    // delegate is told last, while the wheel may still be turning, and the wheel is not used after
    // that call.
    turnTo(c, row, true);
    if (changed && m_delegate)
        m_delegate->didSelectRow(this, row, c);
}

int PickerView::componentAt(qreal x) const {
    for (int c = 0; c < numberOfComponents(); ++c) {
        const Wheel &w = *m_wheels[c];
        // Each wheel also answers for half the gap on either side, so a press between two wheels
        // finds one of them.
        if (x >= w.x - kSpacing / 2 && x < w.x + w.width + kSpacing / 2)
            return c;
    }
    return -1;
}

int PickerView::rowAt(int c, qreal y) const {
    const Wheel &w = *m_wheels[c];
    // The inverse of rowCenterY(). At height 216, row height 32 and offset 0, y = 130 gives 22 /
    // 32 + 0.5 = 1.19, so row 1, which spans 124 to 156.
    const int row = int(std::floor((y - height() / 2.0 + w.offset) / w.rowHeight + 0.5));
    return row >= 0 && row < w.rows ? row : -1;
}

// ---- input ----

void PickerView::mousePressEvent(QMouseEvent *event) {
    const int c = event->button() == Qt::LeftButton ? componentAt(event->position().x()) : -1;
    if (c < 0) {
        View::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    m_focused = c;
    m_pressed = c;
    m_pressPos = event->position();
    m_dragging = false;
    Wheel &w = *m_wheels[c];
    w.turn.stop(); // a finger stops a turning wheel where it is
    // The drag is measured from here, so a wheel caught in mid-turn does not jump.
    m_pressOffset = w.offset;
    update();
    event->accept();
}

void PickerView::mouseMoveEvent(QMouseEvent *event) {
    if (m_pressed < 0) {
        View::mouseMoveEvent(event);
        return;
    }
    const qreal dy = event->position().y() - m_pressPos.y();
    // Small movements still count as a click; once past the threshold, the press stays a drag even
    // if it returns to its start.
    if (!m_dragging && std::abs(dy) < QApplication::startDragDistance())
        return;
    m_dragging = true;
    Wheel &w = *m_wheels[m_pressed];
    // Past either end the wheel follows at half speed.
    const qreal raw = m_pressOffset - dy;
    // A raw offset of -20 shows as -10; with an end of 288, 308 shows as 298.
    w.offset = raw < 0 ? raw / 2 : raw > w.endOffset() ? w.endOffset() + (raw - w.endOffset()) / 2 : raw;
    placeRows(m_pressed);
    update();
    event->accept();
}

void PickerView::mouseReleaseEvent(QMouseEvent *event) {
    if (m_pressed < 0 || event->button() != Qt::LeftButton) {
        View::mouseReleaseEvent(event);
        return;
    }
    const int c = m_pressed;
    // The press ends before choose() runs the delegate's code.
    m_pressed = -1;
    event->accept();
    Wheel &w = *m_wheels[c];
    if (w.rows == 0)
        return;
    // A click beyond the rows keeps the selected row, and choose() still brings it back to the
    // band, as the press may have stopped the wheel between rows.
    int row = w.selected;
    if (m_dragging) {
        // The nearest row: an offset of 100 with rows of 32 gives 3. An overshoot past either end
        // is clamped in choose().
        row = int(std::lround(w.offset / w.rowHeight));
    } else if (const int tapped = rowAt(c, event->position().y()); tapped >= 0) {
        row = tapped;
    }
    choose(c, row);
}

void PickerView::wheelEvent(QWheelEvent *event) {
    int c = componentAt(event->position().x());
    if (c < 0)
        c = m_focused;
    if (c < 0 || c >= numberOfComponents() || event->angleDelta().y() == 0) {
        event->ignore();
        return;
    }
    m_wheelAngle += event->angleDelta().y();
    // Qt reports 120 for one notch, and finer devices send less, so the rest is carried over: two
    // events of 80 make one step and leave 40. A positive angle moves to an earlier row.
    const int steps = m_wheelAngle / 120;
    m_wheelAngle %= 120;
    if (steps != 0)
        choose(c, m_wheels[c]->selected - steps);
    event->accept();
}

void PickerView::keyPressEvent(QKeyEvent *event) {
    const int n = numberOfComponents();
    if (n == 0) {
        View::keyPressEvent(event);
        return;
    }
    const int c = std::clamp(m_focused, 0, n - 1);
    const Wheel &w = *m_wheels[c];
    // One row less than fits in the view, and at least one: 216 / 32 gives 6, so a page is 5 rows.
    const int page = std::max(1, int(height() / w.rowHeight) - 1);
    switch (event->key()) {
    case Qt::Key_Up:
        // choose() clamps the row, so stepping past either end stays on the last valid row and the
        // delegate hears nothing.
        choose(c, w.selected - 1);
        break;
    case Qt::Key_Down:
        choose(c, w.selected + 1);
        break;
    case Qt::Key_PageUp:
        choose(c, w.selected - page);
        break;
    case Qt::Key_PageDown:
        choose(c, w.selected + page);
        break;
    case Qt::Key_Home:
        choose(c, 0);
        break;
    case Qt::Key_End:
        choose(c, w.rows - 1);
        break;
    case Qt::Key_Left:
        m_focused = std::max(0, c - 1);
        update();
        break;
    case Qt::Key_Right:
        m_focused = std::min(n - 1, c + 1);
        update();
        break;
    default:
        View::keyPressEvent(event);
        return;
    }
    event->accept();
}

void PickerView::resizeEvent(QResizeEvent *event) {
    View::resizeEvent(event);
    layoutWheels();
}

// ---- drawing ----

void PickerView::paintEvent(QPaintEvent *event) {
    View::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(m_font);
    const QFontMetricsF metrics(m_font);
    const qreal middle = height() / 2.0;
    for (int c = 0; c < numberOfComponents(); ++c) {
        const Wheel &w = *m_wheels[c];
        if (w.rows == 0 || !m_delegate)
            continue;
        p.save();
        p.setClipRect(rectForComponent(c));
        const qreal half = middle + w.rowHeight;
        // The same range as in placeRows(), so that each row there is either given a view or
        // painted here.
        const int first = std::max(0, int(std::floor((w.offset - half) / w.rowHeight)));
        const int last = std::min(w.rows - 1, int(std::ceil((w.offset + half) / w.rowHeight)));
        for (int row = first; row <= last; ++row) {
            // This row's view is a child widget and draws itself.
            if (w.views.value(row))
                continue;
            const QRectF rect = rectForRow(row, c);
            // Rows fade towards the rim of the wheel.
            const qreal distance = std::min<qreal>(1, std::abs(rect.center().y() - middle) / middle);
            QColor color = m_delegate->titleColorForRow(this, row, c);
            if (!color.isValid())
                color = m_textColor;
            // Opacity runs from 1 at the band to 0.3 at the rim; halfway out it is 0.65.
            p.setOpacity(1 - 0.7 * distance);
            p.setPen(color);
            const QString title =
                metrics.elidedText(m_delegate->titleForRow(this, row, c), Qt::ElideRight, rect.width() - 4);
            p.drawText(rect, Qt::AlignCenter, title);
        }
        // Drops the column's clip and the fading, which would otherwise affect the band drawn
        // below.
        p.restore();
    }
    // Without wheels the lookup below would index an empty vector.
    if (numberOfComponents() == 0)
        return;
    // The band spans all columns but takes its height from the focused wheel, which matters when
    // row heights differ.
    const qreal band = m_wheels[std::clamp(m_focused, 0, numberOfComponents() - 1)]->rowHeight;
    if (m_showsIndicator) {
        p.setPen(QPen(kIndicatorColor, 1));
        p.drawLine(QPointF(0, middle - band / 2), QPointF(width(), middle - band / 2));
        p.drawLine(QPointF(0, middle + band / 2), QPointF(width(), middle + band / 2));
    }
    if (hasFocus()) {
        const QRectF column = rectForComponent(m_focused);
        p.setPen(Qt::NoPen);
        p.setBrush(kFocusColor);
        p.drawRoundedRect(QRectF(column.x(), middle - band / 2, column.width(), band), 4, 4);
    }
}

} // namespace ui
