/*
 * Builds the banner and keeps its scroll position, its dots and its timer in step. A timer tick
 * only scrolls; the scroll action then works out the slide from the offset and sets the dots, and
 * the next tick counts on from the dots. A drag cancels the timer but leaves m_wanted set, so that
 * letting go can start it again, while removeTimer() ends both.
 */
#include "shop/goods/JQXHeaderCRView.h"

#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "shop/goods/GoodsPageSupport.h"

#include <QIcon>

#include <cmath>

JQXHeaderCRView::JQXHeaderCRView(QWidget *parent) : ui::View(parent) {
    setObjectName(QStringLiteral("bannerHeaderView"));
    resize(ui::Screen::width(), qRound(headerHeight()));
    initSubviews();
}

JQXHeaderCRView::~JQXHeaderCRView() = default;

// Half the screen's width for the banner, then a scaled gap of 10 and the band picture's 100.
// initSubviews() lays the parts out with the same numbers, so the two must change together.
qreal JQXHeaderCRView::headerHeight() {
    return ui::Screen::width() / 2.0 + Design::s(110);
}

void JQXHeaderCRView::initSubviews() {
    const qreal w = ui::Screen::width();
    const qreal bannerHeight = w / 2.0;
    auto *container = new ui::View(this);
    container->setFrame(QRectF(0, 0, w, bannerHeight));

    m_scrollView = new ui::ScrollView(container);
    m_scrollView->setObjectName(QStringLiteral("bannerScrollView"));
    m_scrollView->setFrame(QRectF(0, 0, w, bannerHeight));
    m_scrollView->setPagingEnabled(true);
    // Three slides and, at the end, the first again, onto which the third slides.
    const QStringList pictures{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1")};
    for (int i = 0; i < pictures.size(); ++i) {
        auto *slide = new ui::Button(m_scrollView->contentView());
        slide->setObjectName(QStringLiteral("bannerSlide%1Button").arg(i));
        slide->setBackgroundImage(QIcon(resourceImage(pictures.at(i))));
        slide->setFrame(QRectF(i * w, 0, w, bannerHeight));
        slide->setUserInteractionEnabled(false);
        // The copy at index 3 stays untagged, so the tags 0 to 2 each stand for one real slide.
        if (i < kSlides)
            slide->setTag(i);
    }
    m_scrollView->setContentSize(QSizeF(pictures.size() * w, bannerHeight));
    QPointer<JQXHeaderCRView> self(this);
    m_scrollView->setScrollAction([self](const QPointF &) {
        if (self)
            self->scrollViewDidScroll();
    });
    m_scrollView->setWillBeginDraggingAction([self] {
        if (self)
            self->m_timer.cancel();
    });
    // A drag can end after the page has called removeTimer(); m_wanted is false by then and the
    // banner stays still.
    m_scrollView->setDidEndDraggingAction([self](bool) {
        if (self && self->m_wanted)
            self->addTimer();
    });

    m_pageControl = new ui::PageControl(container);
    m_pageControl->setObjectName(QStringLiteral("bannerPageControl"));
    m_pageControl->setNumberOfPages(kSlides);
    m_pageControl->setCurrentPageIndicatorTintColor(Design::hex("#09ba07"));
    m_pageControl->setPageIndicatorTintColor(Design::hex("#b2b2b2"));
    // Read after the number of pages is set, so that the hint can allow for the dots.
    const QSize dots = m_pageControl->sizeHint();
    m_pageControl->setFrame(
        QRectF(w - Design::s(20) - dots.width(), bannerHeight - dots.height(), dots.width(), dots.height()));
    m_pageControl->setUserInteractionEnabled(false);

    auto *band = new ui::ImageView(resourceImage(QStringLiteral("4")), this);
    band->setObjectName(QStringLiteral("bannerBandImageView"));
    band->setFrame(QRectF(0, bannerHeight + Design::s(10), w, Design::s(100)));
}

void JQXHeaderCRView::addTimer() {
    m_wanted = true;
    QPointer<JQXHeaderCRView> self(this);
    m_timer.every(kSlideMs, [self] {
        if (self)
            self->startPalyimage();
    });
}

void JQXHeaderCRView::removeTimer() {
    m_wanted = false;
    m_timer.cancel();
}

void JQXHeaderCRView::startPalyimage() {
    if (!m_scrollView || !m_pageControl)
        return;
    // From the third slide, page 2, this gives 3, which is the copy; scrollViewDidScroll() then
    // goes back to the start.
    const int next = m_pageControl->currentPage() + 1;
    m_scrollView->setContentOffset(QPointF(next * m_scrollView->width(), 0), true);
}

void JQXHeaderCRView::scrollViewDidScroll() {
    const qreal page = m_scrollView->width();
    if (page <= 0)
        return;
    // Rounded down, so moving forward a slide counts once it is fully reached: with a width of
    // 400, an offset of 799 is still slide 1 and 800 is slide 2.
    int index = int(std::floor(m_scrollView->contentOffset().x() / page));
    if (index == kSlides) {
        // The copy of the first slide: stand on the real one.
        m_scrollView->setContentOffset(QPointF(0, 0), false);
        // The dots go back to the first, so the next tick leads to the second slide.
        index = 0;
    }
    m_pageControl->setCurrentPage(index);
}
