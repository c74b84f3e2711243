#pragma once

#include <QString>

#include <memory>

namespace kits {

// What an interstitial advert tells the page that shows it. Every event arrives on the
// main thread; the page may drop the advert inside any of them.
class InterstitialDelegate {
public:
    virtual ~InterstitialDelegate() = default;
    // Whether the advert may keep loading while the program is in the background.
    virtual bool interstitialCanOpenInBackground() { return true; }
    virtual void interstitialRequestSucceeded() {}
    virtual void interstitialRequestFailed() {}
    virtual void interstitialWillPresent() {}
    virtual void interstitialDidPresent() {}
    virtual void interstitialClicked() {}
    // The advert's own close button was used.
    virtual void interstitialViewClosed() {}
    // The advert left the screen.
    virtual void interstitialDidDismiss() {}
    // The advert's in-app browser.
    virtual void interstitialBrowserWillLoad() {}
    virtual void interstitialBrowserWillDismiss() {}
};

// A full-screen advert for one slot: loaded and shown on request.
class Interstitial {
public:
    virtual ~Interstitial() = default;
    virtual QString slotId() const = 0;
    virtual void setManualRefresh(bool manual) = 0;
    // Loads the advert and shows it over the key window as soon as it is there.
    virtual void loadAndShow() = 0;
    // Stops loading and takes the advert off the screen; no event follows.
    virtual void cancel() = 0;
};

// The advertising service: one global start and the interstitial advert of the shake
// reward page.
class AdsKit {
public:
    virtual ~AdsKit() = default;
    virtual void globalInit() = 0;
    virtual bool isInitialized() const = 0;
    // An advert for the slot (an eight-digit id) reporting to `delegate`, which must
    // outlive it.
    virtual std::unique_ptr<Interstitial> makeInterstitial(const QString &slotId, InterstitialDelegate *delegate) = 0;
};

// Shows an advert of the program's own drawing: a tap on it counts as a click, its
// close button closes it. The setting "ads/interstitialFails" set to "1" makes every
// load fail.
class LocalAdsKit : public AdsKit {
public:
    void globalInit() override;
    bool isInitialized() const override { return m_initialized; }
    std::unique_ptr<Interstitial> makeInterstitial(const QString &slotId, InterstitialDelegate *delegate) override;

    static constexpr qint64 kLoadMs = 300;

private:
    bool m_initialized = false;
};

class FakeInterstitial;

// Keeps the adverts it made; a test fires their events.
class FakeAdsKit : public AdsKit {
public:
    void globalInit() override { ++initCalls; }
    bool isInitialized() const override { return initCalls > 0; }
    std::unique_ptr<Interstitial> makeInterstitial(const QString &slotId, InterstitialDelegate *delegate) override;

    // The advert made last, while it lives.
    FakeInterstitial *lastInterstitial() const;

    int initCalls = 0;
    int interstitialsMade = 0;

private:
    // Shared with the adverts, which clear it when they go, even after the kit.
    std::shared_ptr<FakeInterstitial *> m_last = std::make_shared<FakeInterstitial *>(nullptr);
};

class FakeInterstitial : public Interstitial {
public:
    FakeInterstitial(std::weak_ptr<FakeInterstitial *> last, QString slotId, InterstitialDelegate *delegate)
        : m_last(std::move(last)), m_slotId(std::move(slotId)), m_delegate(delegate) {}
    ~FakeInterstitial() override;

    QString slotId() const override { return m_slotId; }
    void setManualRefresh(bool manual) override { manualRefresh = manual; }
    void loadAndShow() override { ++loadAndShowCalls; }
    void cancel() override { ++cancelCalls; }

    // Each event as the kit would send it.
    void fireRequestSucceeded() { m_delegate->interstitialRequestSucceeded(); }
    void fireRequestFailed() { m_delegate->interstitialRequestFailed(); }
    void fireWillPresent() { m_delegate->interstitialWillPresent(); }
    void fireDidPresent() { m_delegate->interstitialDidPresent(); }
    void fireClicked() { m_delegate->interstitialClicked(); }
    void fireViewClosed() { m_delegate->interstitialViewClosed(); }
    void fireDidDismiss() { m_delegate->interstitialDidDismiss(); }
    void fireBrowserWillLoad() { m_delegate->interstitialBrowserWillLoad(); }
    void fireBrowserWillDismiss() { m_delegate->interstitialBrowserWillDismiss(); }
    bool askCanOpenInBackground() { return m_delegate->interstitialCanOpenInBackground(); }

    bool manualRefresh = true;
    int loadAndShowCalls = 0;
    int cancelCalls = 0;

private:
    std::weak_ptr<FakeInterstitial *> m_last;
    QString m_slotId;
    InterstitialDelegate *m_delegate;
};

} // namespace kits
