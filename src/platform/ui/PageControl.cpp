/*
 * Keeps a page count and a current page and paints them as a centred row of dots. The setters send
 * no action; a tap that changes the page sends ValueChanged. Painting and tapping both use
 * dotRect(), so they agree on where the dots lie.
 */
#include "platform/ui/PageControl.h"

#include <QPainter>

namespace ui {

namespace {

constexpr qreal kDot = 7;
constexpr qreal kGap = 9;

} // namespace

PageControl::PageControl(QWidget *parent) : Control(parent) {
    resize(100, 37);
}

void PageControl::setNumberOfPages(int pages) {
    m_pages = std::max(0, pages);
    // Going from 5 pages to 3 moves a current page of 4 to 2; the inner max keeps the range valid
    // with no pages, when the current page becomes 0.
    m_current = std::clamp(m_current, 0, std::max(0, m_pages - 1));
    updateGeometry();
    update();
}

void PageControl::setCurrentPage(int page) {
    const int clamped = std::clamp(page, 0, std::max(0, m_pages - 1));
    if (clamped == m_current)
        return;
    m_current = clamped;
    update();
}

void PageControl::setHidesForSinglePage(bool hides) {
    m_hidesForSinglePage = hides;
    update();
}

void PageControl::setPageIndicatorTintColor(const QColor &color) {
    m_tint = color;
    update();
}

void PageControl::setCurrentPageIndicatorTintColor(const QColor &color) {
    m_currentTint = color;
    update();
}

QSize PageControl::sizeHint() const {
    return QSize(qCeil(m_pages * kDot + std::max(0, m_pages - 1) * kGap + 16), 37);
}

QRectF PageControl::dotRect(int index) const {
    const qreal total = m_pages * kDot + std::max(0, m_pages - 1) * kGap;
    // With 3 dots in a width of 100 the row is 39 wide and starts at 30.5.
    const qreal left = (width() - total) / 2;
    return QRectF(left + index * (kDot + kGap), (height() - kDot) / 2, kDot, kDot);
}

void PageControl::touchEnded(const QPointF &pos) {
    if (m_pages < 2)
        return;
    const qreal mid = dotRect(m_current).center().x();
    // At either end the clamp gives the same page back, so no action is sent.
    const int next = std::clamp(m_current + (pos.x() < mid ? -1 : 1), 0, m_pages - 1);
    if (next == m_current)
        return;
    m_current = next;
    update();
    sendActions(Event::ValueChanged);
}

void PageControl::paintEvent(QPaintEvent *event) {
    View::paintEvent(event);
    if (m_pages == 0 || (m_pages == 1 && m_hidesForSinglePage))
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < m_pages; ++i) {
        p.setBrush(i == m_current ? m_currentTint : m_tint);
        p.drawEllipse(dotRect(i));
    }
}

} // namespace ui
