/*
 * Stores one tab's title, pictures and badge and emits changed() after each of these setters
 * writes; the badge setter alone compares first and stays silent on an equal value.
 */
#include "platform/ui/TabBarItem.h"

namespace ui {

TabBarItem::TabBarItem(QObject *parent) : QObject(parent) {}

void TabBarItem::setTitle(const QString &title) {
    m_title = title;
    emit changed();
}

void TabBarItem::setImage(const QIcon &image) {
    m_image = image;
    emit changed();
}

void TabBarItem::setSelectedImage(const QIcon &image) {
    m_selectedImage = image;
    emit changed();
}

void TabBarItem::setBadgeValue(const QString &badge) {
    if (m_badge == badge)
        return;
    m_badge = badge;
    emit changed();
}

} // namespace ui
