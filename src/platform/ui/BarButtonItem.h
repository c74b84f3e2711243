#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

#include <functional>

namespace ui {

// A button of a navigation bar: a text or a picture and what a tap does.
struct BarButtonItem {
    QString title;
    QIcon image;
    std::function<void()> action;
    // Names the button for tests; the bar names it after its side otherwise.
    QString objectName;
    // The bar's tint when invalid.
    QColor tintColor;
    bool enabled = true;

    static BarButtonItem withTitle(const QString &title, std::function<void()> action, const QString &objectName = {}) {
        return make(title, QIcon(), std::move(action), objectName);
    }
    static BarButtonItem withImage(const QIcon &image, std::function<void()> action, const QString &objectName = {}) {
        return make(QString(), image, std::move(action), objectName);
    }

private:
    static BarButtonItem make(const QString &title, const QIcon &image, std::function<void()> action,
                              const QString &objectName) {
        BarButtonItem item;
        item.title = title;
        item.image = image;
        item.action = std::move(action);
        item.objectName = objectName;
        return item;
    }
};

} // namespace ui
