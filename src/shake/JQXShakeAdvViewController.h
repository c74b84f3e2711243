#pragma once

#include "core/ui/pages/JQXBaseViewController.h"
#include "kits/ads/AdsKit.h"
#include "platform/foundation/Clock.h"
#include "platform/rx/Disposable.h"
#include "shake/JQXPeachOverlay.h"
#include "shake/JQXShakeAdvViewModel.h"

#include <QJsonValue>
#include <QPointer>

#include <functional>
#include <memory>

// The reward page of a miss: presented over the current content without a look of
// its own. With `isOK` 1 it shows an interstitial advert, whose first click (with
// `flag` 1) asks for the peaches; with `isOK` 0 it asks for them 2 seconds after it
// comes on screen. Credited peaches show over the whole window; the page ends by
// dismissing itself without animation and tells its creator through clickBlock.
class JQXShakeAdvViewController : public JQXBaseViewController, public kits::InterstitialDelegate {
    Q_OBJECT
public:
    static inline const QString kAdvertOpenedNotification = QStringLiteral("ADMOGOOPEN");
    static constexpr qint64 kRequestDelayMs = 2000;
    static constexpr qint64 kPeachDelayMs = 8000;

    JQXShakeAdvViewController(const QString &url, int isOK, int flag, QObject *parent = nullptr);
    ~JQXShakeAdvViewController() override;

    JQXShakeAdvViewModel *viewModel() const { return m_viewModel; }
    // The page takes the view model; set before the view loads.
    void setViewModel(JQXShakeAdvViewModel *viewModel);
    void setClickBlock(std::function<void()> block) { m_clickBlock = std::move(block); }

    QString url() const { return m_url; }
    int isOK() const { return m_isOK; }
    int flag() const { return m_flag; }
    bool isOpened() const { return m_isOpened; }
    kits::Interstitial *mInterstitials() const { return m_interstitial.get(); }
    JQXPeachOverlay *peachOverlay() const { return m_peach; }

    // Asks for a nonce, then for the peaches.
    void requestBoxMoney();
    void initAd();
    void noADshowPeachView();
    void showPeachView();
    // Takes the peaches down; without an advert it also ends the page.
    void closeLotteryView();
    void closePeachView();
    void showWait();

    // The advert's events.
    bool interstitialCanOpenInBackground() override { return true; }
    void interstitialRequestSucceeded() override;
    void interstitialRequestFailed() override;
    void interstitialWillPresent() override;
    void interstitialDidPresent() override;
    void interstitialClicked() override;
    void interstitialViewClosed() override;
    void interstitialDidDismiss() override;
    void interstitialBrowserWillLoad() override;
    void interstitialBrowserWillDismiss() override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void nonceArrived(const QJsonValue &nonce);
    void answerArrived();
    void failed(const QString &tip);
    void showPeaches();
    void advertOpened();
    void advertClosed();
    void endPage(bool runClickBlock);
    static void hideKeyWindowHUD();

    QString m_url;
    int m_isOK = 0;
    int m_flag = 0;
    bool m_isOpened = true;
    bool m_ended = false;
    QPointer<JQXShakeAdvViewModel> m_viewModel;
    std::function<void()> m_clickBlock;
    std::unique_ptr<kits::Interstitial> m_interstitial;
    QPointer<JQXPeachOverlay> m_peach;
    platform::ScopedTimer m_requestTimer;
    platform::ScopedTimer m_peachTimer;
    rx::Disposable m_advertObserver;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
