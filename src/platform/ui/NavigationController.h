#pragma once

#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QRect>

#include <optional>

namespace ui {

class NavigationBar;

// A stack of pages under a navigation bar. The stack owns its pages; pages it lets go
// (popped, replaced) are deleted on the next main-queue turn unless the caller took
// them (pushed them elsewhere, gave them a parent). Pushes slide in from the right,
// pops slide out; callbacks at the end of an animation go through platform::Clock.
class NavigationController : public ViewController {
    Q_OBJECT
public:
    static constexpr int kNavigationBarHeight = 64;

    explicit NavigationController(ViewController *rootViewController = nullptr, QObject *parent = nullptr);
    ~NavigationController() override;

    void pushViewController(ViewController *vc, bool animated);
    // Answers the popped page; null when only the root is left.
    ViewController *popViewController(bool animated);
    // Answers the pages popped, bottom first.
    QList<ViewController *> popToViewController(ViewController *vc, bool animated);
    QList<ViewController *> popToRootViewController(bool animated);
    void setViewControllers(const QList<ViewController *> &controllers, bool animated = false);
    QList<ViewController *> viewControllers() const;
    ViewController *topViewController() const;
    // The top page, or what it presents.
    ViewController *visibleViewController() const;

    void setNavigationBarHidden(bool hidden, bool animated = false);
    bool isNavigationBarHidden() const { return m_barHidden; }
    NavigationBar *navigationBar();
    // Where the pages lie in the controller's view: below the bar unless it is hidden.
    QRect contentRect() const;
    // True while a page above the root asks the tab bar to hide.
    bool hidesBottomBar() const;
    bool isTransitioning() const { return m_transition.isRunning(); }

signals:
    void viewControllersChanged();

protected:
    void loadView() override;
    QList<ViewController *> childViewControllersOnScreen() const override;
    void layoutChildViews() override;
    void childLeft(ViewController *child, bool alive) override;

private:
    enum class Direction { Push, Pop };
    QList<ViewController *> replaceStack(QList<ViewController *> next, bool animated,
                                         std::optional<Direction> direction);
    void attachView(ViewController *vc);
    void updateBar();

    QList<QPointer<ViewController>> m_stack;
    QPointer<NavigationBar> m_bar;
    QPointer<View> m_content;
    bool m_barHidden = false;
    Animation m_transition;
    QMetaObject::Connection m_topTitleConnection;
};

} // namespace ui
