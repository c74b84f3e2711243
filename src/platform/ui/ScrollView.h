#pragma once

#include "platform/ui/Animation.h"
#include "platform/ui/View.h"

#include <functional>

namespace ui {

// A view that shows part of a larger content view (subviews go into contentView())
// and moves it by dragging or the mouse wheel. With paging on, it settles on whole
// pages of its own size. Settling and animated scrolls go through platform::Clock.
class ScrollView : public View {
    Q_OBJECT
public:
    static constexpr qint64 kSettleMs = 250;

    explicit ScrollView(QWidget *parent = nullptr);

    View *contentView() const { return m_content; }
    void setContentSize(const QSizeF &size);
    QSizeF contentSize() const { return m_contentSize; }
    // Kept between the top-left and the farthest offset the content allows.
    void setContentOffset(const QPointF &offset, bool animated = false);
    QPointF contentOffset() const { return m_offset; }
    QPointF maximumContentOffset() const;

    void setPagingEnabled(bool enabled) { m_paging = enabled; }
    bool isPagingEnabled() const { return m_paging; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    // Index of the page in view (horizontal pages when the content is wider than tall).
    int currentPage() const;

    // Runs on every change of the offset.
    void setScrollAction(std::function<void(const QPointF &)> action) { m_scrollAction = std::move(action); }
    // Runs once the content came to rest after a drag, a wheel turn or an animated scroll.
    void setDidEndScrollingAction(std::function<void()> action) { m_endAction = std::move(action); }
    bool isDragging() const { return m_dragging; }
    // Runs when a press turns into a drag, and when that drag's finger lets go (the
    // argument: whether the content then settles on a page).
    void setWillBeginDraggingAction(std::function<void()> action) { m_beginDragAction = std::move(action); }
    void setDidEndDraggingAction(std::function<void(bool willDecelerate)> action) {
        m_endDragAction = std::move(action);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointF clamp(const QPointF &offset) const;
    void applyOffset(const QPointF &offset);
    void settle(const QPointF &velocityHint);
    void endScrolling();
    bool horizontalPages() const;

    View *m_content = nullptr;
    QSizeF m_contentSize;
    QPointF m_offset;
    bool m_paging = false;
    bool m_scrollEnabled = true;
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressPos;
    QPointF m_pressOffset;
    std::function<void(const QPointF &)> m_scrollAction;
    std::function<void()> m_endAction;
    std::function<void()> m_beginDragAction;
    std::function<void(bool)> m_endDragAction;
    Animation m_animation;
};

} // namespace ui
