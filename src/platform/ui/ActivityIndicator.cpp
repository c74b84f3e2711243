/*
 * Paints a ring of fading spokes and turns it by advancing one step on a repeating timer. Starting
 * shows the view and runs the timer; stopping cancels it and by default hides the view. The step
 * is kept between runs, so the ring resumes where it stood.
 */
#include "platform/ui/ActivityIndicator.h"

#include <QPainter>

namespace ui {

ActivityIndicator::ActivityIndicator(Style style, QWidget *parent) : View(parent), m_style(style) {
    setStyle(style);
    setUserInteractionEnabled(false);
    hide();
}

// Resets the colour too, so a custom setColor() has to come after it.
void ActivityIndicator::setStyle(Style style) {
    m_style = style;
    m_color = style == Style::Gray ? QColor(0x8e, 0x8e, 0x93) : QColor(Qt::white);
    const int side = style == Style::WhiteLarge ? 37 : 20;
    resize(side, side);
    updateGeometry();
    update();
}

void ActivityIndicator::setColor(const QColor &color) {
    m_color = color;
    update();
}

void ActivityIndicator::startAnimating() {
    // Before the check, so a view hidden while animating is shown again.
    show();
    if (m_animating)
        return;
    m_animating = true;
    // The timer belongs to this view and is cancelled with it.
    m_timer.every(kStepMs, [this] {
        m_step = (m_step + 1) % kSpokes;
        update();
    });
}

void ActivityIndicator::stopAnimating() {
    m_animating = false;
    m_timer.cancel();
    if (m_hidesWhenStopped)
        hide();
}

void ActivityIndicator::setHidesWhenStopped(bool hides) {
    m_hidesWhenStopped = hides;
    if (hides && !m_animating)
        hide();
}

QSize ActivityIndicator::sizeHint() const {
    const int side = m_style == Style::WhiteLarge ? 37 : 20;
    return QSize(side, side);
}

void ActivityIndicator::paintEvent(QPaintEvent *event) {
    View::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    const qreal outer = side / 2.0;
    const qreal inner = outer * 0.45;
    const qreal thickness = std::max<qreal>(2, side * 0.09);
    p.translate(width() / 2.0, height() / 2.0);
    for (int i = 0; i < kSpokes; ++i) {
        // The spoke at the current step is darkest; the trail fades behind it.
        const int age = (m_step - i + kSpokes) % kSpokes;
        QColor c = m_color;
        // Opacity runs from 1.0 at age 0 down to 0.3125 at age 11 of 12.
        c.setAlphaF(1.0 - 0.75 * age / kSpokes);
        p.setPen(QPen(c, thickness, Qt::SolidLine, Qt::RoundCap));
        p.save();
        p.rotate(360.0 * i / kSpokes);
        // Stops half a thickness short to leave room for the round cap: at side 20 the line runs
        // from 4.5 to 9 of radius 10.
        p.drawLine(QPointF(0, -inner), QPointF(0, -outer + thickness / 2));
        p.restore();
    }
}

} // namespace ui
