#pragma once

#include "core/ui/pages/JQXBaseViewController.h"

#include "community/JQXHomeFeelingViewController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include <QPointer>

// A two-page switch "rez" / "亲友团" on the base page's own bar, over pages the user
// cannot swipe: the home-feeling page and the friend-circle tab page. No page of the
// program opens it.
class JQXShopViewController : public JQXBaseViewController {
    Q_OBJECT
public:
    static constexpr int kFriendPageTag = 1001;

    explicit JQXShopViewController(QObject *parent = nullptr);
    ~JQXShopViewController() override;

    ui::SegmentedControl *segment() const { return m_segment; }
    ui::ScrollView *pageScroll() const { return m_pageScroll; }
    JQXHomeFeelingViewController *homeFeel() const { return m_homeFeel; }
    ui::ViewController *friendPage() const { return m_friendPage; }

    // Scrolls, animated, to the segment's page.
    void segmentChanged(int index);
    // The friend page reported its cancel action: it is made anew.
    void rebuildFriendPage();

protected:
    void viewDidLoad() override;

private:
    QPointer<ui::SegmentedControl> m_segment;
    QPointer<ui::ScrollView> m_pageScroll;
    QPointer<JQXHomeFeelingViewController> m_homeFeel;
    QPointer<ui::ViewController> m_friendPage;
};
