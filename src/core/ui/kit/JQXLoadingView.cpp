/*
 * Covers a host widget with a centred column of picture, title and retry button, with a spinner
 * over the picture. showJQXLoadingStateView stores the retry block, sets the parts up for the
 * state and calls relayout, which measures the parts in use and places them. An event filter on
 * the host repeats the layout when the host changes size. After the Removed state the view is
 * given up for deletion and must not be used again.
 */
#include "core/ui/kit/JQXLoadingView.h"

#include "core/ui/kit/Design.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lifetime.h"

#include <QEvent>
#include <QPixmap>

namespace {

constexpr int kSpinnerSide = 70;
constexpr int kButtonHeight = 37;
constexpr int kButtonMinWidth = 95;
const QColor kGrey = QColor::fromRgbF(0.6f, 0.6f, 0.6f);

} // namespace

JQXLoadingView::JQXLoadingView(QWidget *parent) : View(parent) {
    setObjectName(QStringLiteral("loadingStateView"));
    m_contentView = new View(this);
    m_logoImage = new ui::ImageView(m_contentView);
    m_logoImage->setObjectName(QStringLiteral("loadingStateImageView"));
    m_titleLabel = new ui::Label(m_contentView);
    m_titleLabel->setObjectName(QStringLiteral("loadingStateTitleLabel"));
    m_titleLabel->setTextColor(kGrey);
    m_titleLabel->setFont(ui::Font::boldSystemFont(12));
    m_titleLabel->setNumberOfLines(0);
    m_titleLabel->setTextAlignment(Qt::AlignCenter);
    m_loading = new ui::ActivityIndicator(ui::ActivityIndicator::Style::WhiteLarge, m_contentView);
    m_loading->setColor(Design::hex("#f1f0f6"));
    m_loading->resize(kSpinnerSide, kSpinnerSide);
    // Resizes are watched on the parent given here, so the host should be passed to the
    // constructor.
    if (parent)
        parent->installEventFilter(this);
}

void JQXLoadingView::ensureCycleButton(const QString &buttonTitle) {
    // Made at the first failure and then reused; later calls change only its title and size.
    if (!m_cycleButton) {
        m_cycleButton = new ui::Button(m_contentView);
        m_cycleButton->setObjectName(QStringLiteral("loadingStateRetryButton"));
        m_cycleButton->setBackgroundColor(Qt::white);
        m_cycleButton->setTitleColor(kGrey);
        m_cycleButton->setFont(ui::Font::systemFont(14.5));
        m_cycleButton->setBorder(1, kGrey);
        QPointer<JQXLoadingView> self(this);
        m_cycleButton->addAction([self] {
            if (self)
                self->CycleLoading();
        });
    }
    m_cycleButton->setTitle(buttonTitle.isEmpty() ? QStringLiteral("刷新") : buttonTitle);
    // A hint of 60 gives 80 and is raised to 95; a hint of 100 gives 120.
    const int width = std::max(m_cycleButton->sizeHint().width() + 20, kButtonMinWidth);
    m_cycleButton->resize(width, kButtonHeight);
    // A radius of half the height makes the ends full half-circles.
    m_cycleButton->setCornerRadius(kButtonHeight / 2.0);
}

void JQXLoadingView::showJQXLoadingStateView(int state, std::function<void()> cycle, const QString &title,
                                             const QString &buttonTitle) {
    // Replaced on every call, even by an empty block, so a retry cannot run the block of an
    // earlier state.
    m_cycleBlock = std::move(cycle);
    if (state == Removed) {
        stopAnimating();
        hide();
        // Once detached, the view is no longer a child that the host would delete or find.
        setParent(nullptr);
        // Not deleted on the spot: this call can come from the retry button's own action, while
        // that button, a child of this view, is still handling the click.
        ui::deleteSoon(this);
        return;
    }
    // Measured at the first show and then kept. A 400 by 300 host on a larger screen gives 300,
    // which lets titles be 260 wide.
    if (m_minWidth <= 0) {
        const QWidget *host = parentWidget();
        qreal side = std::min(ui::Screen::width(), ui::Screen::height());
        if (host)
            side = std::min({side, qreal(host->width()), qreal(host->height())});
        // A host that has no size yet would leave no room for the title, so the screen's shorter
        // side is used.
        m_minWidth = side > 0 ? side : std::min(ui::Screen::width(), ui::Screen::height());
    }
    // Any other value shows the title alone, without picture, spinner or button.
    const bool known = state == Loading || state == Failed || state == Done;
    const QPixmap logo(platform::Resources::imagePath(QStringLiteral("connection_default")));
    m_logoImage->setImage(known ? logo : QPixmap());
    m_logoImage->resize(known ? logo.size() : QSize());
    if (state == Loading) {
        m_titleLabel->setText(QString());
        startAnimating();
    } else {
        stopAnimating();
        m_titleLabel->setText(title);
    }
    if (state == Failed)
        ensureCycleButton(buttonTitle);
    if (m_cycleButton)
        m_cycleButton->setVisible(state == Failed);
    // Must follow the texts and the button's visibility, since the layout counts only the parts in
    // use.
    relayout();
    raise();
    show();
}

void JQXLoadingView::relayout() {
    if (QWidget *host = parentWidget())
        setGeometry(host->rect());
    const qreal maxTitle = std::max<qreal>(0, m_minWidth - 40);
    QSize title;
    if (!m_titleLabel->text().isEmpty()) {
        const QSizeF fit = m_titleLabel->sizeThatFits(QSizeF(maxTitle, 0));
        // Rounded up, so that a fraction of a point does not cut off the text.
        title = QSize(qCeil(fit.width()), qCeil(fit.height()));
    }
    m_titleLabel->resize(title);
    m_titleLabel->setVisible(!title.isEmpty());
    // isHidden looks at the button's own flag. isVisible would be false here on the first show,
    // because the layout runs before this view is shown.
    const bool button = m_cycleButton && !m_cycleButton->isHidden();
    const QSize logo = m_logoImage->size();
    // The widest part sets the width, and the heights add up with gaps of 10 and 15. A 100 by 80
    // logo, a 200 by 15 title and a 95 by 37 button give 200 by 157, with the title at 90 and the
    // button at 120.
    int w = std::max({logo.width(), title.width(), button ? m_cycleButton->width() : 0});
    int h = logo.height();
    if (!title.isEmpty())
        h += 10 + title.height();
    if (button)
        h += 15 + m_cycleButton->height();
    m_contentView->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
    m_logoImage->move((w - logo.width()) / 2, 0);
    // Centred on the logo, not on the whole column; it adds nothing to the measured size.
    m_loading->move((w - kSpinnerSide) / 2, (logo.height() - kSpinnerSide) / 2);
    int y = logo.height();
    if (!title.isEmpty()) {
        m_titleLabel->move((w - title.width()) / 2, y + 10);
        y += 10 + title.height();
    }
    if (button)
        m_cycleButton->move((w - m_cycleButton->width()) / 2, y + 15);
}

void JQXLoadingView::CycleLoading() {
    // Without a block the retry button does nothing.
    if (m_cycleBlock) {
        auto block = m_cycleBlock; // the block may show another state, replacing itself
        block();
    }
}

void JQXLoadingView::startAnimating() {
    m_loading->show();
    m_loading->startAnimating();
}

void JQXLoadingView::stopAnimating() {
    m_loading->stopAnimating();
}

bool JQXLoadingView::eventFilter(QObject *watched, QEvent *event) {
    // The host already has its new size when this event arrives, so relayout can read it. The
    // event is then passed on, so the host still handles it.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        relayout();
    return View::eventFilter(watched, event);
}
