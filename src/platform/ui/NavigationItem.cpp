/*
 * Holds what a page puts in the navigation bar and emits changed() after each change it accepts,
 * so that a listener can show the new state.
 */
#include "platform/ui/NavigationItem.h"

namespace ui {

NavigationItem::NavigationItem(QObject *parent) : QObject(parent) {}

NavigationItem::~NavigationItem() {
    delete m_titleView.data();
}

void NavigationItem::setTitle(const QString &title) {
    if (m_title == title)
        return;
    m_title = title;
    emit changed();
}

void NavigationItem::setTitleView(QWidget *view) {
    if (m_titleView == view)
        return;
    // The item owns its view, so the old one goes here; without the early return above, setting
    // the same view again would delete the view being kept.
    delete m_titleView.data();
    m_titleView = view;
    if (view)
        view->hide(); // shown by the bar while the page is on top
    emit changed();
}

void NavigationItem::setLeftBarButtonItems(const QList<BarButtonItem> &items) {
    m_left = items;
    emit changed();
}

void NavigationItem::setRightBarButtonItems(const QList<BarButtonItem> &items) {
    m_right = items;
    emit changed();
}

void NavigationItem::setHidesBackButton(bool hides) {
    if (m_hidesBack == hides)
        return;
    m_hidesBack = hides;
    emit changed();
}

} // namespace ui
