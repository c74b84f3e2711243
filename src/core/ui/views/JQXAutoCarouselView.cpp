/*
 * Runs an endless picture strip from two timers: one moves it on, the other starts play again
 * after a swipe. Both the automatic slide and the user's swipe end in stripStopped, which tells
 * them apart by m_userScroll. m_indexNum counts strip positions, where 1 is the first real
 * picture, while the page control and the click callback count pictures from 0. setImageArray
 * stops both timers before it rebuilds the strip, then starts play.
 */
#include "core/ui/views/JQXAutoCarouselView.h"

#include "core/ui/kit/PagingTapWatcher.h"
#include "core/ui/kit/PixelFrame.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"

#include <cmath>

JQXAutoCarouselView::JQXAutoCarouselView(const QRectF &frame, QWidget *parent) : ui::View(parent) {
    setGeometry(pixelFrame(frame));
    m_scrollView = new ui::ScrollView(this);
    m_scrollView->setObjectName(QStringLiteral("carouselScrollView"));
    m_scrollView->setGeometry(rect());
    m_scrollView->setPagingEnabled(true);
    // The strip is the carousel's child: the callbacks end with it.
    m_scrollView->setDidEndScrollingAction([this] { stripStopped(); });
    // The second callback only marks that the user has taken hold of the strip; stripStopped reads
    // the mark when the strip next rests.
    m_tapWatcher = new PagingTapWatcher(
        m_scrollView, [this](int position) { pageTapped(position); }, [this] { m_userScroll = true; });

    m_page = new ui::PageControl(this);
    m_page->setObjectName(QStringLiteral("carouselPageControl"));
    // Centred, with 5 points left below: a carousel of 320 × 150 puts the control at x 120, y 125.
    m_page->setGeometry(pixelFrame(QRectF((width() - 80) * 0.5, height() - 25, 80, 20)));
    m_page->setPageIndicatorTintColor(Qt::white);
    m_page->setCurrentPageIndicatorTintColor(Qt::red);
    m_page->setUserInteractionEnabled(false);
}

JQXAutoCarouselView::~JQXAutoCarouselView() {
    // The timers are members and stop with the carousel; nothing fires after this.
    m_isStop = true;
    m_startCarrousel = true;
}

// Passing false only clears the flag; addCarrouselPlay is what starts the timer.
void JQXAutoCarouselView::setIsStop(bool stop) {
    m_isStop = stop;
    if (stop)
        m_playTimer.cancel();
}

void JQXAutoCarouselView::setStartCarrousel(bool start) {
    m_startCarrousel = start;
    if (start)
        m_resumeTimer.cancel();
}

void JQXAutoCarouselView::setImageArray(const QList<QPixmap> &images) {
    // Both timers end first, so no tick runs against a strip that is being rebuilt.
    setIsStop(true);
    setStartCarrousel(true);
    m_dataItem = images;
    // The entries are weak, so a view already deleted elsewhere reads as null, and deleting null
    // does nothing.
    for (const auto &view : std::as_const(m_pictures))
        delete view.data();
    m_pictures.clear();
    m_wrapPending = false;

    const qint64 n = count();
    m_page->setNumberOfPages(int(n));
    m_page->setCurrentPage(0);
    if (n == 0) {
        // Nothing to show and nothing to move on to.
        m_scrollView->setContentSize(QSizeF(0, 0));
        m_indexNum = 0;
        return;
    }

    const qreal w = m_scrollView->width();
    const qreal h = m_scrollView->height();
    m_scrollView->setContentSize(QSizeF(w * (n + 2), h));
    for (qint64 p = 0; p <= n + 1; ++p) {
        // With three pictures, positions 0 to 4 show pictures 3, 1, 2, 3, 1. A single picture also
        // gets both copies, so it slides onto itself.
        const QPixmap &picture = p == 0 ? images.last() : p == n + 1 ? images.first() : images.at(p - 1);
        auto *view = new ui::ImageView(picture, m_scrollView->contentView());
        view->setObjectName(QStringLiteral("carouselImageView"));
        view->setGeometry(pixelFrame(QRectF(p * w, 0, w, h)));
        view->show();
        m_pictures.append(view);
    }
    showPosition(1, false);
    m_indexNum = 1;
    addCarrouselPlay();
}

