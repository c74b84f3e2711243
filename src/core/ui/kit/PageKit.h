#pragma once

#include "core/CommonUtls/CommUtls.h"
#include "core/ui/views/JQXRowsView.h"
#include "core/ui/pages/LoginGate.h"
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
#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>

class JQXBaseViewController;
class JQXUserInfoManagerShared;
namespace ui {
class RefreshHeader;
class TableView;
class TextView;
} // namespace ui

// What pages of every feature share: the usual texts, colours and the design scale,
// tips and alerts, the login gate, back items, label and rule makers.
struct PageKit {
    static inline const QString kNetworkTip = QStringLiteral("请检查您的网络,稍后再试");
    static inline const QString kAlertTitle = QStringLiteral("温馨提示");
    static inline const QString kOk = QStringLiteral("确定");
    static inline const QString kCancel = QStringLiteral("取消");
    // The loading overlay's title while a page fetches.
    static inline const QString kLoadingTitle = QStringLiteral("正在获取");
    // A page's own bottom bar (settle, buy), as high as the tab bar.
    static constexpr qreal kBottomBarHeight = 49;

    static QColor hex(const char *text) { return CommUtls::colorWithHexString(QLatin1String(text)); }
    // Points of the 568-point design height on this screen.
    static qreal s(qreal designPoints) { return ui::Screen::scaledY(designPoints); }
    // One point of the design height on this screen.
    static qreal unit() { return ui::Screen::height() / 568.0; }

    // A picture path of the service under the image host, joined with nothing between;
    // the empty text for an empty path (no picture, nothing to ask the host for).
    static QString imageUrl(const QString &path);

    // The session store (the signed-in user, the token).
    static JQXUserInfoManagerShared &session();
    static QString token();
    static bool isLoggedIn();
    // The login gate in a navigation controller of its own, over `from`.
    static void showLoginView(ui::ViewController *from) { presentLoginGate(from); }
    // Pushes `page` on `from`'s navigation stack with the tab bar hidden; a page
    // without a stack deletes it.
    static void pushHidingTabBar(ui::ViewController *from, ui::ViewController *page);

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

    // A page of rows: the top of the first, under the bar.
    static constexpr qreal kFirstRowTop = 79;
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
    // A short tip over the view (2 seconds).
    static void tip(const QString &text, QWidget *view);
    // A request that failed in transport: the overlay over `view` goes, the tip says so.
    static void showNetworkFailure(QWidget *view);
    // An alert with the single button "确定", which only closes it.
    static void alert(ui::ViewController *from, const QString &title, const QString &message);
};
