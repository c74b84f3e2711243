#pragma once

#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

class JQXShakeViewController;

// The page of the "zod" tab: four pages side by side, the shake page and the jobs,
// second-hand and rent lists, of which the segmented control in the bar shows one.
// The user cannot swipe between them. A shake while the shake page shows becomes
// "NOTIFICATION_SHAKE".
class JQXCityGroupViewController : public ui::ViewController {
    Q_OBJECT
public:
    static constexpr int kPageCount = 4;

    explicit JQXCityGroupViewController(QObject *parent = nullptr);
    ~JQXCityGroupViewController() override;

    ui::ScrollView *switchScrollView() const { return m_switchScrollView; }
    ui::SegmentedControl *segmentedControl() const { return m_segment; }
    // The pages in order; the shake page first.
    QList<ui::ViewController *> pages() const { return childViewControllers(); }
    JQXShakeViewController *shakeViewController() const;

    // Shows page `index` (0 to 3) at once; any other index changes nothing.
    void choose(int index);

    bool motionBegan(MotionType motion) override;
    bool motionEnded(MotionType motion) override;
    bool motionCancelled(MotionType motion) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    QList<ViewController *> childViewControllersOnScreen() const override { return childViewControllers(); }

private:
    void createScrollView();
    void addPage(ui::ViewController *page, int index);

    QPointer<ui::ScrollView> m_switchScrollView;
    QPointer<ui::SegmentedControl> m_segment;
};