void JQXAutoCarouselView::addCarrouselPlay() {
    if (count() == 0)
        return;
    m_isStop = false;
    m_playTimer.every(kPlayIntervalMs, [this] { tick(); });
}

void JQXAutoCarouselView::tick() {
    if (m_isStop) {
        m_playTimer.cancel();
        return;
    }
    // A finger on the strip holds it where it is.
    if (m_tapWatcher->isPressed() || m_scrollView->isDragging())
        return;
    // The position moves on before the slide, so m_indexNum names the target rather than what is
    // still in view.
    ++m_indexNum;
    m_page->setCurrentPage(int(m_indexNum - 1));
    showPosition(m_indexNum, true);
    // With three pictures, the step from 3 to 4 reaches the copy. m_indexNum is set to 1 at once
    // while the strip still slides to 4; stripStopped does the jump later, since jumping now would
    // cut the slide short.
    if (m_indexNum == count() + 1) {
        // The copy of the first picture slides in; once it rests the strip stands on
        // the real first one, from which the next tick moves on to the second.
        m_page->setCurrentPage(0);
        m_indexNum = 1;
        m_wrapPending = true;
    }
}

void JQXAutoCarouselView::restartCarrouselPlay() {
    m_startCarrousel = false;
    // The timer repeats, but its first firing sets the flag through setStartCarrousel(true), which
    // also cancels it, so play resumes once per wait.
    m_resumeTimer.every(kResumeDelayMs, [this] {
        if (m_startCarrousel) {
            m_resumeTimer.cancel();
            return;
        }
        addCarrouselPlay();
        setStartCarrousel(true);
    });
}

void JQXAutoCarouselView::stripStopped() {
    // A swipe takes precedence over a pending wrap, because its handler works out the position
    // afresh.
    if (m_userScroll) {
        m_userScroll = false;
        scrollViewDidEndDecelerating();
        return;
    }
    if (m_wrapPending) {
        m_wrapPending = false;
        showPosition(m_indexNum, false);
    }
}

void JQXAutoCarouselView::scrollViewDidEndDecelerating() {
    // Ending the earlier wait before starting a new one makes the 8 seconds count from the latest
    // swipe.
    setIsStop(true);
    setStartCarrousel(true);
    restartCarrouselPlay();
    m_wrapPending = false;

    const qint64 n = count();
    const qreal w = m_scrollView->width();
    if (n == 0 || w <= 0)
        return;
    // With a width of 320 and three pictures, offset 640 gives position 2. Offset 1280 gives 4,
    // the copy of the first, and becomes 1; offset 0 gives the copy of the last and becomes 3.
    const qint64 c = qint64(std::floor(m_scrollView->contentOffset().x() / w));
    m_page->setCurrentPage(int(c - 1));
    m_indexNum = c;
    if (c == n + 1) {
        showPosition(1, false);
        m_page->setCurrentPage(0);
        m_indexNum = 1;
    } else if (c == 0) {
        showPosition(n, false);
        m_page->setCurrentPage(int(n - 1));
        m_indexNum = n;
    }
}

void JQXAutoCarouselView::pageTapped(int position) {
    // A tap is not a swipe: were the mark left set, the next automatic slide to rest would be
    // taken for a swipe's end and pause play.
    m_userScroll = false;
    const qint64 n = count();
    if (n == 0 || position < 0 || position > n + 1 || !m_click)
        return;
    // With three pictures, position 0 reports index 2, position 2 reports 1 and position 4 reports
    // 0.
    const qint64 index = position == 0 ? n - 1 : position == n + 1 ? 0 : position - 1;
    // The copy keeps the running function alive if the handler installs another.
    auto click = m_click;
    click(index);
}

void JQXAutoCarouselView::showPosition(qint64 position, bool animated) {
    m_scrollView->setContentOffset(QPointF(position * m_scrollView->width(), 0), animated);
}
