#pragma once

#include "core/ui/views/JQXRowsView.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/Subject.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QRectF>
#include <QString>

#include <functional>

class JQXBaseViewController;
namespace ui {
class RefreshHeader;
class TableView;
class TextView;
} // namespace ui

// What pages build from: bars and bar items, labels, rules and rows, the pull-down
// header, and the push that hides the tab bar.
struct Makers {
    // The base page's bar with the back button alone and the title in `titleFont`,
    // plus the "#b2b2b2" hairline along its bottom.
    static void configBackBar(JQXBaseViewController *page, const QString &title, const QFont &titleFont);
    // "returnblack", popping `page`.
    static ui::BarButtonItem backItem(ui::ViewController *page);
    // "jqx_return", popping the page (the bar with a white title).
    static ui::BarButtonItem returnItem(ui::ViewController *page,
                                        const QString &objectName = QStringLiteral("backButton"));
    // A bar item of that picture popping `page`.
    static ui::BarButtonItem popItem(ui::ViewController *page, const QString &image, const QString &objectName);
    // Pushes `page` on `from`'s navigation stack with the tab bar hidden; a page
    // without a stack deletes it.
    static void pushHidingTabBar(ui::ViewController *from, ui::ViewController *page);

    // A built row of the given mode with its icon and title, placed at `frame`.
    static JQXRowsView *makeRow(QWidget *parent, quint64 mode, const QString &icon, const QString &title,
                                const QRectF &frame, const QString &objectName, bool arrow = false);
    // A label of the system font of that size.
    static ui::Label *label(const QString &text, qreal fontSize, const QColor &color, QWidget *parent);
    // Grows a one-line label lower than a line of its font to that height, about the same
    // centre: its text then shows whole where the lower frame would cut it.
    static void fitLineHeight(ui::Label *label);
    // A filled rectangle (rules, dividers, panels).
    static ui::View *rule(const QRectF &frame, const QColor &color, QWidget *parent);
    // A divider of the usual grey ("#d8d8d8"), framed by the page's layout.
    static ui::View *hairline(QWidget *parent, const QString &objectName);
    // The "展开" / "收起" button under a folded text (selected: unfolded).
    static ui::Button *foldButton(QWidget *parent, const QString &objectName);
    // A text box's prompt, in the colour the page gives it.
    static void setPlaceholder(ui::TextView *box, const QString &text, const QColor &color);

    // A pull-down header running `action`, animating "refresh1.jpg" … "refresh24.jpg".
    static ui::RefreshHeader *refreshHeader(std::function<void()> action);
    static const QList<QPixmap> &refreshFrames();
    // Leaves the table without its data source and delegate, for a page going away.
    static void detachTable(ui::TableView *table);
    // One tap, one request: the button rests while `busy` holds.
    static void restWhileBusy(ui::Button *button, const rx::Variable<bool> &busy, rx::DisposeBag &bag);
};
