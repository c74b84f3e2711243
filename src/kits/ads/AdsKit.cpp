#include "kits/ads/AdsKit.h"

#include "kits/common/AnswerLater.h"
#include "platform/foundation/Logging.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPointer>

namespace kits {

namespace {

// The local advert: a poster of our own over the whole window and a close button.
class AdvertView : public ui::View {
public:
    explicit AdvertView(QWidget *parent) : ui::View(parent) {
        setObjectName(QStringLiteral("interstitialAdView"));
        auto *tag = new ui::Label(QStringLiteral("广告"), this);
        tag->setTextColor(Qt::white);
        tag->setFont(ui::Font::systemFont(11));
        tag->setTextAlignment(Qt::AlignCenter);
        tag->setBackgroundColor(QColor(0, 0, 0, 90));
        tag->setCornerRadius(3);
        tag->setFrame(QRectF(12, 28, 34, 18));
        closeButton = new ui::Button(QStringLiteral("×"), this);
        closeButton->setObjectName(QStringLiteral("adCloseButton"));
        closeButton->setTitleColor(Qt::white);
        closeButton->setFont(ui::Font::boldSystemFont(22));
        closeButton->setBackgroundColor(QColor(0, 0, 0, 110));
        closeButton->setCornerRadius(16);
    }

    ui::Button *closeButton = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override {
        ui::View::resizeEvent(event);
        // Placed here because its position depends on the width: at 375 wide it starts at x 331
        // and ends at 363, 12 from the right edge. The corner radius of 16 makes the 32 by 32
        // button round.
        closeButton->setFrame(QRectF(width() - 44, 22, 32, 32));
    }
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient sky(0, 0, 0, height());
        sky.setColorAt(0, QColor(0xff, 0x8a, 0x65));
        sky.setColorAt(1, QColor(0xed, 0x60, 0x4f));
        p.fillRect(rect(), sky);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 40));
        // The circle runs off the right edge on purpose of its size: at width 400 its centre is x
        // 320 and its radius 180, so it reaches x 500.
        p.drawEllipse(QPointF(width() * 0.8, height() * 0.2), width() * 0.45, width() * 0.45);
        p.setBrush(QColor(255, 214, 204));
        const QPointF c(width() / 2.0, height() * 0.42);
        p.drawEllipse(c, 70, 64);
        p.setBrush(QColor(0x6f, 0xcf, 0x5c));
        p.drawEllipse(QPointF(c.x() + 24, c.y() - 66), 26, 12);
        p.setPen(Qt::white);
        p.setFont(ui::Font::boldSystemFont(26));
        p.drawText(QRectF(0, height() * 0.6, width(), 40), Qt::AlignCenter, QStringLiteral("家乡好物 · 云朵狸"));
        p.setFont(ui::Font::systemFont(15));
        p.drawText(QRectF(0, height() * 0.6 + 44, width(), 24), Qt::AlignCenter, QStringLiteral("点击了解详情"));
    }
};

class LocalInterstitial : public Interstitial {
public:
    LocalInterstitial(QString slotId, InterstitialDelegate *delegate)
        : m_slotId(std::move(slotId)), m_delegate(delegate) {}
    // Takes the poster down without telling the delegate.
    ~LocalInterstitial() override { takeDown(); }

    QString slotId() const override { return m_slotId; }
    void setManualRefresh(bool manual) override { m_manualRefresh = manual; }

    void loadAndShow() override {
        // A second request while one is loading or on screen is ignored, so one advert has at most
        // one poster.
        if (m_loading || m_view)
            return;
        m_loading = true;
        answerLater(
            *m_life,
            [this] {
                m_loading = false;
                // Read when the answer comes, not when the load was asked for, so a change during
                // the wait still counts.
                if (platform::Settings::instance().value(QStringLiteral("ads/interstitialFails")) ==
                    QLatin1String("1")) {
                    qCDebug(lcKits) << "ads: interstitial failed to load";
                    m_delegate->interstitialRequestFailed();
                    return;
                }
                // A weak copy on the stack can still be asked after the delegate has destroyed or
                // cancelled this advert; m_life itself might be gone by then.
                const std::weak_ptr<void> alive = m_life->weak();
                m_delegate->interstitialRequestSucceeded();
                if (alive.expired())
                    return;
                show();
            },
            LocalAdsKit::kLoadMs);
    }

