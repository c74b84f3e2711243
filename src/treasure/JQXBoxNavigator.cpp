/*
 * Runs one timed search for two positions and turns them into a drive route. navigate() clears the
 * last results and starts both lookups; their callbacks and the one-second tick() share the
 * pending and success flags, and finish() closes the wait and hands the positions to the
 * navigation manager. From there the manager's delegate calls take over: the view is presented,
 * then guidance starts, prompts are spoken, and closing goes through a confirmation.
 */
#include "treasure/JQXBoxNavigator.h"

#include "core/ui/kit/JQXLoading.h"
#include "kits/Kits.h"
#include "kits/speech/SpeechKit.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "treasure/JQXTreasureModels.h"

namespace {

std::optional<float> coordinate(const QString &text, float limit) {
    bool ok = false;
    const float value = text.trimmed().toFloat(&ok);
    if (!ok || value < -limit || value > limit)
        return std::nullopt;
    return value;
}

kits::SpeechSynthesizer &synthesizer() {
    return kits::Kits::instance().speech().sharedSynthesizer();
}

} // namespace

JQXBoxNavigator::JQXBoxNavigator(ui::ViewController *page) : QObject(page), m_page(page) {
    initNaviManager();
    initNaviViewController();
    m_locationManager.setDesiredAccuracy(100);
    m_locationManager.setPausesLocationUpdatesAutomatically(false);
}

JQXBoxNavigator::~JQXBoxNavigator() {
    // The HUD sits in the navigation controller's view when there is one, so it can outlive the
    // page and has to be taken down here.
    if (m_hud)
        m_hud->hide(false);
}

void JQXBoxNavigator::initNaviManager() {
    // Made once and then kept, so finish() can call this again before planning without replacing
    // the manager.
    if (!m_naviManager)
        m_naviManager = kits::Kits::instance().navi().createManager(this);
}

void JQXBoxNavigator::initNaviViewController() {
    if (!m_naviViewController)
        m_naviViewController = kits::Kits::instance().navi().createViewController(this);
}

void JQXBoxNavigator::setMusicHooks(std::function<bool()> pause, std::function<void()> resume) {
    m_pauseMusic = std::move(pause);
    m_resumeMusic = std::move(resume);
}

void JQXBoxNavigator::restLocationData() {
    // Success flags left from an earlier run would let finish() plan a route from old positions,
    // so they are cleared before the lookups start.
    m_isLocationMySelfing = false;
    m_isLocationDesting = false;
    m_isLocationMySelfSuccess = false;
    m_isLocationDestSuccess = false;
    m_mylatitude = m_mylongitude = m_destlatitude = m_destlongitude = 0;
}

void JQXBoxNavigator::cleanUp() {
    m_locationManager.stopUpdatingLocation();
}

void JQXBoxNavigator::navigate(const JQXBoxInfoModel *detail) {
    // A second press during the wait is ignored, so one countdown and one HUD exist at a time.
    if (m_waiting || !m_page)
        return;
    restLocationData();
    m_countdown = kWaitSeconds;
    m_waiting = true;
    // Must come before the lookups: each callback copies this number and calls finish() only while
    // it is still the current one.
    ++m_run;
    QWidget *host = m_page->navigationController() ? static_cast<QWidget *>(m_page->navigationController()->view())
                                                   : m_page->view();
    m_hud = ui::ProgressHUD::add(host, QStringLiteral("正在计算路线"));
    locateMySelf();
    seekDestination(detail);
    // Nothing is pending any more, so there is no tick to wait for.
    if (!seeking()) {
        finish();
        return;
    }
    // The first tick sees 14 and the fifteenth sees 0, which ends the wait after 15 ticks.
    --m_countdown;
    m_tick.after(1000, [this] { tick(); });
}

void JQXBoxNavigator::locateMySelf() {
    m_isLocationMySelfing = true;
    const quint64 run = m_run;
    m_locationManager.requestLocationWithReGeocode(false, [this, run](const std::optional<kits::Location> &location,
                                                                      const std::optional<kits::LocationReGeocode> &,
                                                                      const std::optional<kits::LocationError> &error) {
        // Code 2, locating failed: still sought until the wait ends.
        if (!location && error && error->code == kits::kLocationErrorLocateFailed)
            return;
        // Any other answer settles this side, even an error; without a location the success flag
        // stays false and finish() shows the tip.
        m_isLocationMySelfing = false;
        // An answer without a location is no position: never a route from (0, 0).
        if (location) {
            m_isLocationMySelfSuccess = true;
            m_mylatitude = float(location->coordinate.latitude);
            m_mylongitude = float(location->coordinate.longitude);
        }
        m_locationManager.stopUpdatingLocation();
        // After the wait has ended, a late answer still fills the fields but no longer starts a
        // route.
        if (m_waiting && run == m_run && !seeking())
            finish();
    });
}

