/*
 * Puts a pop-up and a dimming overlay over the outermost view and keeps their state in a host
 * object parented to the page, which the static functions look up by name on each call.
 * Dismissing, by call or by tap, plays the way out first; its finish callback then removes the
 * widgets and runs the dismissal handler. The host stays with the page for the next pop-up. The
 * overlay is a child of the outermost view, not of the host, so the host deletes it when the page
 * goes.
 */
#include "platform/ui/PopupPresenter.h"

#include "platform/ui/Animation.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace ui {

namespace {

const char *const kHostName = "ui_popupHost";

// What one page has on show: lives as a child of the page, so it goes with it.
class PopupHost : public QObject {
public:
    explicit PopupHost(ViewController *page) : QObject(page) { setObjectName(QLatin1String(kHostName)); }
    // The QPointer is null when the top view has already taken the overlay with it, and deleting
    // null does nothing. The pop-up goes as the overlay's child.
    ~PopupHost() override {
        m_animation.stop();
        delete m_overlay.data();
    }

    void show(QWidget *over, View *popup, PopupAnimation animation, int slideType, std::function<void()> dismissed) {
        // Comes before the new values are stored, because takeDown clears both pointers and
        // m_dismissed.
        takeDown(false);
        m_animationKind = animation;
        m_slideType = slideType;
        m_dismissed = std::move(dismissed);
        m_overlay = new View(over);
        m_overlay->setObjectName(QStringLiteral("popupOverlayView"));
        m_overlay->setBackgroundColor(QColor(0, 0, 0, qRound(255 * 0.3)));
        m_overlay->setGeometry(over->rect());
        QPointer<PopupHost> self(this);
        m_overlay->setTapAction([self] {
            if (self)
                self->hide(self->m_animationKind, self->m_slideType);
        });
        m_popup = popup;
        popup->setParent(m_overlay);
        m_rest = QRectF(popup->geometry());
        // Only the size matters here, as the centring below replaces the position. A 200 by 100
        // pop-up over a 320 by 480 top view rests at (60, 190).
        if (m_rest.isEmpty())
            m_rest = QRectF(0, 0, popup->sizeHint().width(), popup->sizeHint().height());
        // Centred over the top view, as the pop-up's own size allows.
        m_rest.moveCenter(QRectF(m_overlay->rect()).center());
        popup->setFrame(m_rest);
        m_overlay->show();
        m_overlay->raise();
        popup->show();
        animate(true, animation, slideType, {});
    }

    // Starts the way out and leaves the removal to the finish callback. A second call while
    // leaving is ignored, so the first animation goes on. The arguments may differ from those
    // given to show().
    void hide(PopupAnimation animation, int slideType) {
        if (!m_overlay || m_leaving)
            return;
        m_leaving = true;
        QPointer<PopupHost> self(this);
        animate(false, animation, slideType, [self] {
            if (self)
                self->takeDown(true);
        });
    }

    View *popup() const { return m_leaving ? nullptr : m_popup.data(); }
    View *overlay() const { return m_overlay; }
    bool animating() const { return m_animation.isRunning(); }
    PopupAnimation kind() const { return m_animationKind; }
    int slideType() const { return m_slideType; }

private:
    // Removes what shows at once; `tell` runs the dismissal handler.
    void takeDown(bool tell) {
        m_animation.stop();
        m_leaving = false;
        if (m_overlay) {
            // The pop-up may have been taken out already by its creator.
            if (m_popup && m_popup->parentWidget() == m_overlay.data()) {
                m_popup->hide();
                m_popup->deleteLater();
            }
            m_overlay->hide();
            m_overlay->deleteLater();
        }
        m_overlay = nullptr;
        m_popup = nullptr;
        // Moved out before the call, so the handler can present a new pop-up on this page without
        // its stored handler being wiped here.
        auto dismissed = std::move(m_dismissed);
        m_dismissed = nullptr;
        if (tell && dismissed)
            dismissed();
    }

    // The resting frame pushed just past one edge of the overlay. For a 200 by 100 pop-up in a 320
    // by 480 overlay, left gives x = -200, right x = 320, top y = -100 and bottom y = 480. Unknown
    // values count as the bottom.
    QRectF offscreen(int slideType) const {
        const QRectF area = m_overlay ? QRectF(m_overlay->rect()) : m_rest;
        QRectF r = m_rest;
        switch (slideType) {
        case PopupPresenter::SlideFromLeft:
            r.moveRight(area.left());
            break;
        case PopupPresenter::SlideFromRight:
            r.moveLeft(area.right());
            break;
        case PopupPresenter::SlideFromTop:
            r.moveBottom(area.top());
            break;
        default:
            r.moveTop(area.bottom());
            break;
        }
        return r;
    }

