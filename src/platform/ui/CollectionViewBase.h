#pragma once

#include "platform/foundation/Clock.h"
#include "platform/ui/Animation.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/View.h"

#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QPointer>
#include <QSet>

#include <functional>
#include <optional>
#include <vector>

namespace ui {

class CollectionViewCell;

// What lists and grids share: scrolling along one axis by wheel and drag (with a
// rubber band at the ends), the pull-down header and load-more footer, the pool of
// reusable cells, the live cells of the rows on screen, and selection by tapping.
// Only the rows on screen (and a small margin) have cell widgets; the rest is data.
// Lists scroll vertically; a grid may scroll horizontally, where the offset and the
// content run along x and the pull controls take no part.
class CollectionViewBase : public View {
    Q_OBJECT
public:
    using CellFactory = std::function<CollectionViewCell *()>;
    // Where a row ends up when scrolled to; None scrolls only as far as needed. On a
    // horizontal grid the top is the left edge and the bottom the right one.
    enum class ScrollPosition { None, Top, Middle, Bottom, Left = Top, Right = Bottom };

    ~CollectionViewBase() override;

    QPointF contentOffset() const { return isVertical() ? QPointF(0, m_offset) : QPointF(m_offset, 0); }
    // Kept within the scrollable range; only the scroll axis's coordinate counts.
    void setContentOffset(const QPointF &offset, bool animated = false);
    // The laid-out content, without the pull controls.
    QSizeF contentSize();
    void setContentInset(const QMarginsF &inset);
    QMarginsF contentInset() const { return m_inset; }

    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    bool bounces() const { return m_bounces; }
    void setShowsVerticalScrollIndicator(bool shows);
    void setShowsHorizontalScrollIndicator(bool shows);
    bool isDragging() const { return m_gesture == Gesture::Dragging; }

    // The pull controls belong to the list; a new one replaces (and deletes) the old.
    void setRefreshHeader(RefreshHeader *header);
    RefreshHeader *refreshHeader() const { return m_header; }
    void setRefreshFooter(RefreshFooter *footer);
    RefreshFooter *refreshFooter() const { return m_footer; }

    // Selection by tapping: one row at a time unless multiple selection is on.
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsMultipleSelection(bool allows) { m_allowsMultipleSelection = allows; }
    bool allowsMultipleSelection() const { return m_allowsMultipleSelection; }

    virtual void reloadData() = 0;

signals:
    void contentOffsetChanged(const QPointF &offset);
    void didEndDragging();

protected:
    explicit CollectionViewBase(QWidget *parent);

    // A new data source or delegate: what was loaded is stale; reload now if shown.
    void dataSourceChanged() {
        m_loaded = false;
        if (isVisible())
            reloadData();
    }
    bool m_loaded = false;
    // Set while the live cells are placed; data changes asked for meanwhile (by the
    // data source or delegate) wait for a full reload once the layout is done.
    bool m_inLayout = false;
    bool m_reloadPending = false;

    enum class ScrollAxis { Vertical, Horizontal };
    // A change of axis starts again at the beginning of the content.
    void setScrollAxis(ScrollAxis axis);
    ScrollAxis scrollAxis() const { return m_axis; }
    bool isVertical() const { return m_axis == ScrollAxis::Vertical; }
    // The view's length along the scroll axis, and the insets before and after the content.
    qreal viewportLength() const { return isVertical() ? height() : width(); }
    qreal insetBefore() const { return isVertical() ? m_inset.top() : m_inset.left(); }
    qreal insetAfter() const { return isVertical() ? m_inset.bottom() : m_inset.right(); }

    // Loads the model from the data source when it is stale.
    void ensureLoaded() {
        if (!m_loaded)
            loadModel();
    }
    // Reloads the model and lays out again, or after the running layout.
    void reloadModel();
    // Loads the model for a data change; false when the change was put off because a
    // layout is running.
    bool readyForChange();
    // Ends a layout: tells the delegate about the cells that appeared, then runs a
    // reload that was put off.
    void finishLayout(const QList<IndexPath> &appeared);

    // --- for the concrete lists ---
    // Rebuilds the model from the data source (cells and selection are dropped).
    virtual void loadModel() = 0;
    // Length of the laid-out content along the scroll axis (loads the data first when
    // never loaded).
    virtual qreal contentLength() = 0;
    // Places the live cells and the list's own views for the current offset.
    virtual void layoutContent() = 0;
    // Asks the data source for the cell at `path`.
    virtual CollectionViewCell *cellFromDataSource(const IndexPath &path) = 0;
    virtual void willDisplay(CollectionViewCell *, const IndexPath &) {}
    virtual void didEndDisplaying(CollectionViewCell *, const IndexPath &) {}
    virtual void didSelect(const IndexPath &) {}
    virtual void didDeselect(const IndexPath &) {}
    virtual void didScroll() {}
    // Whether taps select, and whether they toggle several rows.
    virtual bool selectionActive() const { return m_allowsSelection; }
    virtual bool multipleSelectionActive() const { return m_allowsMultipleSelection; }
    // A tap that selection does not take (editing marks, swipe buttons); true: consumed.
    virtual bool interceptTap(const QPoint &) { return false; }
    // A mostly horizontal drag that starts on `pos`; true: the list follows it.
    virtual bool beginHorizontalDrag(const QPoint &) { return false; }
    virtual void horizontalDragMoved(qreal) {}
    virtual void horizontalDragEnded(qreal) {}
    virtual void willBeginDragging() {}

