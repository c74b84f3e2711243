#pragma once

#include <QPointF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace ui {
class TableView;
class TableViewCell;
class TextField;
class TextView;
} // namespace ui

namespace test {

// The first widget of that type and objectName at or below `root`, or null. Widgets
// that are hidden come after shown ones.
QWidget *findWidget(QWidget *root, const QString &objectName);
template <typename T = QWidget> T *find(QWidget *root, const QString &objectName) {
    if (!root)
        return nullptr;
    if (auto *self = qobject_cast<T *>(root); self && root->objectName() == objectName)
        return self;
    T *hidden = nullptr;
    const auto all = root->findChildren<T *>(objectName);
    for (T *w : all) {
        if (w->isVisibleTo(root->window()))
            return w;
        if (!hidden)
            hidden = w;
    }
    return hidden;
}

// The shown widget at or below `root` whose visible text (its "text" property: labels,
// buttons, tab items, fields) is exactly `text`.
QWidget *findByText(QWidget *root, const QString &text);

// A finger's tap in the middle of the widget: press and release delivered where a
// real click would land. Fails the test, and taps nothing, when the widget is hidden
// or something else covers that point (an alert, a progress overlay...).
bool tap(QWidget *widget);
// The same at a point in the widget's own coordinates.
bool tapAt(QWidget *widget, const QPointF &pos);
// The cell of that row, scrolled into view; null when the table has no such row.
ui::TableViewCell *cellAt(ui::TableView *table, int section, int row);
// The return key pressed in the field.
bool pressReturn(ui::TextField *field);
// Types into the field key by key, so its keyboard kind and length limit apply.
bool typeText(ui::TextField *field, const QString &text);
bool typeText(ui::TextView *view, const QString &text);

struct AlertInfo {
    QString title;
    QString message;
    QStringList buttons;
    bool actionSheet = false;
};
// The alert or action sheet shown last, if any.
std::optional<AlertInfo> currentAlert();
// Presses the button of that title on the alert showing now; fails the test when no
// alert shows or it has no such button.
bool pressAlertButton(const QString &title);
// The tip on screen, empty when none.
QString currentTipText();
bool isHudShowing(QWidget *view);

} // namespace test
