#pragma once

#include "platform/foundation/Clock.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ViewController.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>

class QWidget;
namespace ui {
class NavigationController;
class TextView;
} // namespace ui

// What the post pages share: colours, design sizes, the session, tips and alerts, and
// the two looks of their navigation bar.
struct JQXPostPages {
    static inline const QString kNetworkTip = QStringLiteral("请检查您的网络,稍后再试");
    static inline const QString kLightBar = QStringLiteral("1");

    static QColor hex(const char *text);
    // n/568 of the screen's height.
    static qreal S(qreal design);
    static QString token();
    static bool isLoggedIn();
    static void showLoginView(ui::ViewController *from);
    // A short tip over the view (2 seconds).
    static void tip(const QString &text, QWidget *view);
    // A text box's prompt, in the colour the page gives it.
    static void setPlaceholder(ui::TextView *box, const QString &text, const QColor &color);
    // An alert with the single button "确定", which only closes it.
    static void alert(ui::ViewController *from, const QString &title, const QString &message);
    // "jqx_return", popping the page (the bar with a white title).
    static ui::BarButtonItem returnItem(ui::ViewController *page);
    // "returnblack", popping the page (the light bar).
    static ui::BarButtonItem backItem(ui::ViewController *page);
};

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

// A page of the posts pushed on a navigation controller: the bar shows, in the page's
// look while the page is on show, and the tab bar hides.
class JQXPostsPage : public ui::ViewController {
    Q_OBJECT
public:
    ~JQXPostsPage() override;

protected:
    explicit JQXPostsPage(const QString &title, QObject *parent = nullptr);
    // Light unless the page says otherwise.
    virtual bool lightBar() const { return true; }
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Pops the page after `ms`, when it is still the one on show then.
    void popLater(qint64 ms);

private:
    JQXBarLook m_barLook;
    platform::ScopedTimer m_popTimer;
};