    void relayout();
    // Scrolls `rect` (content coordinates) into view; `pinnedTop` is covered by a
    // header that stays at the top (start of the axis).
    void scrollToContentRect(const QRectF &rect, ScrollPosition position, qreal pinnedTop, bool animated);
    // Keeps what is on screen in place when rows above it changed length.
    void shiftOffsetSilently(qreal dy) {
        m_offset += dy;
        m_pressOffset += dy;
    }
    qreal minOffset() const;
    qreal maxOffset();
    QRectF visibleContentRect() const; // content coordinates, with the preload margin
    QRect toViewRect(const QRectF &contentRect) const;

    // Reuse pool.
    void registerFactory(const QString &identifier, CellFactory factory);
    CollectionViewCell *dequeue(const QString &identifier);
    // The live cell at `path`, asking the data source when there is none.
    CollectionViewCell *obtainCell(const IndexPath &path, bool *created = nullptr);
    // Sends every live cell not in `keep` back to the pool.
    void recycleExcept(const QSet<IndexPath> &keep);
    void recycleAll() { recycleExcept({}); }
    void recycle(const IndexPath &path);
    // Takes a cell the data source made outside of showing a row (to measure it): into
    // the pool unless it already shows a row or waits there.
    void keepSpareCell(CollectionViewCell *cell);
    // Live cells, including those in the preload margin.
    const QHash<IndexPath, CollectionViewCell *> &liveCells() const { return m_live; }
    CollectionViewCell *liveCell(const IndexPath &path) const { return m_live.value(path); }
    std::optional<IndexPath> livePathOf(const QWidget *cellOrChild) const;
    std::optional<IndexPath> pathAtViewPoint(const QPoint &pos) const;
    QList<CollectionViewCell *> cellsOnScreen() const;
    QList<IndexPath> pathsOnScreen() const;
    // The live cell at `path` when it shows on screen, else nullptr.
    CollectionViewCell *cellOnScreen(const IndexPath &path) const;
    QList<IndexPath> livePathsInSection(int section) const;

    // Selection state, kept by index path.
    bool isSelectedPath(const IndexPath &path) const { return m_selected.contains(path); }
    QList<IndexPath> selectedPaths() const;
    void setPathSelected(const IndexPath &path, bool selected);
    // Selects `path`, letting go of the others unless several may be selected.
    void selectPath(const IndexPath &path);
    void clearSelection();

    // Moves live cells and selection after rows were inserted or deleted; rows that
    // went away lose their cells. Deleted paths are old positions, inserted new ones.
    void shiftPaths(const QList<IndexPath> &deleted, const QList<IndexPath> &inserted);
    static std::optional<IndexPath> shiftedPath(const IndexPath &path, const QList<IndexPath> &deleted,
                                                const QList<IndexPath> &inserted);
    static QList<IndexPath> sortedUnique(QList<IndexPath> paths);
    // Whether the data source already agrees with a change: same sections, and each
    // touched section's count is ours plus the inserted minus the deleted rows.
    static bool changeMatches(const QList<IndexPath> &deleted, const QList<IndexPath> &inserted, int sections,
                              int sourceSections, const std::function<int(int)> &countNow,
                              const std::function<int(int)> &countInSource);

    // Section views (headers and footers) from the delegate, owned by the list and
    // kept per section until the list asks again after a reload; a view handed back
    // again stays, one replaced by a new view is deleted.
    enum class SectionViewKind { Header = 0, Footer = 1 };
    QWidget *sectionViewFor(SectionViewKind kind, int section, const std::function<QWidget *()> &make);
    QWidget *shownSectionView(SectionViewKind kind, int section) const;
    void markSectionViewsStale();
    void markSectionViewStale(int section);
    void dropSectionViewsFrom(int sectionCount);
    // Hides the views not in `shown`; beyond a bounded number they are deleted.
    void hideSectionViewsExcept(const QSet<QWidget *> &shown);

    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private slots:
    void cellDestroyed(QObject *object);

private:
    enum class Gesture { None, Pending, Dragging, Horizontal };

    void applyOffset(qreal offset, bool byUser);
    void placeControls();
    void controlStateChanged(RefreshControl *control);
    void loadMoreIfAtEnd();
    qreal footerSpace() const;
    void settle();
    void showIndicator();
    void adopt(CollectionViewCell *cell);
    void pool(CollectionViewCell *cell);
    void forget(const void *cell);
    void handleTap(const QPoint &pos);
    void setHighlightAt(const QPoint &pos, bool on);

    qreal m_offset = 0;
    QMarginsF m_inset;
    bool m_scrollEnabled = true;
    bool m_bounces = true;
    bool m_showsVerticalIndicator = true;
    bool m_showsHorizontalIndicator = true;
    ScrollAxis m_axis = ScrollAxis::Vertical;
    bool m_allowsSelection = true;
    bool m_allowsMultipleSelection = false;

    Gesture m_gesture = Gesture::None;
    QPoint m_pressPos;
    qreal m_pressOffset = 0;
    QPointer<CollectionViewCell> m_highlighted;

    QPointer<RefreshHeader> m_header;
    QPointer<RefreshFooter> m_footer;
    View *m_indicator = nullptr;

    QHash<QString, CellFactory> m_factories;
    QHash<QString, QList<CollectionViewCell *>> m_pool;
    QList<CollectionViewCell *> m_detached; // cells without an identifier, kept for pages that hand them back
    QHash<IndexPath, CollectionViewCell *> m_live;
    QSet<IndexPath> m_selected;
    struct SectionViewEntry {
        QPointer<QWidget> view;
        bool fresh = false; // asked of the delegate since the last reload
    };
    QHash<int, SectionViewEntry> m_sectionViews[2];

    Animation m_scroll;
    platform::ScopedTimer m_indicatorTimer;
};

} // namespace ui
