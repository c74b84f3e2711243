/*
 * Reads and changes a widget's geometry as a floating-point frame. The setters go through
 * changeFrame(), which reads the current frame, lets a small function alter it and writes it back.
 * A null view is ignored by setters and reads as zero.
 */
#include "core/CommonUtls/UIViewTL.h"

#include <QWidget>

namespace {

QRectF frameOf(const QWidget *view) {
    return QRectF(view->geometry());
}

void setFrameOf(QWidget *view, const QRectF &frame) {
    // Rounds outwards to whole pixels: x 10.5 with width 20 spans 10.5 to 30.5 and becomes x 10
    // with width 21.
    view->setGeometry(frame.toAlignedRect());
}

template <typename F> void changeFrame(QWidget *view, F change) {
    if (!view)
        return;
    QRectF frame = frameOf(view);
    change(frame);
    setFrameOf(view, frame);
}

} // namespace

QPointF UIViewTL::origin(const QWidget *view) {
    return view ? frameOf(view).topLeft() : QPointF();
}

void UIViewTL::setOrigin(QWidget *view, const QPointF &origin) {
    changeFrame(view, [&](QRectF &f) { f.moveTopLeft(origin); });
}

QSizeF UIViewTL::size(const QWidget *view) {
    return view ? frameOf(view).size() : QSizeF();
}

void UIViewTL::setSize(QWidget *view, const QSizeF &size) {
    changeFrame(view, [&](QRectF &f) { f.setSize(size); });
}

qreal UIViewTL::originX(const QWidget *view) {
    return origin(view).x();
}

void UIViewTL::setOriginX(QWidget *view, qreal x) {
    // moveLeft() shifts the whole frame; setLeft() would keep the right edge and change the width.
    changeFrame(view, [&](QRectF &f) { f.moveLeft(x); });
}

qreal UIViewTL::originY(const QWidget *view) {
    return origin(view).y();
}

void UIViewTL::setOriginY(QWidget *view, qreal y) {
    changeFrame(view, [&](QRectF &f) { f.moveTop(y); });
}

qreal UIViewTL::frameRight(const QWidget *view) {
    // This is the edge just past the view, one more than QRect::right() gives for the same
    // geometry.
    return view ? frameOf(view).x() + frameOf(view).width() : 0;
}

void UIViewTL::setFrameRight(QWidget *view, qreal right) {
    // With width 30, a right edge of 100 puts x at 70.
    changeFrame(view, [&](QRectF &f) { f.moveLeft(right - f.width()); });
}

qreal UIViewTL::frameBottom(const QWidget *view) {
    return view ? frameOf(view).y() + frameOf(view).height() : 0;
}

void UIViewTL::setFrameBottom(QWidget *view, qreal bottom) {
    changeFrame(view, [&](QRectF &f) { f.moveTop(bottom - f.height()); });
}

qreal UIViewTL::frameWidth(const QWidget *view) {
    return size(view).width();
}

void UIViewTL::setFrameWidth(QWidget *view, qreal width) {
    // The left edge stays and the right edge moves.
    changeFrame(view, [&](QRectF &f) { f.setWidth(width); });
}

qreal UIViewTL::frameHeight(const QWidget *view) {
    return size(view).height();
}

void UIViewTL::setFrameHeight(QWidget *view, qreal height) {
    changeFrame(view, [&](QRectF &f) { f.setHeight(height); });
}
