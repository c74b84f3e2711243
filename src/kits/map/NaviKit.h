#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace ui {
class ViewController;
}

namespace kits {

// A point of a route, in degrees.
struct NaviPoint {
    double latitude = 0;
    double longitude = 0;
    static NaviPoint locationWithLatitude(double latitude, double longitude) { return {latitude, longitude}; }
};

inline constexpr int kNaviDrivingStrategyDefault = 0;
// The navigation view's display modes: 1 the guidance across the whole view, 0 the
// route overview (any other is treated as the overview).
inline constexpr int kNaviShowModeOverview = 0;
inline constexpr int kNaviShowModeGuidance = 1;

class NaviManager;
class NaviViewController;

// What the navigation manager tells its owner, on the main thread.
class NaviManagerDelegate {
public:
    virtual ~NaviManagerDelegate() = default;
    virtual void naviManagerOnCalculateRouteSuccess(NaviManager *manager) { Q_UNUSED(manager); }
    virtual void naviManagerDidPresentNaviViewController(NaviManager *manager, NaviViewController *view) {
        Q_UNUSED(manager);
        Q_UNUSED(view);
    }
    // A prompt to speak; the kit speaks nothing itself.
    virtual void naviManagerPlayNaviSoundString(NaviManager *manager, const QString &soundString, int soundStringType) {
        Q_UNUSED(manager);
        Q_UNUSED(soundString);
        Q_UNUSED(soundStringType);
    }
};

// What the navigation view's controls tell its owner.
class NaviViewControllerDelegate {
public:
    virtual ~NaviViewControllerDelegate() = default;
    virtual void naviViewControllerCloseButtonClicked(NaviViewController *view) { Q_UNUSED(view); }
    virtual void naviViewControllerMoreButtonClicked(NaviViewController *view) { Q_UNUSED(view); }
    virtual void naviViewControllerTurnIndicatorViewTapped(NaviViewController *view) { Q_UNUSED(view); }
};

// The view shown during guidance, with a close button, a more button and a turn
// indicator. Made by the kit; its owner keeps it for as long as it may show it.
class NaviViewController {
public:
    explicit NaviViewController(NaviViewControllerDelegate *delegate) : m_delegate(delegate) {}
    virtual ~NaviViewController() = default;

    NaviViewControllerDelegate *delegate() const { return m_delegate; }
    int showMode() const { return m_showMode; }
    virtual void setShowMode(int mode) { m_showMode = mode; }

private:
    NaviViewControllerDelegate *m_delegate;
    int m_showMode = kNaviShowModeGuidance;
};

// Plans a drive route and guides along it. The delegate is not owned: it outlives
// the manager (the page that holds both).
class NaviManager {
public:
    explicit NaviManager(NaviManagerDelegate *delegate) : m_delegate(delegate) {}
    virtual ~NaviManager() = default;

    NaviManagerDelegate *delegate() const { return m_delegate; }

    // Success is reported through the delegate; a route that cannot be planned is not
    // reported at all.
    virtual void calculateDriveRoute(const QList<NaviPoint> &startPoints, const QList<NaviPoint> &endPoints,
                                     const QList<NaviPoint> &wayPoints, int drivingStrategy) = 0;
    virtual void presentNaviViewController(NaviViewController *view, bool animated) = 0;
    virtual void startGPSNavi() = 0;
    // Speaks the current guidance again.
    virtual void readNaviInfoManual() = 0;
    virtual void stopNavi() = 0;
    virtual void dismissNaviViewController(bool animated) = 0;

private:
    NaviManagerDelegate *m_delegate;
};

// The navigation service of the map kit: makes managers and navigation views.
class NaviKit {
public:
    virtual ~NaviKit() = default;
    virtual std::unique_ptr<NaviManager> createManager(NaviManagerDelegate *delegate) = 0;
    virtual std::unique_ptr<NaviViewController> createViewController(NaviViewControllerDelegate *delegate) = 0;
};

} // namespace kits
