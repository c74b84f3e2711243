#pragma once

#include "platform/ui/BarButtonItem.h"

#include <QList>
#include <QPixmap>
#include <QString>

#include <functional>

class QWidget;
namespace ui {
class Button;
class RefreshHeader;
class TableView;
class ViewController;
} // namespace ui

// What the community pages share: the login gate, the dark back arrow of the pages
// on the navigation controller's bar, the pull-down header and the short tips.
struct JQXCommunityPages {
    static inline const QString kNetworkTip = QStringLiteral("请检查您的网络,稍后再试");

    // The login gate in a navigation controller of its own, presented over `from`.
    static void showLoginView(ui::ViewController *from);
    // "returnblack", popping `page`.
    static ui::BarButtonItem backItem(ui::ViewController *page);
    // A pull-down header running `action`, animating "refresh1.jpg" … "refresh24.jpg".
    static ui::RefreshHeader *refreshHeader(std::function<void()> action);
    static const QList<QPixmap> &refreshFrames();
    // The "展开" / "收起" button under a folded text (selected: unfolded).
    static ui::Button *foldButton(QWidget *parent, const QString &objectName);
    // Leaves the table without its data source and delegate, for a page going away.
    static void detachTable(ui::TableView *table);
    // A short tip over the view (2 seconds).
    static void tip(const QString &text, QWidget *view);
};
