/*
 * Shows a window onto a larger child view and moves that child to scroll. Drags, wheel turns,
 * animation steps, size changes and direct calls all end in applyOffset(), which places the
 * content and reports a changed offset; clamping beforehand keeps the offset inside the content. A
 * press stores the pointer position and the offset, moves are measured from those two, and the
 * release hands the whole travel to settle(). That either ends the scroll at once or animates to a
 * page, in which case the end action waits for the animation to finish.
 */
#include "platform/ui/ScrollView.h"

#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>

#include <cmath>

namespace ui {

namespace {

// A press becomes a drag once it moved this far, so taps still reach the content.
constexpr qreal kDragThreshold = 6;
// A drag of this share of a page turns the page even when it ends short of half way.
constexpr qreal kPageTurnShare = 0.2;

} // namespace

ScrollView::ScrollView(QWidget *parent) : View(parent) {
    m_content = new View(this);
    m_content->setObjectName(QStringLiteral("scrollContentView"));
}

// Content smaller than the view gives 0 rather than a negative room: 300 wide in a view of 320
// yields 0, not -20. std::clamp() needs this, as its upper bound may not lie below the lower one.
QPointF ScrollView::maximumContentOffset() const {
    return QPointF(std::max<qreal>(0, m_contentSize.width() - width()),
                   std::max<qreal>(0, m_contentSize.height() - height()));
}

QPointF ScrollView::clamp(const QPointF &offset) const {
    const QPointF max = maximumContentOffset();
    return QPointF(std::clamp<qreal>(offset.x(), 0, max.x()), std::clamp<qreal>(offset.y(), 0, max.y()));
}

void ScrollView::setContentSize(const QSizeF &size) {
    m_contentSize = size;
    // Runs even when the offset stands, because applyOffset() also gives the content view its new
    // size.
    applyOffset(clamp(m_offset));
}

void ScrollView::setContentOffset(const QPointF &offset, bool animated) {
    const QPointF target = clamp(offset);
    // A running animation would overwrite the new offset on its next step, so it stops first.
    m_animation.stop();
    if (!animated) {
        applyOffset(target);
        return;
    }
    const QPointF start = m_offset;
    // The callbacks hold a guarded pointer and do nothing once the view is gone.
    QPointer<ScrollView> self(this);
    m_animation.start(
        kSettleMs,
        [self, start, target](qreal t) {
            if (self)
                self->applyOffset(start + (target - start) * t);
        },
        [self] {
            if (self)
                self->endScrolling();
        });
}

// The content view is made at least as large as this view, so short content still fills it.
// Geometry is set before the equality check because the size may have changed while the offset did
// not. The offset keeps its fraction; the position on screen is rounded.
void ScrollView::applyOffset(const QPointF &offset) {
    const QSize size(std::max(qCeil(m_contentSize.width()), width()),
                     std::max(qCeil(m_contentSize.height()), height()));
    m_content->setGeometry(-qRound(offset.x()), -qRound(offset.y()), size.width(), size.height());
    if (offset == m_offset)
        return;
    m_offset = offset;
    if (m_scrollAction) {
        // Called through a copy, so an action that installs another one does not destroy the
        // function while it runs.
        auto action = m_scrollAction;
        action(m_offset);
    }
}

// Sideways room alone decides: content that overflows both ways still pages horizontally.
bool ScrollView::horizontalPages() const {
    return maximumContentOffset().x() > 0;
}

int ScrollView::currentPage() const {
    if (horizontalPages())
        return width() > 0 ? qRound(m_offset.x() / width()) : 0;
    return height() > 0 ? qRound(m_offset.y() / height()) : 0;
}

// `drag` is the pointer's travel since the press, so a negative value leads to later pages. With
// pages of 320, a press at offset 320 and a travel of -70 leave the offset at 390, which rounds to
// page 1, the starting page. As 70 reaches the fifth of 64, the target becomes page 2, offset 640.
// setContentOffset() clamps a target beyond the last page.
void ScrollView::settle(const QPointF &drag) {
    if (!m_paging) {
        endScrolling();
        return;
    }
    // Whole pages: past half way, or a fifth of a page in the drag's direction.
    const bool horizontal = horizontalPages();
    const qreal page = horizontal ? width() : height();
    if (page <= 0) {
        endScrolling();
        return;
    }
    const qreal pos = horizontal ? m_offset.x() : m_offset.y();
    const qreal moved = horizontal ? drag.x() : drag.y();
    const qreal startPage = horizontal ? m_pressOffset.x() / page : m_pressOffset.y() / page;
    qreal target = std::round(pos / page);
    if (std::abs(moved) >= page * kPageTurnShare && target == std::round(startPage))
        target = std::round(startPage) + (moved < 0 ? 1 : -1);
    const QPointF dest = horizontal ? QPointF(target * page, m_offset.y()) : QPointF(m_offset.x(), target * page);
    setContentOffset(dest, true);
}

void ScrollView::endScrolling() {
    if (m_endAction) {
        auto action = m_endAction;
        action();
    }
}

void ScrollView::mousePressEvent(QMouseEvent *event) {
    if (!m_scrollEnabled || event->button() != Qt::LeftButton) {
        View::mousePressEvent(event);
        return;
    }
    // A press catches moving content where it stands, and the drag then starts from that offset.
    m_animation.stop();
    m_pressed = true;
    m_dragging = false;
    m_pressPos = event->globalPosition();
    m_pressOffset = m_offset;
    event->accept();
}

void ScrollView::mouseMoveEvent(QMouseEvent *event) {
    if (!m_pressed) {
        View::mouseMoveEvent(event);
        return;
    }
    // Measured from the press rather than from the last move, so clamping at an edge loses no
    // travel. Once dragging, the threshold no longer applies and the content can be moved back to
    // where it began.
    const QPointF delta = event->globalPosition() - m_pressPos;
    if (!m_dragging && std::hypot(delta.x(), delta.y()) < kDragThreshold)
        return;
    if (!m_dragging) {
        m_dragging = true;
        if (m_beginDragAction) {
            // The action may delete this view, so members are touched again after it only if the
            // guard still holds.
            QPointer<ScrollView> self(this);
            auto action = m_beginDragAction;
            action();
            if (!self)
                return;
        }
    }
    applyOffset(clamp(m_pressOffset - delta));
    event->accept();
}

void ScrollView::mouseReleaseEvent(QMouseEvent *event) {
    if (!m_pressed) {
        View::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    // The drag flags are cleared before the actions run, so isDragging() already reads false
    // inside them.
    const bool dragged = m_dragging;
    m_dragging = false;
    event->accept();
    if (!dragged)
        return;
    if (m_endDragAction) {
        QPointer<ScrollView> self(this);
        auto action = m_endDragAction;
        action(m_paging);
        if (!self)
            return;
    }
    settle(event->globalPosition() - m_pressPos);
}

void ScrollView::wheelEvent(QWheelEvent *event) {
    if (!m_scrollEnabled) {
        event->ignore();
        return;
    }
    QPointF delta = event->pixelDelta();
    if (delta.isNull())
        delta = QPointF(event->angleDelta()) / 8.0 * 2; // 30 points per notch
    // Applies where the content has sideways room alone and the wheel gave no sideways movement.
    if (maximumContentOffset().x() > 0 && maximumContentOffset().y() == 0 && delta.x() == 0)
        delta = QPointF(delta.y(), 0); // a wheel turns sideways content too
    // Kept for the edge test below, since applyOffset() changes m_offset. At offset 0 a delta of
    // 30 clamps back to 0, equal to the old offset, so the event is left for the parent.
    const QPointF before = m_offset;
    if (m_paging) {
        const bool horizontal = horizontalPages();
        const qreal page = horizontal ? width() : height();
        const qreal d = horizontal ? delta.x() : delta.y();
        if (d == 0 || page <= 0) {
            event->ignore();
            return;
        }
        // Counted from the page nearest to the current offset: a second turn before the animation
        // passes half way aims at the same page again.
        const int next = currentPage() + (d < 0 ? 1 : -1);
        setContentOffset(horizontal ? QPointF(next * page, m_offset.y()) : QPointF(m_offset.x(), next * page), true);
    } else {
        applyOffset(clamp(m_offset - delta));
        if (m_offset != before)
            endScrolling();
    }
    // At an edge the wheel goes on to an enclosing scroll view.
    if (clamp(before - delta) == before && !m_paging)
        event->ignore();
    else
        event->accept();
}

void ScrollView::resizeEvent(QResizeEvent *event) {
    View::resizeEvent(event);
    applyOffset(clamp(m_offset));
}

} // namespace ui
