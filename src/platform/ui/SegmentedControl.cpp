#include "platform/ui/SegmentedControl.h"

#include "platform/ui/Font.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace ui {

SegmentedControl::SegmentedControl(const QStringList &items, QWidget *parent)
    : Control(parent), m_items(items), m_tint(0x09, 0xba, 0x07) {
    setFont(Font::systemFont(13));
    resize(sizeHint());
}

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

QRectF SegmentedControl::segmentRect(int index) const {
    if (m_items.isEmpty() || index < 0 || index >= m_items.size())
        return {};
    const qreal w = qreal(width()) / m_items.size();
    return QRectF(index * w, 0, w, height());
}

QSize SegmentedControl::sizeHint() const {
    const QFontMetricsF fm(font());
    qreal widest = 0;
    for (const QString &item : m_items)
        widest = std::max(widest, fm.horizontalAdvance(item));
    return QSize(qCeil((widest + 24) * std::max<qsizetype>(1, m_items.size())), 29);
}

void SegmentedControl::touchEnded(const QPointF &pos) {
    for (int i = 0; i < m_items.size(); ++i) {
        if (segmentRect(i).contains(pos)) {
            if (i == m_selectedIndex)
                return;
            m_selectedIndex = i;
            update();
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
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath frame;
    frame.addRoundedRect(outer, 4, 4);
    p.fillPath(frame, backgroundColor().alpha() ? backgroundColor() : QColor(Qt::white));
    if (m_selectedIndex >= 0) {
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
    for (int i = 0; i < m_items.size(); ++i) {
        const QRectF r = segmentRect(i);
        p.setPen(i == m_selectedIndex ? QColor(Qt::white) : m_tint);
        p.drawText(r, Qt::AlignCenter, fm.elidedText(m_items[i], Qt::ElideRight, r.width() - 6));
    }
}

} // namespace ui
