#pragma once

#include "platform/ui/ViewController.h"

#include <QColor>
#include <QPointer>

#include <functional>

namespace ui {

class TabBar;

// Tabs of pages over a 49-point bar. The controller owns its pages; each shows its
// tabBarItem(). A tap on a tab asks shouldSelect first and tells didSelect after;
// choosing a tab in code (setSelectedIndex) asks and tells nobody. The bar hides while
// the selected tab is a navigation controller showing a page pushed with
// hidesBottomBarWhenPushed.
class TabBarController : public ViewController {
    Q_OBJECT
public:
    static constexpr int kTabBarHeight = 49;
    using ShouldSelect = std::function<bool(int index, ViewController *vc)>;
    using DidSelect = std::function<void(int index, ViewController *vc)>;

    explicit TabBarController(QObject *parent = nullptr);
    ~TabBarController() override;

    void setViewControllers(const QList<ViewController *> &controllers);
    QList<ViewController *> viewControllers() const;
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    ViewController *selectedViewController() const;
    void setSelectedViewController(ViewController *vc);

    void setShouldSelect(ShouldSelect fn) { m_shouldSelect = std::move(fn); }
    void setDidSelect(DidSelect fn) { m_didSelect = std::move(fn); }
    // A user's tap on a tab; a tap on the selected navigation tab pops it to its root.
    void selectTabByUser(int index);

    TabBar *tabBar();
    // Colour of the selected item's title.
    void setTintColor(const QColor &color);
    bool isTabBarHidden() const;

protected:
    void loadView() override;
    QList<ViewController *> childViewControllersOnScreen() const override;
    void layoutChildViews() override;
    void childLeft(ViewController *child, bool alive) override;

private:
    void showSelected(ViewController *previous);
    void refreshItems();
    void watch(ViewController *vc);
    void unwatch(ViewController *vc);

    QList<QPointer<ViewController>> m_tabs;
    int m_selected = -1;
    QPointer<TabBar> m_bar;
    QPointer<View> m_content;
    ShouldSelect m_shouldSelect;
    DidSelect m_didSelect;
};

} // namespace ui
