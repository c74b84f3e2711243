#pragma once

#include <QPointF>
#include <QSizeF>

class QWidget;

// Frame access in points; each setter changes only its own part of the frame.
class UIViewTL {
public:
    static QPointF origin(const QWidget *view);
    static void setOrigin(QWidget *view, const QPointF &origin);
    static QSizeF size(const QWidget *view);
    static void setSize(QWidget *view, const QSizeF &size);
    static qreal originX(const QWidget *view);
    static void setOriginX(QWidget *view, qreal x);
    static qreal originY(const QWidget *view);
    static void setOriginY(QWidget *view, qreal y);
    // x plus width; setting it moves the view, keeping its width.
    static qreal frameRight(const QWidget *view);
    static void setFrameRight(QWidget *view, qreal right);
    // y plus height; setting it moves the view, keeping its height.
    static qreal frameBottom(const QWidget *view);
    static void setFrameBottom(QWidget *view, qreal bottom);
    static qreal frameWidth(const QWidget *view);
    static void setFrameWidth(QWidget *view, qreal width);
    static qreal frameHeight(const QWidget *view);
    static void setFrameHeight(QWidget *view, qreal height);
};
