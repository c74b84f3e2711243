#pragma once

#include "kits/common/AnswerLater.h"
#include "kits/map/NaviKit.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

namespace ui {
class Label;
} // namespace ui

namespace kits {

// The local navigation: a straight route from start to end, guidance as a page of our
// own over the front-most page, and a prompt every kPromptMs on the clock as if
// driving kMetresPerPrompt closer each time.
class LocalNaviKit : public NaviKit {
public:
    static constexpr qint64 kPromptMs = 10'000;
    static constexpr double kMetresPerPrompt = 100;

    std::unique_ptr<NaviManager> createManager(NaviManagerDelegate *delegate) override;
    std::unique_ptr<NaviViewController> createViewController(NaviViewControllerDelegate *delegate) override;

    // Great-circle distance in metres.
    static double distanceMetres(const NaviPoint &from, const NaviPoint &to);
    // "850米", "12.3公里".
    static QString distanceText(double metres);
};

// The local navigation view: a guidance page made afresh each time it is shown.
class LocalNaviViewController : public NaviViewController {
public:
    using NaviViewController::NaviViewController;
    ~LocalNaviViewController() override;

    void setShowMode(int mode) override;
    // The page to present; the presenter owns it and deletes it once dismissed.
    ui::ViewController *makePage();
    ui::ViewController *page() const { return m_page; }
    void setGuidance(const QString &text);

private:
    void showState();

    QPointer<ui::ViewController> m_page;
    QPointer<ui::Label> m_guidance;
    QPointer<ui::Label> m_mode;
    QString m_text;
    platform::LifeToken m_life;
};

class LocalNaviManager : public NaviManager {
public:
    using NaviManager::NaviManager;
    ~LocalNaviManager() override;

    void calculateDriveRoute(const QList<NaviPoint> &startPoints, const QList<NaviPoint> &endPoints,
                             const QList<NaviPoint> &wayPoints, int drivingStrategy) override;
    void presentNaviViewController(NaviViewController *view, bool animated) override;
    void startGPSNavi() override;
    void readNaviInfoManual() override;
    void stopNavi() override;
    void dismissNaviViewController(bool animated) override;

    bool hasRoute() const { return m_hasRoute; }
    double remainingMetres() const { return m_remaining; }
    bool isGuiding() const { return m_prompts.isActive(); }

private:
    QString currentGuidance() const;
    void prompt(const QString &text);
    void tick();

    bool m_hasRoute = false;
    double m_remaining = 0;
    QPointer<ui::ViewController> m_presented;
    LocalNaviViewController *m_view = nullptr;
    platform::ScopedTimer m_prompts;
    platform::LifeToken m_life;
};

} // namespace kits