void JQXBoxNavigator::seekDestination(const JQXBoxInfoModel *detail) {
    // The destination counts as settled without success, so the run can end only in the failure
    // tip.
    if (!detail || !detail->mapped) {
        m_isLocationDesting = false;
        return;
    }
    const auto latitude = coordinate(detail->latitude, 90);
    const auto longitude = coordinate(detail->longitude, 180);
    // Both texts must be usable: latitude "31.2" with longitude "181" or an empty one drops the
    // pair and geocodes the address instead.
    if (!detail->latitude.isEmpty() && !detail->longitude.isEmpty() && latitude && longitude) {
        m_isLocationDesting = false;
        m_isLocationDestSuccess = true;
        m_destlatitude = *latitude;
        m_destlongitude = *longitude;
        return;
    }
    m_isLocationDesting = true;
    const quint64 run = m_run;
    m_searchAPI.geocodeSearch(detail->address,
                              [this, run](const QString &, const kits::GeocodeSearchResponse &response) {
                                  m_isLocationDesting = false;
                                  // The first match is taken; an empty list settles the search as
                                  // failed.
                                  m_isLocationDestSuccess = !response.geocodes.isEmpty();
                                  if (m_isLocationDestSuccess) {
                                      m_destlatitude = float(response.geocodes.first().location.latitude);
                                      m_destlongitude = float(response.geocodes.first().location.longitude);
                                  }
                                  if (m_waiting && run == m_run && !seeking())
                                      finish();
                              });
}

void JQXBoxNavigator::tick() {
    if (!m_waiting)
        return;
    // At zero the wait ends even with a lookup still pending; finish() then judges by the success
    // flags alone.
    if (!seeking() || m_countdown <= 0) {
        finish();
        return;
    }
    --m_countdown;
    m_tick.after(1000, [this] { tick(); });
}

void JQXBoxNavigator::finish() {
    // A callback can finish between two ticks, so the scheduled tick is dropped before it could
    // run finish() again.
    m_tick.cancel();
    m_waiting = false;
    if (m_hud)
        m_hud->hide(false);
    m_hud = nullptr;
    if (!m_isLocationMySelfSuccess || !m_isLocationDestSuccess) {
        if (m_page)
            JQXLoading::JQXToolTipInWindow(kFailedTip, m_page->view());
        return;
    }
    // The planned route comes back through naviManagerOnCalculateRouteSuccess, which presents the
    // view.
    initNaviManager();
    m_naviManager->calculateDriveRoute({kits::NaviPoint::locationWithLatitude(m_mylatitude, m_mylongitude)},
                                       {kits::NaviPoint::locationWithLatitude(m_destlatitude, m_destlongitude)}, {},
                                       kits::kNaviDrivingStrategyDefault);
}

void JQXBoxNavigator::naviManagerOnCalculateRouteSuccess(kits::NaviManager *manager) {
    initNaviViewController();
    manager->presentNaviViewController(m_naviViewController.get(), true);
}

void JQXBoxNavigator::naviManagerDidPresentNaviViewController(kits::NaviManager *manager, kits::NaviViewController *) {
    // The hook returns true only if it paused something, so music that was already silent is not
    // started on closing. Without a hook this stays false.
    m_musicPaused = m_pauseMusic && m_pauseMusic();
    manager->startGPSNavi();
}

void JQXBoxNavigator::naviManagerPlayNaviSoundString(kits::NaviManager *, const QString &text, int) {
    synthesizer().startSpeaking(text);
}

void JQXBoxNavigator::naviViewControllerCloseButtonClicked(kits::NaviViewController *) {
    auto *alert = new ui::AlertController(QStringLiteral("提示"), QStringLiteral("是否关闭导航"));
    alert->addAction(QStringLiteral("取消"), ui::AlertController::ActionStyle::Cancel);
    // The alert may still be open when the page and this object are gone.
    QPointer<JQXBoxNavigator> self(this);
    alert->addAction(QStringLiteral("关闭"), ui::AlertController::ActionStyle::Default, [self] {
        if (self)
            self->closeNavigation();
    });
    alert->present();
}

void JQXBoxNavigator::closeNavigation() {
    // Speech stops before the music resumes, so the two do not overlap.
    synthesizer().stopSpeaking();
    if (m_musicPaused && m_resumeMusic)
        m_resumeMusic();
    // Cleared so that a second close does not resume the music again.
    m_musicPaused = false;
    m_naviManager->stopNavi();
    m_naviManager->dismissNaviViewController(true);
}

void JQXBoxNavigator::naviViewControllerMoreButtonClicked(kits::NaviViewController *view) {
    // Switches between two modes; from any mode other than guidance it goes back to guidance.
    view->setShowMode(view->showMode() == kits::kNaviShowModeGuidance ? kits::kNaviShowModeOverview
                                                                      : kits::kNaviShowModeGuidance);
}

void JQXBoxNavigator::naviViewControllerTurnIndicatorViewTapped(kits::NaviViewController *) {
    m_naviManager->readNaviInfoManual();
}
