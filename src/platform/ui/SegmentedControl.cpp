/*
 * Draws a row of equally wide titled segments and lets a tap choose one. Painting and hit testing
 * both take their geometry from segmentRect(), so what is drawn is what a tap hits. The selection
 * is an index into the titles, with -1 for none, and the setters keep it within the list.
 */
#include "platform/ui/SegmentedControl.h"

#include "platform/ui/Font.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace ui {

SegmentedControl::SegmentedControl(const QStringList &items, QWidget *parent)
    : Control(parent), m_items(items), m_tint(0x09, 0xba, 0x07) {
    // The font comes before the resize because sizeHint() measures the titles with it.
    setFont(Font::systemFont(13));
    resize(sizeHint());
}

// The selection stays at its index, whatever title now stands there, and is dropped if the list
// became too short.
void SegmentedControl::setItems(const QStringList &items) {
    m_items = items;
    if (m_selectedIndex >= m_items.size())
        m_selectedIndex = -1;
    updateGeometry();
    update();
}

void SegmentedControl::setSelectedSegmentIndex(int index) {
    m_selectedIndex = index >= 0 && index < m_items.size() ? index : -1;
    update();
}

void SegmentedControl::setTintColor(const QColor &color) {
    m_tint = color;
    update();
}

// The selected title is cut out of the tint: it shows the colour under the control.
QColor SegmentedControl::selectedTitleColor() const {
    // The colour underneath serves if its lightness differs from the tint's by 64 or more. The
    // default tint has about 96, so over white (255) the title is white. Over a grey of 100 the
    // gap is too small, and white is chosen because 96 is not above 127.
    const QColor under = effectiveBackgroundColor(this);
    if (qAbs(under.lightness() - m_tint.lightness()) >= 64)
        return under;
    return m_tint.lightness() > 127 ? QColor(Qt::black) : QColor(Qt::white);
}

QRectF SegmentedControl::segmentRect(int index) const {
    if (m_items.isEmpty() || index < 0 || index >= m_items.size())
        return {};
    const qreal w = qreal(width()) / m_items.size();
    return QRectF(index * w, 0, w, height());
}

// Every segment gets the width of the widest title plus 24: three titles, the widest 40, give (40
// + 24) * 3 = 192. An empty list counts as one segment.
QSize SegmentedControl::sizeHint() const {
    const QFontMetricsF fm(font());
    qreal widest = 0;
    for (const QString &item : m_items)
        widest = std::max(widest, fm.horizontalAdvance(item));
    return QSize(qCeil((widest + 24) * std::max<qsizetype>(1, m_items.size())), 29);
}

void SegmentedControl::touchEnded(const QPointF &pos) {
    for (int i = 0; i < m_items.size(); ++i) {
        // Neighbouring rectangles share an edge, and a tap exactly on it goes to the left one.
        if (segmentRect(i).contains(pos)) {
            if (i == m_selectedIndex)
                return;
            m_selectedIndex = i;
            update();
            // The index is stored before the actions run, so they read the new selection.
            sendActions(Event::ValueChanged);
            return;
        }
    }
}

void SegmentedControl::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(0.4);
    // The half-point inset centres the one-point outline on pixels and keeps it inside the widget.
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath frame;
    frame.addRoundedRect(outer, 4, 4);
    // Like the phone's control, the unselected segments let the bar show through, so a
    // white tint on a dark bar reads white on dark.
    if (backgroundColor().alpha())
        p.fillPath(frame, backgroundColor());
    if (m_selectedIndex >= 0) {
        // The clip rounds the outer corners of a selected end segment; restoring lifts it before
        // the outline is drawn.
        p.save();
        p.setClipPath(frame);
        p.fillRect(segmentRect(m_selectedIndex), m_tint);
        p.restore();
    }
    p.setPen(QPen(m_tint, 1));
    p.drawPath(frame);
    for (int i = 1; i < m_items.size(); ++i) {
        const qreal x = segmentRect(i).left();
        p.drawLine(QPointF(x, outer.top()), QPointF(x, outer.bottom()));
    }
    p.setFont(font());
    const QFontMetricsF fm(font());
    const QColor selectedText = selectedTitleColor();
    for (int i = 0; i < m_items.size(); ++i) {
        const QRectF r = segmentRect(i);
        p.setPen(i == m_selectedIndex ? selectedText : m_tint);
        p.drawText(r, Qt::AlignCenter, fm.elidedText(m_items[i], Qt::ElideRight, r.width() - 6));
    }
}

} // namespace ui
