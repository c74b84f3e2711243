/*
 * Simulates guidance along a straight line between two points. Calculating a route stores the
 * distance; starting guidance then runs a repeating timer that shortens it step by step and issues
 * a prompt each time, until nothing is left. Each prompt goes to the delegate and, while a page is
 * presented, to its label. The view object keeps the text and mode, while the page it makes shows
 * them and sends button taps back through it. Life tokens guard the links that may outlast their
 * target.
 */
#include "kits/map/LocalNaviKit.h"

#include "platform/foundation/Logging.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QtMath>

namespace kits {

namespace {

constexpr int kPromptGuidance = 1;

// The guidance page: the instruction large in the middle, the mode above it, the
// close and more buttons at the top and the turn indicator on the left.
class GuidancePage : public ui::ViewController {
public:
    // The page may outlive its owner, so it takes the owner's life token along with the plain
    // pointer.
    GuidancePage(LocalNaviViewController *owner, std::weak_ptr<void> alive)
        : m_owner(owner), m_alive(std::move(alive)) {
        // Over the page that started the guidance, which stays on screen beneath it.
        setModalPresentationStyle(ModalPresentationStyle::OverCurrentContext);
    }

    ui::Label *guidance = nullptr;
    ui::Label *mode = nullptr;

protected:
    void viewDidLoad() override {
        ui::View *root = view();
        root->setObjectName(QStringLiteral("naviView"));
        root->setBackgroundColor(QColor(0x2b, 0x31, 0x3b));
        // A pointer to a delegate method, so one helper can build all three buttons and differ
        // only in the callback.
        const qreal w = ui::Screen::width();
        using Tap = void (NaviViewControllerDelegate::*)(NaviViewController *);
        const auto button = [this, root](const char *name, const QString &title, const QRectF &frame, Tap tap) {
            auto *b = new ui::Button(root);
            b->setObjectName(QLatin1String(name));
            b->setTitle(title);
            b->setTitleColor(Qt::white);
            b->setFrame(frame);
            // The owner is looked up at the tap, not when the button is built, because it may have
            // gone in between.
            b->addAction([this, tap] {
                if (LocalNaviViewController *o = owner())
                    (o->delegate()->*tap)(o);
            });
            return b;
        };
        button("naviCloseButton", QStringLiteral("关闭"), QRectF(10, 25, 60, 30),
               &NaviViewControllerDelegate::naviViewControllerCloseButtonClicked);
        button("naviMoreButton", QStringLiteral("更多"), QRectF(w - 70, 25, 60, 30),
               &NaviViewControllerDelegate::naviViewControllerMoreButtonClicked);
        ui::Button *turn = button("naviTurnIndicatorButton", QStringLiteral("↑"), QRectF(20, 90, 60, 60),
                                  &NaviViewControllerDelegate::naviViewControllerTurnIndicatorViewTapped);
        turn->setBackgroundColor(QColor(0x09, 0xba, 0x07));
        // Half of the 60 point side, which makes the button round.
        turn->setCornerRadius(30);
        mode = new ui::Label(root);
        mode->setObjectName(QStringLiteral("naviModeLabel"));
        mode->setTextColor(QColor(0xb2, 0xb2, 0xb2));
        mode->setFont(ui::Font::systemFont(14));
        mode->setTextAlignment(Qt::AlignCenter);
        // Fills the gap between the two top buttons: at a width of 375 it runs from 70 to 305,
        // where the right button begins.
        mode->setFrame(QRectF(70, 25, w - 140, 30));
        guidance = new ui::Label(root);
        guidance->setObjectName(QStringLiteral("naviGuidanceLabel"));
        guidance->setTextColor(Qt::white);
        guidance->setFont(ui::Font::boldSystemFont(20));
        guidance->setNumberOfLines(0);
        guidance->setTextAlignment(Qt::AlignCenter);
        guidance->setFrame(QRectF(20, 170, w - 40, 120));
    }

private:
    LocalNaviViewController *owner() const { return m_alive.expired() ? nullptr : m_owner; }

