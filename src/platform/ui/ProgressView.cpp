/*
 * Paints a progress bar in three layers: track, clipped fill, then border.
 */
#include "platform/ui/ProgressView.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace ui {

ProgressView::ProgressView(QWidget *parent) : View(parent) {}

void ProgressView::setProgress(float progress) {
    // std::clamp lets NaN through, since comparisons with it are false, so NaN is caught first.
    m_progress = std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 1.0f);
    update();
}

void ProgressView::setTrackTintColor(const QColor &color) {
    m_track = color;
    update();
}

void ProgressView::setProgressTintColor(const QColor &color) {
    m_fill = color;
    update();
}

void ProgressView::paintEvent(QPaintEvent *) {
    QPainter p(this);
    paintBackground(p, m_track);
    if (m_progress > 0) {
        // Saved and restored so the clip does not also cut the border drawn last. At progress
        // 0.25, a view 200 wide is filled to x = 50.
        p.save();
        p.setRenderHint(QPainter::Antialiasing, cornerRadius() > 0);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), cornerRadius(), cornerRadius());
        p.setClipPath(shape);
        p.fillRect(QRectF(0, 0, width() * qreal(m_progress), height()), m_fill);
        p.restore();
    }
    // The border lies over the fill.
    paintBackground(p, Qt::transparent);
}

} // namespace ui
