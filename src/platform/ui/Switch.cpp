/*
 * Draws a switch from a single on/off state, which a tap or setOn() changes.
 */
#include "platform/ui/Switch.h"

#include <QPainter>
#include <QPainterPath>

namespace ui {

Switch::Switch(QWidget *parent) : Control(parent), m_onTint(0x09, 0xba, 0x07) {
    resize(51, 31);
}

void Switch::setOn(bool on) {
    if (m_on == on)
        return;
    m_on = on;
    update();
}

void Switch::setOnTintColor(const QColor &color) {
    m_onTint = color;
    update();
}

void Switch::touchEnded(const QPointF &) {
    // Flipped before the actions run, so they read the new state from isOn().
    m_on = !m_on;
    update();
    sendActions(Event::ValueChanged);
}

void Switch::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(0.5);
    // The track keeps its size and is centred when the widget is larger.
    const QRectF track =
        QRectF(0, 0, 51, 31).translated((width() - 51) / 2.0, (height() - 31) / 2.0).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(track, track.height() / 2, track.height() / 2);
    if (m_on) {
        p.fillPath(path, m_onTint);
    } else {
        p.fillPath(path, Qt::white);
        p.setPen(QPen(QColor(0xe5, 0xe5, 0xea), 1.5));
        p.drawPath(path);
    }
    // At 51 by 31 the track is 50 by 30 and starts at 0.5, so the knob is 26 wide and sits at x
    // 2.5 when off, 22.5 when on.
    const qreal d = track.height() - 4;
    const qreal x = m_on ? track.right() - 2 - d : track.left() + 2;
    p.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, track.top() + 2, d, d));
}

} // namespace ui