    LocalNaviViewController *m_owner;
    std::weak_ptr<void> m_alive;
};

} // namespace

// The kit

std::unique_ptr<NaviManager> LocalNaviKit::createManager(NaviManagerDelegate *delegate) {
    return std::make_unique<LocalNaviManager>(delegate);
}

std::unique_ptr<NaviViewController> LocalNaviKit::createViewController(NaviViewControllerDelegate *delegate) {
    return std::make_unique<LocalNaviViewController>(delegate);
}

// Great-circle distance by the haversine formula, on a sphere. Two points one degree of latitude
// apart on the same meridian give about 111,195 metres.
double LocalNaviKit::distanceMetres(const NaviPoint &from, const NaviPoint &to) {
    constexpr double kEarthRadius = 6'371'000;
    const double dLat = qDegreesToRadians(to.latitude - from.latitude);
    const double dLon = qDegreesToRadians(to.longitude - from.longitude);
    const double a = qSin(dLat / 2) * qSin(dLat / 2) + qCos(qDegreesToRadians(from.latitude)) *
                                                           qCos(qDegreesToRadians(to.latitude)) * qSin(dLon / 2) *
                                                           qSin(dLon / 2);
    // Rounding can push the root slightly above 1 for opposite points, and the arcsine would then
    // be NaN.
    return 2 * kEarthRadius * qAsin(qMin(1.0, qSqrt(a)));
}

// Whole metres below a kilometre, one decimal above: 850.4 gives 850米 and 1530 gives 1.5公里.
// Negative distances show as 0.
QString LocalNaviKit::distanceText(double metres) {
    if (metres < 1000)
        return QStringLiteral("%1米").arg(qMax(0, qRound(metres)));
    return QStringLiteral("%1公里").arg(metres / 1000, 0, 'f', 1);
}

// The view

LocalNaviViewController::~LocalNaviViewController() = default;

ui::ViewController *LocalNaviViewController::makePage() {
    // The page belongs to whoever presents it; once this view has gone its buttons
    // call nobody.
    auto *page = new GuidancePage(this, m_life.weak());
    // Asking for the view makes the page build it, and with it the labels read just below; before
    // that both are null.
    page->view();
    m_page = page;
    m_guidance = page->guidance;
    m_mode = page->mode;
    // Puts text and mode that were set before the page existed into its new labels.
    showState();
    return page;
}

void LocalNaviViewController::setShowMode(int mode) {
    NaviViewController::setShowMode(mode);
    showState();
}

void LocalNaviViewController::setGuidance(const QString &text) {
    // Kept here as well as in the label, so it can be set before there is a page.
    m_text = text;
    showState();
}

// Brings whichever labels exist up to date, so the setters may be called with or without a page.
void LocalNaviViewController::showState() {
    if (m_guidance)
        m_guidance->setText(m_text);
    // Every mode other than guidance is shown as the overview.
    if (m_mode)
        m_mode->setText(showMode() == kNaviShowModeGuidance ? QStringLiteral("导航") : QStringLiteral("全览"));
}

// The manager

LocalNaviManager::~LocalNaviManager() {
    // Ends the repeating prompts with the manager.
    m_prompts.cancel();
}

// Uses the first start and the first end point; way points and strategy have no effect on the
// distance. Unusable points are logged and the delegate hears nothing.
void LocalNaviManager::calculateDriveRoute(const QList<NaviPoint> &startPoints, const QList<NaviPoint> &endPoints,
                                           const QList<NaviPoint> &, int) {
    const auto valid = [](const NaviPoint &p) {
        // Latitude 0 with longitude 0 counts as a position that was never filled in. Either one
        // alone may be zero.
        return qAbs(p.latitude) <= 90 && qAbs(p.longitude) <= 180 && !(p.latitude == 0 && p.longitude == 0);
    };
    if (startPoints.isEmpty() || endPoints.isEmpty() || !valid(startPoints.first()) || !valid(endPoints.first())) {
        qCDebug(lcKits) << "navigation: no route";
        return;
    }
    // Set before the answer goes out, so the delegate can start guidance from within the success
    // callback.
    m_hasRoute = true;
    m_remaining = LocalNaviKit::distanceMetres(startPoints.first(), endPoints.first());
    answerLater(m_life, [this] {
        if (delegate())
            delegate()->naviManagerOnCalculateRouteSuccess(this);
    });
}

void LocalNaviManager::presentNaviViewController(NaviViewController *view, bool animated) {
    auto *local = dynamic_cast<LocalNaviViewController *>(view);
    ui::Window *window = ui::Window::keyWindow();
    ui::ViewController *front = window ? window->rootViewController() : nullptr;
    if (!local || !front)
        return;
    // Walks up to the page on top, since one that already presents another is not the front.
    while (front->presentedViewController())
        front = front->presentedViewController();
    m_view = local;
    ui::ViewController *page = local->makePage();
    m_presented = page;
    // The token is tested before anything else in the completion, because delegate() itself reads
    // this object.
    const std::weak_ptr<void> alive = m_life.weak();
    front->presentViewController(page, animated, [this, alive, local] {
        if (!alive.expired() && delegate())
            delegate()->naviManagerDidPresentNaviViewController(this, local);
    });
}

QString LocalNaviManager::currentGuidance() const {
    // Zero remaining is what counts as arrival; any distance above it is read out as the way still
    // to go.
    if (m_remaining <= 0)
        return QStringLiteral("您已到达目的地附近，本次导航结束");
    return QStringLiteral("沿当前道路直行%1").arg(LocalNaviKit::distanceText(m_remaining));
}

void LocalNaviManager::prompt(const QString &text) {
    // The label changes only while a page is presented, but the delegate gets the text either way,
    // so guidance also works without a page.
    if (m_view && m_presented)
        m_view->setGuidance(text);
    if (delegate())
        delegate()->naviManagerPlayNaviSoundString(this, text, kPromptGuidance);
}

void LocalNaviManager::startGPSNavi() {
    if (!m_hasRoute)
        return;
    // Spoken at once with the full remaining distance; the first shortening comes one interval
    // later.
    prompt(QStringLiteral("开始导航，全程约%1").arg(LocalNaviKit::distanceText(m_remaining)));
    m_prompts.every(LocalNaviKit::kPromptMs, m_life.guard([this] { tick(); }));
}

void LocalNaviManager::tick() {
    // Shortened before the prompt so that the text gives the new distance. A last step longer than
    // what is left stops at 0, which turns the prompt into the arrival message.
    m_remaining = qMax(0.0, m_remaining - LocalNaviKit::kMetresPerPrompt);
    prompt(currentGuidance());
    if (m_remaining <= 0)
        m_prompts.cancel();
}

// Repeats the current instruction without shortening the distance or touching the timer.
void LocalNaviManager::readNaviInfoManual() {
    if (m_hasRoute)
        prompt(currentGuidance());
}

// Route and remaining distance are kept, so starting again goes on from where guidance stopped.
void LocalNaviManager::stopNavi() {
    m_prompts.cancel();
}

void LocalNaviManager::dismissNaviViewController(bool animated) {
    if (m_presented)
        m_presented->dismissViewController(animated);
    // Both are cleared together because prompt() needs both before it writes to the page. Prompts
    // to the delegate continue until stopNavi() or arrival.
    m_presented = nullptr;
    m_view = nullptr;
}

} // namespace kits
