/*
 * Reads the screen size from the settings and gives widgets a stored look and a tap action. Most
 * look setters record a value and ask for a repaint, and paintEvent draws background and border
 * through paintBackground. Alpha goes through a graphics effect instead, since painting alone
 * would not reach the subviews. A press arms the tap and a release inside the view fires it.
 */
#include "platform/ui/View.h"

#include "platform/foundation/Settings.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace ui {

int Screen::width() {
    return platform::Settings::instance().intValue(QStringLiteral("screen/width"), 320);
}

int Screen::height() {
    return platform::Settings::instance().intValue(QStringLiteral("screen/height"), 568);
}

View::View(QWidget *parent) : QWidget(parent) {}

void View::setFrame(const QRectF &frame) {
    // Rounds outwards to whole pixels: x 10.5 with width 20 becomes x 10 with width 21. frame()
    // then returns the rounded rectangle.
    setGeometry(frame.toAlignedRect());
}

void View::setBackgroundColor(const QColor &color) {
    m_background = color;
    update();
}

void View::setAlpha(qreal alpha) {
    alpha = qBound<qreal>(0, alpha, 1);
    if (qFuzzyCompare(alpha, m_alpha))
        return;
    m_alpha = alpha;
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(graphicsEffect());
    if (qFuzzyCompare(alpha, 1)) {
        // No effect at full opacity: it would only cost an extra render pass.
        if (effect)
            setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        // The widget owns its effect and deletes it when it is replaced or cleared, so a view that
        // returns from full opacity needs a new one.
        effect = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(effect);
    }
    effect->setOpacity(alpha);
}

// Stores the angle and repaints; the painting in this class does not apply it, so a subclass that
// draws a picture reads rotation() itself.
void View::setRotation(qreal degrees) {
    m_rotation = degrees;
    update();
}

void View::setCornerRadius(qreal radius) {
    m_cornerRadius = radius;
    update();
}

void View::setBorder(qreal width, const QColor &color) {
    m_borderWidth = width;
    m_borderColor = color;
    update();
}

void View::tap() {
    if (m_tap) {
        auto action = m_tap; // the action may replace itself
        action();
    }
}

void View::paintEvent(QPaintEvent *) {
    if (m_background.alpha() == 0 && m_borderWidth <= 0)
        return;
    QPainter p(this);
    paintBackground(p, m_background);
}

void View::paintBackground(QPainter &p, const QColor &color) const {
    // Tested again here because subclasses call this directly with colours of their own.
    if (color.alpha() == 0 && m_borderWidth <= 0)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, m_cornerRadius > 0);
    // A pen stroke is centred on its path, so the path moves in by half the border. With a border
    // of 2 on a 100 by 50 view the path is 98 by 48 at (1, 1) and the stroke stays within the
    // view.
    const qreal inset = m_borderWidth / 2.0;
    QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPainterPath path;
    path.addRoundedRect(r, m_cornerRadius, m_cornerRadius);
    p.fillPath(path, color);
    if (m_borderWidth > 0) {
        p.setPen(QPen(m_borderColor, m_borderWidth));
        p.drawPath(path);
    }
    p.restore();
}

void View::mousePressEvent(QMouseEvent *event) {
    if (m_tap && event->button() == Qt::LeftButton) {
        // Accepting the press makes Qt send the release here too, even when it happens outside the
        // view. Without an action the press goes on to QWidget.
        m_pressed = true;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void View::mouseReleaseEvent(QMouseEvent *event) {
    if (m_pressed && event->button() == Qt::LeftButton) {
        // Disarmed before the action runs; after tap() no member of the view is touched.
        m_pressed = false;
        if (rect().contains(event->position().toPoint()))
            tap();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

QColor effectiveBackgroundColor(const QWidget *widget) {
    // The walk includes the enclosing window and stops there. A partly transparent background does
    // not count and the search goes on upwards.
    for (const QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (const auto *view = qobject_cast<const View *>(w); view && view->backgroundColor().alpha() == 255)
            return view->backgroundColor();
        if (w->autoFillBackground() && w->palette().color(w->backgroundRole()).alpha() == 255)
            return w->palette().color(w->backgroundRole());
    }
    return Qt::white;
}

} // namespace ui
