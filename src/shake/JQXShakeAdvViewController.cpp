/*
 * Runs a transparent page that credits peaches, either straight away (m_isOK 0) or in connection
 * with an advert (m_isOK 1); other values end it with a tip. Both ways share one chain: fetch a
 * nonce, sign it with the token, ask the view model for the money, then show the overlay. The
 * advert way starts the chain when the advert is opened, and the page lives until the advert
 * closes. All ends go through endPage, which takes effect once. Asynchronous callbacks hold the
 * page through a QPointer, since it may be gone when they fire.
 */
#include "shake/JQXShakeAdvViewController.h"

#include "core/net/Failure.h"
#include "core/net/JQXSign.h"
#include "core/net/TextNumber.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/Ownership.h"
#include "kits/Kits.h"
#include "platform/foundation/Logging.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shake/JQXPeachOverlay.h"
#include "shake/JQXRequestCall.h"
#include "shake/JQXShakeAdvViewModel.h"

#include <QJsonObject>

namespace {

const QString kAdvNotStartedTip = QStringLiteral("活动未开始");

// Compares text only, so "0.00" is not caught here; answerArrived has already required a leading
// integer above 0.
bool noPeaches(const QString &money) {
    return money.isEmpty() || money == QLatin1String("null") || money == QLatin1String("Null") ||
           money == QLatin1String("0");
}

} // namespace

JQXShakeAdvViewController::JQXShakeAdvViewController(const QString &url, int isOK, int flag, QObject *parent)
    : JQXBaseViewController(parent), m_url(url), m_isOK(isOK), m_flag(flag) {
    // Keeps the presenting page visible behind this one, whose own background is transparent.
    setModalPresentationStyle(ModalPresentationStyle::OverCurrentContext);
}

JQXShakeAdvViewController::~JQXShakeAdvViewController() {
    // The observer goes first, so an advert notification can no longer reach the page while the
    // rest is taken down.
    m_advertObserver.dispose();
    if (m_interstitial)
        m_interstitial->cancel();
    m_interstitial.reset();
    // Nothing of the creator's runs from here: the page is going, whoever let it go.
    if (m_peach)
        m_peach->remove();
}

void JQXShakeAdvViewController::setViewModel(JQXShakeAdvViewModel *viewModel) {
    replaceOwned(this, m_viewModel, viewModel);
}

void JQXShakeAdvViewController::viewDidLoad() {
    JQXBaseViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("shakeAdvView"));
    view()->setBackgroundColor(Qt::transparent);
    if (m_viewModel) {
        QPointer<JQXShakeAdvViewController> self(this);
        m_bag << m_viewModel->updatedContentSignal().subscribe([self](const QVariant &) {
            if (self)
                self->answerArrived();
        });
        m_bag << m_viewModel->errorSignal().subscribe([self](const rx::Error &) {
            if (!self)
                return;
            JQXLoading::hideHUDAnimated(true, self->view());
            self->failed(Failure::kNetworkTip);
        });
    }
    // The advert starts on load, while the direct request waits for viewWillAppear.
    if (m_isOK == 1)
        initAd();
}

void JQXShakeAdvViewController::viewWillAppear(bool animated) {
    JQXBaseViewController::viewWillAppear(animated);
    if (m_isOK == 0) {
        QPointer<JQXShakeAdvViewController> self(this);
        m_requestTimer.after(kRequestDelayMs, [self] {
            if (self)
                self->requestBoxMoney();
        });
    } else if (m_isOK != 1) {
        // Neither an advert nor a request would ever end the page.
        failed(kAdvNotStartedTip);
        // failed() has already ended the page, so the navigation bar is left as it is.
        return;
    }
    if (auto *nav = navigationController())
        nav->setNavigationBarHidden(true);
    if (navigationBarView())
        navigationBarView()->hide();
}

// The reward request

void JQXShakeAdvViewController::requestBoxMoney() {
    QPointer<JQXShakeAdvViewController> self(this);
    // The three handlers follow the member order of JQXNonce: nonce, refused, failed. The
    // temporary may go after request() because that method copies them.
    JQXNonce{[self](const QJsonValue &nonce) {
                 if (self)
                     self->nonceArrived(nonce);
             },
             [self](const QString &message) {
                 if (self)
                     self->failed(message.isEmpty() ? Failure::kNetworkTip : message);
             },
             [self] {
                 if (self)
                     self->failed(Failure::kNetworkTip);
             }}
        .request(this, JQXUserInfoManagerShared::sharedInstance().readAccountId());
}