    // Both directions share one value: `shown` runs from 0 to 1 coming in and from 1 to 0 going
    // out. The step callback holds copies and QPointers, so either widget may be deleted midway.
    // Drop is a slide fixed to the top edge, whatever `slideType` says.
    void animate(bool in, PopupAnimation animation, int slideType, std::function<void()> done) {
        QPointer<View> popup = m_popup;
        QPointer<View> overlay = m_overlay;
        const QRectF rest = m_rest;
        const QRectF away = offscreen(animation == PopupAnimation::Drop ? PopupPresenter::SlideFromTop : slideType);
        auto lerp = [](const QRectF &a, const QRectF &b, qreal t) {
            return QRectF(a.x() + (b.x() - a.x()) * t, a.y() + (b.y() - a.y()) * t,
                          a.width() + (b.width() - a.width()) * t, a.height() + (b.height() - a.height()) * t);
        };
        m_animation.start(
            PopupPresenter::kAnimationMs,
            [=](qreal t) {
                const qreal shown = in ? t : 1 - t;
                if (overlay)
                    overlay->setAlpha(shown);
                if (!popup)
                    return;
                switch (animation) {
                case PopupAnimation::Fade:
                    popup->setFrame(rest);
                    break;
                case PopupAnimation::Slide:
                case PopupAnimation::Drop:
                    popup->setFrame(lerp(away, rest, shown));
                    break;
                // Coming in, the scale goes from 0.5 at t = 0 to 1.1 at 0.7, then back through
                // 1.05 at 0.85 to 1. Going out it shrinks evenly from 1 to 0.5.
                case PopupAnimation::Spring: {
                    // Grows past its size and settles back, like a spring.
                    const qreal scale =
                        in ? (t < 0.7 ? 0.5 + t / 0.7 * 0.6 : 1.1 - (t - 0.7) / 0.3 * 0.1) : 1 - 0.5 * t;
                    QRectF r(0, 0, rest.width() * scale, rest.height() * scale);
                    r.moveCenter(rest.center());
                    popup->setFrame(r);
                    break;
                }
                }
            },
            [overlay, popup, rest, done = std::move(done)] {
                if (overlay)
                    overlay->setAlpha(1);
                if (popup)
                    popup->setFrame(rest);
                if (done)
                    done();
            });
    }

    QPointer<View> m_overlay;
    QPointer<View> m_popup;
    QRectF m_rest;
    PopupAnimation m_animationKind = PopupAnimation::Fade;
    int m_slideType = PopupPresenter::SlideFromBottom;
    bool m_leaving = false;
    std::function<void()> m_dismissed;
    Animation m_animation;
};

PopupHost *hostOf(ViewController *page, bool make) {
    if (!page)
        return nullptr;
    // PopupHost has no Q_OBJECT, so the name alone picks it out: no other direct child of the page
    // may use it. Looking at direct children only keeps a nested object's host from being taken
    // for this page's.
    auto *host = page->findChild<PopupHost *>(QLatin1String(kHostName), Qt::FindDirectChildrenOnly);
    if (!host && make)
        host = new PopupHost(page);
    return host;
}

QWidget *topViewOf(ViewController *page) {
    ViewController *top = page;
    while (top->parentViewController())
        top = top->parentViewController();
    return top->view();
}

} // namespace

// The pop-up is reparented to the overlay and deleted with it, unless its creator moves it
// elsewhere first. With no page or no pop-up, nothing happens and `dismissed` is not called.
void PopupPresenter::present(ViewController *page, View *popup, PopupAnimation animation,
                             std::function<void()> dismissed, int slideType) {
    if (!page || !popup)
        return;
    hostOf(page, true)->show(topViewOf(page), popup, animation, slideType, std::move(dismissed));
}

void PopupPresenter::dismiss(ViewController *page) {
    if (PopupHost *host = hostOf(page, false))
        host->hide(host->kind(), host->slideType());
}

void PopupPresenter::dismiss(ViewController *page, PopupAnimation animation, int slideType) {
    if (PopupHost *host = hostOf(page, false))
        host->hide(animation, slideType);
}

View *PopupPresenter::popupView(ViewController *page) {
    PopupHost *host = hostOf(page, false);
    return host ? host->popup() : nullptr;
}

View *PopupPresenter::overlayView(ViewController *page) {
    PopupHost *host = hostOf(page, false);
    return host ? host->overlay() : nullptr;
}

bool PopupPresenter::isAnimating(ViewController *page) {
    PopupHost *host = hostOf(page, false);
    return host && host->animating();
}

} // namespace ui
