/*
 * Spins a picture inside a button with a timer that is armed anew for each step. beginRotate sets
 * the flag, startRotate shows the current angle and arms the timer, and stepEnded advances the
 * angle and loops while the flag is set. Stopping only clears the flag, so the picture straightens
 * when the pending step ends. A full turn takes 36 steps, about 360 ms at best.
 */
#include "core/ui/views/JQXRotateButton.h"

#include "core/ui/kit/PixelFrame.h"
#include "core/ui/kit/ResourceImage.h"

#include <QPainter>

#include <cmath>

void JQXRotateButton::RotatingImageView::setRotation(qreal degrees) {
    m_degrees = degrees;
    update();
}

void JQXRotateButton::RotatingImageView::paintEvent(QPaintEvent *) {
    if (image().isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(rect()).center();
    // Moving the origin to the centre, turning and moving back makes the picture spin in place;
    // without the shifts it would swing around the top left corner.
    p.translate(c);
    p.rotate(m_degrees);
    p.translate(-c);
    p.drawPixmap(targetRect(image().deviceIndependentSize(), QRectF(rect()), contentMode()).toRect(), image());
}

JQXRotateButton::JQXRotateButton(QWidget *parent) : ui::Button(parent) {
    initView();
}

void JQXRotateButton::initView() {
    setBackgroundColor(Qt::transparent);
    // A repeated call keeps the existing picture view and only resets the angle and the layout.
    if (!m_rotateView) {
        m_rotateView = new RotatingImageView(resourceImage(QStringLiteral("tabbar_shake_button")), this);
        m_rotateView->setObjectName(QStringLiteral("rotateImageView"));
        // Taps go to the button under the picture.
        m_rotateView->setUserInteractionEnabled(false);
    }
    m_angle = 0;
    // The null event asks for the layout alone; resizeEvent passes only real events to the base
    // class.
    resizeEvent(nullptr);
}

void JQXRotateButton::resizeEvent(QResizeEvent *event) {
    if (event)
        ui::Button::resizeEvent(event);
    if (!m_rotateView)
        return;
    const QSizeF s = m_rotateView->image().deviceIndependentSize();
    m_rotateView->setGeometry(
        pixelFrame(QRectF(width() / 2.0 - s.width() / 2, height() / 2.0 - s.height() / 2, s.width(), s.height())));
}

void JQXRotateButton::beginRotate() {
    m_isRotate = true;
    m_angle = 0;
    startRotate();
}

void JQXRotateButton::startRotate() {
    // One step turns the picture to the current angle; the timer dies with the button.
    m_rotateView->setRotation(m_angle);
    m_step.after(kStepMs, [this] { stepEnded(); });
}

void JQXRotateButton::stepEnded() {
    // Kept within a turn: a float that only grows stops turning after a few hours.
    m_angle = std::fmod(m_angle + kStepDegrees, 360.0f);
    if (m_isRotate) {
        startRotate();
        return;
    }
    // Reached on the first step after stopRotate; the timer is not armed again.
    m_angle = 0;
    m_rotateView->setRotation(0);
}
