#pragma once

#include "OtherLibrarys/CommonUtls/CommUtls.h"
#include "core/ui/JQXRowsView.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/Subject.h"
#include "platform/ui/View.h"

#include <QColor>
#include <QPointer>
#include <QRectF>
#include <QString>
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

class JQXBaseViewController;

// What the wallet's pages share of their look and their ways to other pages.
class JQXWalletUI {
public:
    static inline const QString kNetworkTip = QStringLiteral("请检查您的网络,稍后再试");
    static inline const QString kAlertTitle = QStringLiteral("温馨提示");
    static inline const QString kOk = QStringLiteral("确定");
    static inline const QString kCancel = QStringLiteral("取消");

    static QColor hex(const char *text) { return CommUtls::colorWithHexString(QLatin1String(text)); }
    // Points of the 568-point design height on this screen.
    static qreal s(qreal designPoints) { return ui::Screen::scaledY(designPoints); }

    // The login gate in a navigation controller of its own, over `from`.
    static void showLoginView(ui::ViewController *from);
    // Pushes `page` on `from`'s navigation stack with the tab bar hidden; a page
    // without a stack deletes it.
    static void pushHidingTabBar(ui::ViewController *from, ui::ViewController *page);

    // The base page's bar with the back button alone and the title in `titleFont`,
    // plus the "#b2b2b2" hairline along its bottom.
    static void configBackBar(JQXBaseViewController *page, const QString &title, const QFont &titleFont);

    // A built row of the given mode with its icon and title, placed at `frame`.
    static JQXRowsView *makeRow(QWidget *parent, quint64 mode, const QString &icon, const QString &title,
                                const QRectF &frame, const QString &objectName, bool arrow = false);
    // A label of the system font of that size.
    static ui::Label *label(const QString &text, qreal fontSize, const QColor &color, QWidget *parent);
    // One tap, one request: the button rests while `busy` holds.
    static void restWhileBusy(ui::Button *button, const rx::Variable<bool> &busy, rx::DisposeBag &bag);
    // A request that failed in transport: the overlay over `view` goes, the tip says so.
    static void showNetworkFailure(QWidget *view);

    // A filled rectangle (rules, dividers, panels).
    static ui::View *rule(const QRectF &frame, const QColor &color, QWidget *parent);
};
