/*
 * Decides once per version whether the guide is due, and builds its pages. The stored version text
 * is the only state that outlives the guide. Taps on a picture and on the dots both go through
 * showPage, which only moves the scroll offset; the scroll action then calls pageChanged, which
 * sets the dots from that offset. The scroll view is thus the one source of the current page.
 */
#include "app/NewFeatureGuide.h"

#include "core/CommonUtls/CommUtls.h"
#include "platform/foundation/Resources.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"

#include <QIcon>
#include <QMouseEvent>

namespace {

// A click that is no drag turns the page; dragging pages as any scroll view does.
class GuidePager : public ui::ScrollView {
public:
    using ui::ScrollView::ScrollView;
    std::function<void()> clicked;

protected:
    void mousePressEvent(QMouseEvent *event) override {
        m_pressAt = event->globalPosition();
        ui::ScrollView::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override {
        // The sum of both distances counts: a move of (2, 3) gives 5 and is a click, (3, 3) gives
        // 6 and is a drag.
        const bool click = (event->globalPosition() - m_pressAt).manhattanLength() < 6;
        // The scroll view ends its own press handling before the click starts a page turn.
        ui::ScrollView::mouseReleaseEvent(event);
        if (click && event->button() == Qt::LeftButton && clicked)
            clicked();
    }

private:
    QPointF m_pressAt;
};

} // namespace

QString NewFeatureGuide::currentVersion() {
    return CommUtls::appVersion();
}

void NewFeatureGuide::storeCurrentVersion() {
    platform::UserDefaults::standard().setString(currentVersion(), kVersionKey);
}

// Asking changes the answer: with "1.2" stored and "1.3" running the first call stores "1.3" and
// returns true, the next returns false. A key that was never stored counts as a first run. The
// texts are compared for equality only, so an older version after a newer one shows the guide too.
bool NewFeatureGuide::canShowNewFeature() {
    const auto &defaults = platform::UserDefaults::standard();
    if (defaults.contains(kVersionKey) && defaults.stringForKey(kVersionKey) == currentVersion())
        return false;
    // Stored before the guide shows, so a restart in the middle of it does not show it again.
    storeCurrentVersion();
    return true;
}

NewFeatureGuide *NewFeatureGuide::newFeatureVCWithImageNames(const QStringList &imageNames,
                                                             std::function<void()> enterBlock,
                                                             std::function<void(ui::Button *)> configuration) {
    // Covers callers that build the guide without asking canShowNewFeature first.
    storeCurrentVersion();
    return new NewFeatureGuide(imageNames, std::move(enterBlock), std::move(configuration));
}

NewFeatureGuide::NewFeatureGuide(QStringList imageNames, std::function<void()> enterBlock,
                                 std::function<void(ui::Button *)> configuration)
    : m_imageNames(std::move(imageNames)), m_enterBlock(std::move(enterBlock)),
      m_configuration(std::move(configuration)) {}

void NewFeatureGuide::loadView() {
    const QSize screen(ui::Screen::width(), ui::Screen::height());
    auto *root = new ui::View;
    root->resize(screen);
    root->setBackgroundColor(Qt::white);

    auto *pager = new GuidePager(root);
    pager->setObjectName(QStringLiteral("guideScrollView"));
    pager->setGeometry(QRect(QPoint(0, 0), screen));
    pager->setPagingEnabled(true);
    const int pages = int(m_imageNames.size());
    // The pictures lie side by side: three pages on a screen 400 wide make a content width of
    // 1200, with pages at 0, 400 and 800.
    pager->setContentSize(QSizeF(qreal(screen.width()) * pages, screen.height()));
    for (int i = 0; i < pages; ++i) {
        auto *page = new ui::ImageView(pager->contentView());
        page->setObjectName(QStringLiteral("guidePage%1").arg(i));
        page->setGeometry(screen.width() * i, 0, screen.width(), screen.height());
        page->setImage(QIcon(platform::Resources::imagePath(m_imageNames[i])).pixmap(screen));
    }
    m_scrollView = pager;

    auto *dots = new ui::PageControl(root);
    dots->setObjectName(QStringLiteral("guidePageControl"));
    dots->setNumberOfPages(pages);
    dots->setHidesForSinglePage(true);
    dots->setPageIndicatorTintColor(QColor(0, 0, 0, 50));
    dots->setCurrentPageIndicatorTintColor(QColor(0x09, 0xba, 0x07));
    const QSize dotsSize = dots->sizeHint();
    dots->setGeometry((screen.width() - dotsSize.width()) / 2, screen.height() - dotsSize.height() - 12,
                      dotsSize.width(), dotsSize.height());
    m_pageControl = dots;

    auto *enter = new ui::Button(pager->contentView());
    enter->setObjectName(QStringLiteral("guideEnterButton"));
    // The configuration runs before the move below, which adds the page offset to the position it
    // chose. With three pages 400 wide, a button placed at x 100 ends at 900; with no pages the
    // offset stays 0.
    if (m_configuration)
        m_configuration(enter);
    // The caller places the button on the last page.
    enter->move(enter->pos() + QPoint(screen.width() * std::max(0, pages - 1), 0));
    enter->raise();
    // The button's action holds its own copy of the block, so it does not reach through the guide.
    const auto action = m_enterBlock;
    enter->addAction([action] {
        if (action)
            action();
    });
    m_enterButton = enter;

    // The callbacks belong to the views, so they check that the guide still exists.
    QPointer<NewFeatureGuide> self(this);
    pager->clicked = [self] {
        // On the last of three pages 2 + 1 < 3 fails, so a tap there does nothing.
        if (self && self->currentPage() + 1 < self->m_imageNames.size())
            self->showPage(self->currentPage() + 1, true);
    };
    pager->setScrollAction([self](const QPointF &) {
        if (self)
            self->pageChanged();
    });
    dots->addAction(
        [self] {
            if (self && self->m_pageControl)
                self->showPage(self->m_pageControl->currentPage(), true);
        },
        ui::Control::Event::ValueChanged);
    setView(root);
}

ui::ScrollView *NewFeatureGuide::scrollView() const {
    return m_scrollView;
}

ui::Button *NewFeatureGuide::enterButton() const {
    return m_enterButton;
}

int NewFeatureGuide::currentPage() const {
    return m_scrollView ? m_scrollView->currentPage() : 0;
}

void NewFeatureGuide::showPage(int page, bool animated) {
    // An empty list must leave here, as the clamp below needs an upper bound of at least 0.
    if (!m_scrollView || m_imageNames.isEmpty())
        return;
    // Out-of-range pages go to the nearest end: page 7 of three becomes 2, an offset of two
    // widths.
    page = std::clamp(page, 0, int(m_imageNames.size()) - 1);
    m_scrollView->setContentOffset(QPointF(qreal(m_scrollView->width()) * page, 0), animated);
}

void NewFeatureGuide::pageChanged() {
    if (m_pageControl)
        m_pageControl->setCurrentPage(currentPage());
}
