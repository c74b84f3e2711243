#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>

namespace ui {
class NavigationController;
}

// The look a page gives its navigation controller's bar while it shows: light (white,
// black title), green with a white title or given colours, the title in the system
// font of 20; what the bar had comes back when the page goes.
class JQXBarLook {
public:
    void apply(ui::NavigationController *navigation, bool light);
    // The bar and title in these colours instead.
    void apply(ui::NavigationController *navigation, const QColor &tint, const QColor &title);
    void restore();

private:
    QPointer<ui::NavigationController> m_navigation;
    QColor m_tint;
    QColor m_title;
    QFont m_font;
    bool m_applied = false;
};
