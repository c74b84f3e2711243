/*
 * Shows a spinner box over a host widget and takes it down again. showLoading attaches the view,
 * fills and lays out the box, then fades the dim in; close runs the stored block and fades out,
 * ending in removeFromSuperview, which resets the state and unparents the view. Both fades share
 * m_animation, so one has to stop before the other takes over. While attached, an event filter on
 * the host keeps the view at the host's size.
 */
#include "core/ui/kit/JQXToolLoadingView.h"

#include "core/ui/kit/Design.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPixmap>

#include <cmath>

namespace {

constexpr int kToolSpinnerSide = 40;
constexpr int kCloseSide = 40;
constexpr int kPadding = 20;

// Texts wrap within the smaller screen side less 80 and the close button's margins.
qreal maxLabelWidth() {
    // On a 375 by 667 screen this is 375 - 80 - 2 * 15 = 265.
    return std::min(ui::Screen::width(), ui::Screen::height()) - 80 - 2 * (kCloseSide / 2 - 5);
}

} // namespace

JQXToolLoadingView::JQXToolLoadingView(QWidget *parent) : View(parent) {
    setObjectName(QStringLiteral("toolLoadingView"));
    setTapAction([] {}); // the host takes no touches while the box shows
    m_bgView = new View(this);
    m_bgView->setUserInteractionEnabled(false);
    m_contentView = new View(this);
    m_cirBgView = new View(m_contentView);
    m_cirBgView->setCornerRadius(5);
    m_cirBgView->setBackgroundColor(QColor(242, 242, 242));
    m_loading = new ui::ActivityIndicator(ui::ActivityIndicator::Style::Gray, m_contentView);
    m_loading->setColor(Design::hex("#f1f0f6"));
    m_loading->resize(kToolSpinnerSide, kToolSpinnerSide);
    m_titleLabel = new ui::Label(m_contentView);
    m_titleLabel->setObjectName(QStringLiteral("toolLoadingTitleLabel"));
    m_titleLabel->setFont(ui::Font::boldSystemFont(15));
    m_titleLabel->setNumberOfLines(0);
    m_titleLabel->setTextAlignment(Qt::AlignCenter);
    m_titleLabel->setTextColor(Design::hex("#f1f0f6"));
    m_closeButton = new ui::Button(m_contentView);
    m_closeButton->setObjectName(QStringLiteral("toolLoadingCloseButton"));
    m_closeButton->setImage(QIcon(platform::Resources::image(QStringLiteral("pop_close.png"))));
    m_closeButton->resize(kCloseSide, kCloseSide);
    QPointer<JQXToolLoadingView> self(this);
    m_closeButton->addAction([self] {
        if (self)
            self->close();
    });
    // The effect fades the box with all its children; the dim lies outside m_contentView and is
    // faded apart from it through setDim.
    m_contentOpacity = new QGraphicsOpacityEffect(m_contentView);
    m_contentOpacity->setOpacity(1);
    m_contentView->setGraphicsEffect(m_contentOpacity);
    setDim(0);
    hide();
}

bool JQXToolLoadingView::attach(QWidget *host) {
    // Read before the lines below change parent and visibility. A view hidden in the same host
    // counts as not there, so its dim fades in afresh.
    const bool already = parentWidget() == host && isVisible();
    if (parentWidget() != host) {
        if (parentWidget())
            parentWidget()->removeEventFilter(this);
        setParent(host);
        host->installEventFilter(this);
    }
    setGeometry(host->rect());
    m_bgView->setGeometry(rect());
    if (auto *window = qobject_cast<ui::Window *>(host))
        window->addOverlay(this);
    // setParent hides a widget, so a moved view has to be shown again.
    show();
    raise();
    return already;
}

void JQXToolLoadingView::setDim(qreal alpha) {
    // An alpha of 0.3 comes to 76.5 and is rounded to 77 of 255.
    m_bgView->setBackgroundColor(QColor(0, 0, 0, int(std::lround(alpha * 255))));
}

void JQXToolLoadingView::showTitleLabel(const QString &text) {
    if (text.isNull())
        return;
    m_titleLabel->setText(text);
    const QSizeF fit = m_titleLabel->sizeThatFits(QSizeF(maxLabelWidth(), 0));
    m_titleLabel->resize(qCeil(fit.width()), qCeil(fit.height()));
}

