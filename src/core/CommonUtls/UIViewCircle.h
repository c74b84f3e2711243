#pragma once

#include <QColor>

namespace ui {
class Button;
class View;
} // namespace ui

// Rounded corners: radius, border colour and border width at once. The radius of
// cornerRadiusDefault is half the width for a view (a circle when square) but a fixed
// 5 points for a button.
class UIViewCircle {
public:
    static void cornerRadiusDefault(ui::View *view);
    static void cornerRadiusDefault(ui::Button *button);
    static void cornerRadius(ui::View *view, qreal radius, const QColor &color = Qt::transparent,
                             qreal width = kDefaultBorderWidth);

    static constexpr qreal kDefaultBorderWidth = 0.1;
    static constexpr qreal kButtonRadius = 5;
};
