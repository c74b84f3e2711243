#pragma once

#include "kits/map/NaviKit.h"
#include "platform/foundation/LifeToken.h"

#include <QStringList>

namespace kits {

class FakeNaviKit;

// Records every operation; plans (reporting success at once) or stays silent as its
// kit says, and fires each callback when a test asks.
class FakeNaviManager : public NaviManager {
public:
    FakeNaviManager(FakeNaviKit *kit, NaviManagerDelegate *delegate);
    ~FakeNaviManager() override;

    void calculateDriveRoute(const QList<NaviPoint> &startPoints, const QList<NaviPoint> &endPoints,
                             const QList<NaviPoint> &wayPoints, int drivingStrategy) override;
    void presentNaviViewController(NaviViewController *view, bool animated) override;
    void startGPSNavi() override;
    void readNaviInfoManual() override;
    void stopNavi() override;
    void dismissNaviViewController(bool animated) override;

    // Fires the prompt callback.
    void speak(const QString &text, int type = 1);

    // Operation names in the order they were called; speak() comes from the test and is not
    // recorded.
    QStringList calls;
    QList<NaviPoint> startPoints;
    QList<NaviPoint> endPoints;
    // Stays -1 until a route is asked for, which sets it apart from a route with 0 way points.
    int wayPointCount = -1;
    int drivingStrategy = -1;
    // Not owned; dismissing clears it.
    NaviViewController *presented = nullptr;

private:
    FakeNaviKit *kit() const;

    FakeNaviKit *m_kit;
    // Expires with the kit's life token, after which m_kit must not be followed.
    std::weak_ptr<void> m_kitAlive;
};

// Each tap method calls the delegate directly, without a check, so a view used for taps needs a
// delegate.
class FakeNaviViewController : public NaviViewController {
public:
    FakeNaviViewController(FakeNaviKit *kit, NaviViewControllerDelegate *delegate);
    ~FakeNaviViewController() override;
    void tapClose() { delegate()->naviViewControllerCloseButtonClicked(this); }
    void tapMore() { delegate()->naviViewControllerMoreButtonClicked(this); }
    void tapTurnIndicator() { delegate()->naviViewControllerTurnIndicatorViewTapped(this); }

private:
    FakeNaviKit *m_kit;
    std::weak_ptr<void> m_kitAlive;
};

class FakeNaviKit : public NaviKit {
public:
    std::unique_ptr<NaviManager> createManager(NaviManagerDelegate *delegate) override;
    std::unique_ptr<NaviViewController> createViewController(NaviViewControllerDelegate *delegate) override;

    // Set to false to play a planner that never answers.
    bool plansRoutes = true;
    // The newest of each; null once it has gone.
    FakeNaviManager *manager = nullptr;
    FakeNaviViewController *view = nullptr;
    // Managers and views hold it weakly to learn whether the kit is still there.
    platform::LifeToken life;
};

} // namespace kits
