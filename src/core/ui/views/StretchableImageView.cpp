/*
 * Paints one picture over the view's own background, clipped to the corner radius if there is one.
 * draw() is static, so other painting code can use the same stretching without a view.
 */
#include "core/ui/views/StretchableImageView.h"

#include <QPainter>
#include <QPainterPath>
#include <qdrawutil.h>

StretchableImageView::StretchableImageView(QWidget *parent) : ui::View(parent) {}

void StretchableImageView::setImage(const QPixmap &image) {
    m_image = image;
    update();
}

void StretchableImageView::draw(QPainter &painter, const QRect &target, const QPixmap &image) {
    if (image.isNull() || target.isEmpty())
        return;
    const QSize size = image.deviceIndependentSize().toSize();
    // Caps of half the picture leave one pixel row and column to stretch.
    const int h = std::max(0, (size.width() - 1) / 2);
    const int v = std::max(0, (size.height() - 1) / 2);
    // A width of 20 gives caps of 9 and 10 around one stretching column; a width of 1 gives two
    // caps of 0.
    const QMargins caps(h, v, size.width() - h - 1, size.height() - v - 1);
    qDrawBorderPixmap(&painter, target, caps, image);
}

void StretchableImageView::paintEvent(QPaintEvent *event) {
    ui::View::paintEvent(event);
    if (m_image.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (cornerRadius() > 0) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), cornerRadius(), cornerRadius());
        p.setClipPath(clip);
    }
    draw(p, rect(), m_image);
}
