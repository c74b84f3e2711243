/*
 * Implements a navigation kit whose manager and view record what they are told instead of guiding.
 * The kit hands ownership to the caller and keeps plain pointers to the newest objects, so a test
 * can reach them. Those objects may outlive the kit, so each checks a weak token before following
 * its pointer back.
 */
#include "kits/map/FakeNaviKit.h"

namespace kits {

FakeNaviManager::FakeNaviManager(FakeNaviKit *kit, NaviManagerDelegate *delegate)
    : NaviManager(delegate), m_kit(kit), m_kitAlive(kit->life.weak()) {}

FakeNaviManager::~FakeNaviManager() {
    // Only the newest manager clears the pointer. If A is made, then B, destroying A leaves the
    // kit pointing at B.
    if (FakeNaviKit *k = kit(); k && k->manager == this)
        k->manager = nullptr;
}

FakeNaviKit *FakeNaviManager::kit() const {
    // m_kit alone cannot show whether the kit still exists; the token can.
    return m_kitAlive.expired() ? nullptr : m_kit;
}

void FakeNaviManager::calculateDriveRoute(const QList<NaviPoint> &starts, const QList<NaviPoint> &ends,
                                          const QList<NaviPoint> &ways, int strategy) {
    calls << QStringLiteral("calculateDriveRoute");
    startPoints = starts;
    endPoints = ends;
    wayPointCount = int(ways.size());
    drivingStrategy = strategy;
    // Success is reported inside this call, after the arguments are stored, so the delegate can
    // already read them. With plansRoutes off, nothing is reported.
    if (kit() && kit()->plansRoutes && delegate())
        delegate()->naviManagerOnCalculateRouteSuccess(this);
}

void FakeNaviManager::presentNaviViewController(NaviViewController *view, bool) {
    calls << QStringLiteral("presentNaviViewController");
    presented = view;
    // Reported at once, with no animation to wait for, and after presented is set.
    if (delegate())
        delegate()->naviManagerDidPresentNaviViewController(this, view);
}

void FakeNaviManager::startGPSNavi() {
    calls << QStringLiteral("startGPSNavi");
}

void FakeNaviManager::readNaviInfoManual() {
    calls << QStringLiteral("readNaviInfoManual");
}

void FakeNaviManager::stopNavi() {
    calls << QStringLiteral("stopNavi");
}

void FakeNaviManager::dismissNaviViewController(bool) {
    calls << QStringLiteral("dismissNaviViewController");
    presented = nullptr;
}

void FakeNaviManager::speak(const QString &text, int type) {
    if (delegate())
        delegate()->naviManagerPlayNaviSoundString(this, text, type);
}

FakeNaviViewController::FakeNaviViewController(FakeNaviKit *kit, NaviViewControllerDelegate *delegate)
    : NaviViewController(delegate), m_kit(kit), m_kitAlive(kit->life.weak()) {}

FakeNaviViewController::~FakeNaviViewController() {
    // As with the manager, an older view leaves the pointer to a newer one alone.
    if (!m_kitAlive.expired() && m_kit->view == this)
        m_kit->view = nullptr;
}

std::unique_ptr<NaviManager> FakeNaviKit::createManager(NaviManagerDelegate *delegate) {
    auto made = std::make_unique<FakeNaviManager>(this, delegate);
    // Not owned: the manager's destructor resets it.
    manager = made.get();
    return made;
}

std::unique_ptr<NaviViewController> FakeNaviKit::createViewController(NaviViewControllerDelegate *delegate) {
    auto made = std::make_unique<FakeNaviViewController>(this, delegate);
    view = made.get();
    return made;
}

} // namespace kits