    void cancel() override {
        // The dropped answer would have cleared this flag; left set, it would block every later
        // loadAndShow.
        m_loading = false;
        // A fresh token: the answer of a load still pending then does nothing.
        m_life = std::make_unique<platform::LifeToken>();
        takeDown();
    }

private:
    void show() {
        ui::Window *window = ui::Window::keyWindow();
        // With no window to cover, the delegate hears of a failure even though the load itself
        // succeeded.
        if (!window) {
            m_delegate->interstitialRequestFailed();
            return;
        }
        const std::weak_ptr<void> alive = m_life->weak();
        m_delegate->interstitialWillPresent();
        if (alive.expired())
            return;
        auto *view = new AdvertView(window);
        view->setGeometry(window->rect());
        // A tap reports a click and leaves the poster up. The guards matter because takeDown only
        // schedules the deletion, so the view can outlive this object for a moment.
        view->setTapAction(m_life->guard([this] { m_delegate->interstitialClicked(); }));
        view->closeButton->addAction(m_life->guard([this] { closeByUser(); }));
        window->addOverlay(view);
        // Set before the event below, so that a cancel from inside it finds the poster and removes
        // it.
        m_view = view;
        m_delegate->interstitialDidPresent();
    }

    // The poster goes first, so a delegate that calls loadAndShow in either event is not refused.
    // Dismissal is reported before the close, and the close is skipped if the first event ended or
    // cancelled the advert.
    void closeByUser() {
        const std::weak_ptr<void> alive = m_life->weak();
        takeDown();
        m_delegate->interstitialDidDismiss();
        if (alive.expired())
            return;
        m_delegate->interstitialViewClosed();
    }

    void takeDown() {
        if (m_view) {
            m_view->hide();
            // Deleted later because this can run inside the click of the view's own close button.
            m_view->deleteLater();
        }
        m_view = nullptr;
    }

    QString m_slotId;
    InterstitialDelegate *m_delegate;
    bool m_manualRefresh = true;
    bool m_loading = false;
    // Becomes null by itself if the window deletes its child view first.
    QPointer<AdvertView> m_view;
    // Held by pointer so that cancel can replace it, which ends the guards made from the old
    // token.
    std::unique_ptr<platform::LifeToken> m_life = std::make_unique<platform::LifeToken>();
};

} // namespace

void LocalAdsKit::globalInit() {
    if (!m_initialized)
        qCDebug(lcKits) << "ads: started";
    m_initialized = true;
}

std::unique_ptr<Interstitial> LocalAdsKit::makeInterstitial(const QString &slotId, InterstitialDelegate *delegate) {
    return std::make_unique<LocalInterstitial>(slotId, delegate);
}

std::unique_ptr<Interstitial> FakeAdsKit::makeInterstitial(const QString &slotId, InterstitialDelegate *delegate) {
    ++interstitialsMade;
    auto advert = std::make_unique<FakeInterstitial>(m_last, slotId, delegate);
    *m_last = advert.get();
    return advert;
}

FakeInterstitial *FakeAdsKit::lastInterstitial() const {
    return *m_last;
}

FakeInterstitial::~FakeInterstitial() {
    // Clears the kit's pointer only if it still names this advert: after making A and then B,
    // destroying A leaves B as the last. The lock fails harmlessly when the kit is gone.
    if (auto last = m_last.lock(); last && *last == this)
        *last = nullptr;
}

} // namespace kits
