#pragma once

#include <QRect>
#include <QRectF>

#include <QtMath>

// A frame in points put on whole pixels by rounding its edges, so views laid side by
// side at fractional widths (a third of the screen) meet without gaps or overlaps.
// Hairlines keep View::setFrame, which never rounds a half point away.
inline QRect pixelFrame(const QRectF &frame) {
    const int left = qRound(frame.left());
    const int top = qRound(frame.top());
    return QRect(left, top, qRound(frame.right()) - left, qRound(frame.bottom()) - top);
}