void JQXShakeAdvViewController::nonceArrived(const QJsonValue &nonce) {
    // Signing may yield no value; that, like a missing view model, ends as a network failure. Only
    // the signed result is passed on as a parameter.
    const std::optional<QString> sign = JQXSign::signedValue(QJsonObject{
        {QStringLiteral("nonce"), nonce},
        {QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
        {QStringLiteral("codeStr"), QString()},
    });
    if (!sign || !m_viewModel) {
        failed(Failure::kNetworkTip);
        return;
    }
    m_viewModel->requestBoxMoney({{QStringLiteral("sign"), *sign}});
}

void JQXShakeAdvViewController::answerArrived() {
    // The progress display may sit on the page's view or on the key window, so both are cleared.
    JQXLoading::hideHUDAnimated(true, view());
    hideKeyWindowHUD();
    const JQXShakeBoxModel &answer = m_viewModel->boxModel();
    if (!answer.isSuccess()) {
        failed(answer.message.isEmpty() ? Failure::kNetworkTip : answer.message);
        return;
    }
    if (json::leadingInteger(answer.money) > 0) {
        if (m_isOK == 0) {
            noADshowPeachView();
        } else {
            QPointer<JQXShakeAdvViewController> self(this);
            // With an advert the peaches come after kPeachDelayMs. closeLotteryView and
            // closePeachView cancel this timer, so a closed advert brings up no late overlay.
            m_peachTimer.after(kPeachDelayMs, [self] {
                if (self)
                    self->showPeachView();
            });
        }
    } else if (m_isOK == 0) {
        // Nothing credited: the nothing-found pop-up stays for the user to leave.
        endPage(false);
    }
}

// A failure leaves the user a way out: with the advert up its close button ends the
// page; without it the page ends here, after the tip.
void JQXShakeAdvViewController::failed(const QString &tip) {
    hideKeyWindowHUD();
    JQXLoading::hideHUDAnimated(true, view());
    ui::Window *window = ui::Window::keyWindow();
    // Shown on the key window where there is one, so that the tip outlasts the page, which may be
    // dismissed right below.
    JQXLoading::JQXToolTipInWindow(tip, window ? static_cast<QWidget *>(window) : view());
    if (!m_interstitial)
        endPage(true);
}

// The peaches

void JQXShakeAdvViewController::noADshowPeachView() {
    showPeaches();
}

void JQXShakeAdvViewController::showPeachView() {
    showPeaches();
}

void JQXShakeAdvViewController::showPeaches() {
    // Read again from the view model because the delayed way arrives here some time after the
    // answer.
    const QString money = m_viewModel ? m_viewModel->boxModel().money : QString();
    // An overlay already held blocks a second one, so a repeated answer does not stack peaches.
    if (noPeaches(money) || m_peach)
        return;
    QPointer<JQXShakeAdvViewController> self(this);
    m_peach = JQXPeachOverlay::show(money, [self] {
        if (self)
            self->closeLotteryView();
    });
}

void JQXShakeAdvViewController::closeLotteryView() {
    // Without an advert the peaches are the last step, so closing them ends the page and runs the
    // click block. With one, only the peaches and their timer go and the page stays until
    // advertClosed.
    if (m_isOK == 0) {
        if (m_peach)
            m_peach->remove();
        endPage(true);
        return;
    }
    m_peachTimer.cancel();
    if (m_peach)
        m_peach->remove();
}

// Takes the peaches away in both modes and never ends the page, which sets it apart from
// closeLotteryView.
void JQXShakeAdvViewController::closePeachView() {
    m_peachTimer.cancel();
    if (m_peach)
        m_peach->remove();
}

void JQXShakeAdvViewController::endPage(bool runClickBlock) {
    if (m_ended)
        return;
    // Set before the block runs, so a block that leads back here does not dismiss the page twice.
    m_ended = true;
    // A request still waiting for its delay must not start on a page that is ending.
    m_requestTimer.cancel();
    QPointer<JQXShakeAdvViewController> self(this);
    if (runClickBlock && m_clickBlock) {
        // Runs from a local copy because the block may destroy the page and m_clickBlock with it;
        // self is checked afterwards for the same reason.
        auto block = m_clickBlock;
        block();
    }
    if (self)
        self->dismissViewController(false);
}

void JQXShakeAdvViewController::hideKeyWindowHUD() {
    if (ui::Window *window = ui::Window::keyWindow())
        JQXLoading::hideHUDAnimated(true, window);
}

// The advert

void JQXShakeAdvViewController::initAd() {
    // One advert at a time: a second call while one is held does nothing.
    if (m_isOK != 1 || m_interstitial)
        return;
    const QString slot = platform::Settings::instance().value(QStringLiteral("ads/interstitialSlotId"));
    m_interstitial = kits::Kits::instance().ads().makeInterstitial(slot, this);
    m_interstitial->setManualRefresh(false);
    QPointer<JQXShakeAdvViewController> self(this);
    m_advertObserver = platform::NotificationCenter::defaultCenter().addObserver(
        kAdvertOpenedNotification, [self](const platform::Notification &) {
            if (self)
                self->advertOpened();
        });
    // The bag ends the observer along with the page; the separate handle lets advertClosed end it
    // earlier.
    m_bag << m_advertObserver;
    // Comes last, so the observer is already in place when the advert can first be opened.
    m_interstitial->loadAndShow();
}

void JQXShakeAdvViewController::interstitialRequestSucceeded() {
    qCDebug(lcUi) << "advert loaded";
}

void JQXShakeAdvViewController::interstitialRequestFailed() {
    hideKeyWindowHUD();
    // Puts back the value that lets the next opening count. The page then ends just as if the
    // advert had been closed.
    m_isOpened = true;
    advertClosed();
}

void JQXShakeAdvViewController::interstitialWillPresent() {
    qCDebug(lcUi) << "advert will present";
}

void JQXShakeAdvViewController::interstitialDidPresent() {
    hideKeyWindowHUD();
}

void JQXShakeAdvViewController::interstitialClicked() {
    // A click counts as an opening, like the notification observed in initAd; advertOpened sorts
    // out the duplicates.
    advertOpened();
}

void JQXShakeAdvViewController::interstitialViewClosed() {
    advertClosed();
}

void JQXShakeAdvViewController::interstitialDidDismiss() {
    // Cancelled but not released: the object is still held, so failed() keeps treating the advert
    // as present. With an advert this method does not end the page.
    if (m_interstitial)
        m_interstitial->cancel();
    closeLotteryView();
}

void JQXShakeAdvViewController::interstitialBrowserWillLoad() {
    qCDebug(lcUi) << "advert browser will load";
}

void JQXShakeAdvViewController::interstitialBrowserWillDismiss() {
    qCDebug(lcUi) << "advert browser will dismiss";
}

void JQXShakeAdvViewController::advertOpened() {
    // True here means that an opening still counts. If a click and the notification both report
    // one opening, the first call reads true and requests the money, and the second reads false
    // and does nothing. The value is used up even when m_flag is not 1.
    const bool first = m_isOpened;
    m_isOpened = false;
    if (first && m_flag == 1) {
        // Clears peaches or a pending timer from before, so that the new request starts with
        // nothing on screen.
        closeLotteryView();
        requestBoxMoney();
    }
}

void JQXShakeAdvViewController::advertClosed() {
    // The advert object may be the one calling: it goes once this turn is over.
    if (m_interstitial) {
        // release() empties the member at once, so from here on failed() would end the page
        // itself. The lambda captures just the raw pointer and therefore works even if the page is
        // gone by the time it runs.
        kits::Interstitial *advert = m_interstitial.release();
        platform::dispatchMain([advert] { delete advert; });
    }
    m_advertObserver.dispose();
    // Peaches and their timer go before the page does. Without an advert mode this call would
    // already end the page, and the endPage below would then do nothing.
    closeLotteryView();
    endPage(true);
}

// A waiting screen no page shows.
void JQXShakeAdvViewController::showWait() {
    if (navigationBarView())
        navigationBarView()->titleLabel()->setText(QStringLiteral("敬请期待"));
    auto *white = new ui::View(view());
    white->setBackgroundColor(Qt::white);
    white->setFrame(QRectF(0, 64, ui::Screen::width(), ui::Screen::height()));
    auto *shade = new ui::View(white);
    shade->setBackgroundColor(QColor::fromRgbF(0.0464f, 0.0487f, 0.0812f, 0.7f));
    shade->setFrame(QRectF(ui::Screen::bounds()));
    auto *label = new ui::Label(QStringLiteral("敬请期待"), shade);
    label->setFont(ui::Font::systemFont(18));
    label->setTextAlignment(Qt::AlignCenter);
    label->setTextColor(Qt::white);
    label->setBackgroundColor(Qt::black);
    label->setCornerRadius(5);
    // Centred in the shade: at 320 by 568 the label starts at (320 - 80) / 2 = 120 and (568 - 30)
    // / 2 = 269.
    label->setFrame(QRectF((shade->width() - 80) / 2.0, (shade->height() - 30) / 2.0, 80, 30));
    // Qt keeps a child added to a visible parent hidden until it is shown; the shade and label
    // inside appear with it.
    white->show();
}