void JQXToolLoadingView::showToolTip(const QString &text, double seconds, QWidget *view) {
    if (!view)
        return;
    removeFromSuperview();
    // 1.5 seconds become 1500; zero or a negative time is passed on as 0.
    const qint64 ms = seconds > 0 ? qint64(std::llround(seconds * 1000)) : 0;
    ui::Toast::showTip(text, view, ms);
}

void JQXToolLoadingView::showLoading(const QString &title, std::function<void()> closeBlock, QWidget *view) {
    if (!view)
        return;
    // One thing at a time: a tip showing now goes.
    if (ui::Toast *tip = ui::Toast::current())
        tip->close();
    // A fade-out from an earlier close may still be running. Without these three resets the new
    // box could start half faded, and close would return early on m_closing.
    m_animation.stop();
    m_closing = false;
    m_contentOpacity->setOpacity(1);
    const bool already = attach(view);
    // Null decides, not empty: a null title hides the label, while an empty one still takes its
    // place in the layout. layoutLoading reads this hidden flag, so it is set first.
    m_titleLabel->setHidden(title.isNull());
    showTitleLabel(title);
    // Tested before the move below, which leaves closeBlock unspecified. m_closeBlock in turn must
    // be set before layoutLoading, which takes the margin from it.
    m_closeButton->setVisible(bool(closeBlock));
    m_closeBlock = std::move(closeBlock);
    layoutLoading();
    m_loading->startAnimating();
    // The dim may have been caught partway by the stop above, so it jumps to its full value.
    if (already) {
        setDim(kDimAlpha);
        return;
    }
    QPointer<JQXToolLoadingView> self(this);
    m_animation.start(kAnimationMs, [self](qreal t) {
        if (self)
            self->setDim(kDimAlpha * t);
    });
}

void JQXToolLoadingView::layoutLoading() {
    // The margin m leaves room for the close button to stick out of the grey box. With a close
    // block and a title of 100 by 18, w is 100 + 40 + 30 = 170 and h is 40 + 18 + 50 + 30 = 138;
    // the 50 is 20 above the spinner, 10 between it and the title, and 20 below.
    const int m = m_closeBlock ? kCloseSide / 2 - 5 : 0;
    const bool hasTitle = !m_titleLabel->isHidden();
    int w = kToolSpinnerSide + 2 * kPadding + 2 * m;
    int h = kToolSpinnerSide + 2 * kPadding + 2 * m;
    if (hasTitle) {
        w = std::max(m_titleLabel->width(), kToolSpinnerSide) + 2 * kPadding + 2 * m;
        h = kToolSpinnerSide + m_titleLabel->height() + 50 + 2 * m;
    }
    m_contentView->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
    m_cirBgView->setGeometry(m, m, w - 2 * m, h - 2 * m);
    m_loading->move((w - kToolSpinnerSide) / 2, m + kPadding);
    if (hasTitle)
        m_titleLabel->move((w - m_titleLabel->width()) / 2, m_loading->y() + kToolSpinnerSide + 10);
    m_closeButton->move(w - kCloseSide, 0);
    m_closeButton->raise();
}

void JQXToolLoadingView::close() {
    // m_closing keeps a second tap during the fade from running the block again.
    if (!parentWidget() || m_closing)
        return;
    if (m_closeBlock) {
        // Running a copy also keeps the callable alive if the block replaces m_closeBlock through
        // showLoading.
        auto block = m_closeBlock; // kept: it runs again on the next close
        block();
    }
    m_closing = true;
    QPointer<JQXToolLoadingView> self(this);
    m_animation.start(
        kAnimationMs,
        [self](qreal t) {
            if (!self)
                return;
            self->m_contentOpacity->setOpacity(1 - t);
            self->setDim(kDimAlpha * (1 - t));
        },
        [self] {
            if (self)
                self->removeFromSuperview();
        });
}

void JQXToolLoadingView::removeFromSuperview() {
    m_animation.stop();
    m_loading->stopAnimating();
    m_closing = false;
    m_contentOpacity->setOpacity(1);
    setDim(0);
    hide();
    if (QWidget *host = parentWidget()) {
        // The filter comes off while the host is still known. After setParent(nullptr) no parent
        // owns the view, so its holder must keep or delete it.
        host->removeEventFilter(this);
        setParent(nullptr);
    }
}

bool JQXToolLoadingView::eventFilter(QObject *watched, QEvent *event) {
    // The host already has its new rect when this event arrives, and the box is centred again from
    // the stored block and title.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        m_bgView->setGeometry(rect());
        layoutLoading();
    }
    return View::eventFilter(watched, event);
}
