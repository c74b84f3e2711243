#pragma once

#include "kits/map/LocationKit.h"
#include "kits/map/NaviKit.h"
#include "kits/map/SearchKit.h"
#include "platform/foundation/Clock.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

struct JQXBoxInfoModel;

namespace ui {
class ProgressHUD;
class ViewController;
} // namespace ui

// "到这里" of the box pages: the own position and the merchant's (its coordinates, or
// else a geocode of its address) are sought together behind "正在计算路线" for at most
// kWaitSeconds ticks of the clock on the main thread; then a drive route between them,
// the kit's navigation view with spoken prompts, and the close confirmation. The
// navigation pauses the page's music while it shows and resumes what it paused.
class JQXBoxNavigator : public QObject, public kits::NaviManagerDelegate, public kits::NaviViewControllerDelegate {
    Q_OBJECT
public:
    static constexpr int kWaitSeconds = 15;
    static inline const QString kFailedTip = QStringLiteral("导航失败，请检查定位是否开启!");

    // initNav: the kits' manager, navigation view, synthesizer, location manager and
    // search object, for the life of the page.
    explicit JQXBoxNavigator(ui::ViewController *page);
    ~JQXBoxNavigator() override;

    // The page's music: paused while the navigation view shows.
    void setMusicHooks(std::function<bool()> pause, std::function<void()> resume);

    void restLocationData();
    // One run; `detail` is null or unmapped before the box's detail arrived.
    void navigate(const JQXBoxInfoModel *detail);
    // Stops locating (the page leaves the screen).
    void cleanUp();

    bool isWaiting() const { return m_waiting; }
    bool isLocationMySelfing() const { return m_isLocationMySelfing; }
    bool isLocationDesting() const { return m_isLocationDesting; }
    bool isLocationMySelfSuccess() const { return m_isLocationMySelfSuccess; }
    bool isLocationDestSuccess() const { return m_isLocationDestSuccess; }
    float destLatitude() const { return m_destlatitude; }
    float destLongitude() const { return m_destlongitude; }
    kits::NaviManager *naviManager() const { return m_naviManager.get(); }
    kits::NaviViewController *naviViewController() const { return m_naviViewController.get(); }

    void naviManagerOnCalculateRouteSuccess(kits::NaviManager *manager) override;
    void naviManagerDidPresentNaviViewController(kits::NaviManager *manager, kits::NaviViewController *view) override;
    void naviManagerPlayNaviSoundString(kits::NaviManager *manager, const QString &text, int type) override;
    void naviViewControllerCloseButtonClicked(kits::NaviViewController *view) override;
    void naviViewControllerMoreButtonClicked(kits::NaviViewController *view) override;
    void naviViewControllerTurnIndicatorViewTapped(kits::NaviViewController *view) override;

private:
    void initNaviManager();
    void initNaviViewController();
    void locateMySelf();
    void seekDestination(const JQXBoxInfoModel *detail);
    bool seeking() const { return m_isLocationMySelfing || m_isLocationDesting; }
    // One second of the wait has passed.
    void tick();
    // The wait is over: plan the route or say it failed.
    void finish();
    void closeNavigation();

    QPointer<ui::ViewController> m_page;
    std::unique_ptr<kits::NaviManager> m_naviManager;
    std::unique_ptr<kits::NaviViewController> m_naviViewController;
    kits::LocationManager m_locationManager;
    kits::SearchAPI m_searchAPI;
    std::function<bool()> m_pauseMusic;
    std::function<void()> m_resumeMusic;
    bool m_musicPaused = false;

    bool m_isLocationMySelfing = false;
    bool m_isLocationDesting = false;
    bool m_isLocationMySelfSuccess = false;
    bool m_isLocationDestSuccess = false;
    float m_mylatitude = 0;
    float m_mylongitude = 0;
    float m_destlatitude = 0;
    float m_destlongitude = 0;

    bool m_waiting = false;
    int m_countdown = 0;
    quint64 m_run = 0;
    QPointer<ui::ProgressHUD> m_hud;
    platform::ScopedTimer m_tick;
};
