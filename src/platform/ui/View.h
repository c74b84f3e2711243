#pragma once

#include <QColor>
#include <QRectF>
#include <QWidget>

class QPainter;

#include <functional>

namespace ui {

// The phone screen in points; one point is one device-independent pixel here.
struct Screen {
    static int width();  // 320 unless the settings say otherwise
    static int height(); // 568 unless the settings say otherwise
    static QRect bounds() { return QRect(0, 0, width(), height()); }
    // Fractions of the design height (568) used by the page layouts.
    static qreal scaledY(qreal designPoints) { return designPoints * height() / 568.0; }
};

// Base of every view: frames in points, background colour, rounded corners, border,
// and an optional tap action.
class View : public QWidget {
    Q_OBJECT
public:
    explicit View(QWidget *parent = nullptr);

    void setFrame(const QRectF &frame);
    QRectF frame() const { return QRectF(geometry()); }
    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const { return m_background; }
    void setCornerRadius(qreal radius);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setBorder(qreal width, const QColor &color);
    void setUserInteractionEnabled(bool enabled) { setAttribute(Qt::WA_TransparentForMouseEvents, !enabled); }
    // The whole view, subviews included, drawn at this opacity (1 by default).
    void setAlpha(qreal alpha);
    qreal alpha() const { return m_alpha; }
    // A turn of the drawing about the view's centre, in degrees, for short swings; the
    // frame and the touches stay where they are. Views that draw a picture honour it.
    void setRotation(qreal degrees);
    qreal rotation() const { return m_rotation; }

    // A tap (press and release inside) runs the action; a view with an action takes
    // touches even where it let them through before.
    void setTapAction(std::function<void()> action) {
        m_tap = std::move(action);
        if (m_tap)
            setUserInteractionEnabled(true);
    }
    bool hasTapAction() const { return bool(m_tap); }
    void tap();

protected:
    void paintEvent(QPaintEvent *event) override;
    // Fills the rounded shape with `color` and strokes the border, as paintEvent does
    // with the view's own colour; subclasses with per-state colours call it.
    void paintBackground(QPainter &painter, const QColor &color) const;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QColor m_background = Qt::transparent;
    QColor m_borderColor = Qt::transparent;
    qreal m_borderWidth = 0;
    qreal m_cornerRadius = 0;
    qreal m_alpha = 1;
    qreal m_rotation = 0;
    bool m_pressed = false;
    std::function<void()> m_tap;
};

// The colour a widget is drawn on: its own opaque background, else the nearest
// ancestor's (a view's background colour, or the palette of a widget that fills its
// background); white when none says.
QColor effectiveBackgroundColor(const QWidget *widget);

} // namespace ui
