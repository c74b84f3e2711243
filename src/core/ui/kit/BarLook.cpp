/*
 * Lends a navigation bar a tint, title colour and title font, and later gives back what it had.
 * apply records the bar's look before changing it, and restore writes that record back once;
 * m_applied tells whether a record is waiting.
 */
#include "core/ui/kit/BarLook.h"

#include "core/ui/kit/Design.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"

void JQXBarLook::apply(ui::NavigationController *navigation, bool light) {
    // The white title needs a coloured bar under it.
    apply(navigation, light ? QColor(Qt::white) : Design::hex("#09ba07"),
          light ? QColor(Qt::black) : QColor(Qt::white));
}

void JQXBarLook::apply(ui::NavigationController *navigation, const QColor &tint, const QColor &title) {
    // An earlier loan ends first. Otherwise the look recorded below could be the one this object
    // set, and the bar's own would be lost.
    restore();
    if (!navigation)
        return;
    ui::NavigationBar *bar = navigation->navigationBar();
    m_navigation = navigation;
    m_tint = bar->barTintColor();
    m_title = bar->titleLabel() ? bar->titleLabel()->textColor() : QColor(Qt::black);
    m_font = bar->titleLabel() ? bar->titleLabel()->font() : QFont();
    m_applied = true;
    bar->setBarTintColor(tint);
    bar->setTitleColor(title);
    bar->setTitleFont(ui::Font::systemFont(20));
}

void JQXBarLook::restore() {
    if (!m_applied)
        return;
    m_applied = false;
    // The guarded pointer is null once the controller is destroyed; the loan then simply ends.
    if (!m_navigation)
        return;
    ui::NavigationBar *bar = m_navigation->navigationBar();
    bar->setBarTintColor(m_tint);
    bar->setTitleColor(m_title);
    bar->setTitleFont(m_font);
}
