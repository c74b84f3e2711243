/*
 * Scrolls a viewport over content that a subclass lays out, and reuses the cell widgets that show
 * it. Wheel, drag, animated and programmatic scrolling go through applyOffset(), which stores
 * m_offset, runs the subclass's layoutContent() and then moves the pull controls and the
 * indicator. obtainCell() enters a cell in m_live under its index path; recycle() takes it out and
 * parks it by reuse identifier, or in m_detached when it has none. Selection is kept by path in
 * m_selected, so it outlives the cells, and shiftPaths() renumbers both after inserts and deletes.
 * A reload asked for while m_inLayout is set waits for finishLayout().
 */
#include "platform/ui/CollectionViewBase.h"

#include "platform/foundation/Logging.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr qreal kPreloadMargin = 32;  // rows this close to the screen get their cells early
constexpr int kMaxDetachedCells = 64; // identifier-less cells kept for pages that return them again
constexpr qreal kWheelStep = 60;      // points per notch of a mouse wheel
constexpr qint64 kSettleMs = 200;
constexpr qint64 kScrollMs = 250;
constexpr qint64 kIndicatorMs = 600;
constexpr int kMaxSectionViews = 64; // per kind, for lists with very many sections

} // namespace

CollectionViewBase::CollectionViewBase(QWidget *parent) : View(parent), m_indicator(new View(this)) {
    m_indicator->setObjectName(QStringLiteral("scrollIndicatorView"));
    m_indicator->setBackgroundColor(QColor(0, 0, 0, 90));
    m_indicator->setCornerRadius(1.5);
    // Presses on the thumb go to whatever lies beneath it, so a drag or tap can start there too.
    m_indicator->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_indicator->hide();
}

CollectionViewBase::~CollectionViewBase() {
    // No animation step may reach applyOffset() once the teardown has begun.
    m_scroll.stop();
    // As child widgets the controls are deleted later than this body runs; a state change on their
    // way out must not call back into a view that is half gone.
    if (m_header)
        m_header->disconnect(this);
    if (m_footer)
        m_footer->disconnect(this);
    // Cells go first, while the maps that their destruction touches still exist.
    QList<CollectionViewCell *> cells = m_live.values();
    for (const auto &pooled : std::as_const(m_pool))
        cells += pooled;
    cells += m_detached;
    m_live.clear();
    m_pool.clear();
    m_detached.clear();
    for (CollectionViewCell *cell : cells) {
        // Without this, each delete would call cellDestroyed() and search the stores just emptied.
        cell->disconnect(this);
        delete cell;
    }
}

// ---- scrolling ----

qreal CollectionViewBase::minOffset() const {
    // Offsets before the content are negative. With insetBefore() 20 and a refreshing header 60
    // high the result is -80, so the header can rest in view above the content; when refreshing
    // ends the limit goes back to -20.
    const qreal headerInset = isVertical() && m_header && m_header->isRefreshing() ? m_header->preferredHeight() : 0;
    return -(insetBefore() + headerInset);
}

qreal CollectionViewBase::footerSpace() const {
    return isVertical() && m_footer && !m_footer->isHidden() ? m_footer->preferredHeight() : 0;
}

qreal CollectionViewBase::maxOffset() {
    // Short content would give an end before the start: 300 of content in a viewport of 800 is
    // -500 without insets. Raising it to minOffset() keeps the lower bound no greater than the
    // upper one, which the std::clamp() calls here require.
    return std::max(minOffset(), contentLength() + footerSpace() + insetAfter() - viewportLength());
}

QSizeF CollectionViewBase::contentSize() {
    return isVertical() ? QSizeF(width(), contentLength()) : QSizeF(contentLength(), height());
}

void CollectionViewBase::setScrollAxis(ScrollAxis axis) {
    if (axis == m_axis)
        return;
    m_scroll.stop();
    m_axis = axis;
    // The old offset was measured along the other axis and means nothing on the new one. Nothing
    // is laid out here; the change shows with the next layout.
    m_offset = 0;
    m_indicator->hide();
}

void CollectionViewBase::setContentInset(const QMarginsF &inset) {
    m_inset = inset;
    relayout();
}

void CollectionViewBase::setContentOffset(const QPointF &offset, bool animated) {
    m_scroll.stop();
    const qreal hi = maxOffset(); // first: loading the content settles the axis
    const qreal target = std::clamp(isVertical() ? offset.y() : offset.x(), minOffset(), hi);
    if (!animated || target == m_offset) {
        // An animated request for the current offset also ends here, where applyOffset() returns
        // without a layout or a signal.
        applyOffset(target, false);
        return;
    }
    const qreal from = m_offset;
    // The animation is a member: its steps end with this view.
    m_scroll.start(kScrollMs, [this, from, target](qreal t) { applyOffset(from + (target - from) * t, false); });
}

// pinnedTop is the length at the start of the view that the target must stay clear of. The result
// may lie outside the scroll range, since setContentOffset() clamps it.
void CollectionViewBase::scrollToContentRect(const QRectF &r, ScrollPosition position, qreal pinnedTop, bool animated) {
    const qreal start = isVertical() ? r.top() : r.left();
    const qreal end = isVertical() ? r.bottom() : r.right();
    const qreal length = viewportLength();
    // None means the smallest move that shows the target, or no move at all. At offset 100 in a
    // viewport of 400, a rect from 480 to 540 ends past 500, so it becomes Bottom and scrolls to
    // 140. The start is tested first, so a rect that overflows both ends is aligned by its start.
    if (position == ScrollPosition::None) {
        if (start < m_offset + insetBefore() + pinnedTop)
            position = ScrollPosition::Top;
        else if (end > m_offset + length)
            position = ScrollPosition::Bottom;
        else
            return;
    }
    qreal to = m_offset;
    switch (position) {
    case ScrollPosition::Top:
        to = start - pinnedTop - insetBefore();
        break;
    case ScrollPosition::Middle:
        // Centres in the part of the view after the inset. With a length of 400, an inset of 40
        // and a rect from 500 to 560, the offset is 530 - 220 = 310, which puts the rect's middle
        // at 220, halfway between 40 and 400.
        to = (start + end) / 2 - (length + insetBefore()) / 2;
        break;
    case ScrollPosition::Bottom:
        to = end - length;
        break;
    case ScrollPosition::None:
        break;
    }
    setContentOffset(isVertical() ? QPointF(0, to) : QPointF(to, 0), animated);
}

void CollectionViewBase::applyOffset(qreal offset, bool byUser) {
    // A user's move goes on even when the offset stays the same, so the indicator still appears
    // when someone pushes against an end.
    if (offset == m_offset && !byUser)
        return;
    const bool moved = offset != m_offset;
    // Stored before the layout, because visibleContentRect() and toViewRect() work from m_offset.
    m_offset = offset;
    layoutContent();
    placeControls();
    if (byUser)
        showIndicator();
    // Listeners are told last, so they find cells and controls already at the new offset, and they
    // hear nothing when only the indicator was shown.
    if (moved) {
        emit contentOffsetChanged(contentOffset());
        didScroll();
    }
}

void CollectionViewBase::relayout() {
    // Clamping is put off during a drag, where it would cancel the pull past an end, and during an
    // animation, which may be on its way back from there. Otherwise content that became shorter
    // pulls the offset back, and applyOffset() then does the layout in place of the calls below.
    if (m_gesture != Gesture::Dragging && !m_scroll.isRunning()) {
        const qreal clamped = std::clamp(m_offset, minOffset(), maxOffset());
        if (clamped != m_offset) {
            applyOffset(clamped, false);
            return;
        }
    }
    layoutContent();
    placeControls();
}

void CollectionViewBase::reloadModel() {
    if (m_inLayout) {
        m_reloadPending = true; // a data source call asked for it; after this layout
        return;
    }
    loadModel();
    // The new content may be shorter than the old, so the offset has to be checked again as well
    // as the cells.
    relayout();
}

// False tells the caller to drop its insert or delete: the data source is being read by a layout
// right now, and the reload noted here will pick up the new state as a whole.
bool CollectionViewBase::readyForChange() {
    ensureLoaded();
    if (m_inLayout) {
        m_reloadPending = true;
        return false;
    }
    return true;
}

void CollectionViewBase::finishLayout(const QList<IndexPath> &appeared) {
    // Cleared before the delegate is called. Each path is then looked up afresh, since an earlier
    // willDisplay() may have changed the data and taken a later cell away.
    m_inLayout = false;
    // The layout is over: data changes the delegate makes here apply at once.
    for (const IndexPath &path : appeared)
        if (CollectionViewCell *cell = liveCell(path))
            willDisplay(cell, path);
    if (m_reloadPending) {
        // Reset before the call, because the reload can lay out again and come back to this
        // method.
        m_reloadPending = false;
        reloadData();
    }
}

QRectF CollectionViewBase::visibleContentRect() const {
    if (!isVertical())
        return QRectF(m_offset - kPreloadMargin, 0, width() + 2 * kPreloadMargin, height());
    // Widened at both ends along the scroll axis only. At offset 100 with a height of 400 it
    // covers 68 to 532.
    return QRectF(0, m_offset - kPreloadMargin, width(), height() + 2 * kPreloadMargin);
}

QRect CollectionViewBase::toViewRect(const QRectF &r) const {
    // Rounding both edges (not the length) keeps neighbouring rows without gaps.
    const qreal dx = isVertical() ? 0 : m_offset;
    const qreal dy = isVertical() ? m_offset : 0;
    // Rows of 10.4 at offset 0 get the edges 0, 10 and 21, so heights of 10 and 11 that meet. With
    // the length rounded to 10 instead, the second row would stop at 20 and leave a gap before the
    // third, which starts at 21.
    const int top = int(std::lround(r.top() - dy));
    const int bottom = int(std::lround(r.bottom() - dy));
    const int left = int(std::lround(r.left() - dx));
    const int right = int(std::lround(r.right() - dx));
    return QRect(left, top, right - left, bottom - top);
}

void CollectionViewBase::setShowsVerticalScrollIndicator(bool shows) {
    m_showsVerticalIndicator = shows;
    if (!shows && isVertical())
        m_indicator->hide();
}

void CollectionViewBase::setShowsHorizontalScrollIndicator(bool shows) {
    m_showsHorizontalIndicator = shows;
    if (!shows && !isVertical())
        m_indicator->hide();
}

void CollectionViewBase::showIndicator() {
    if (!(isVertical() ? m_showsVerticalIndicator : m_showsHorizontalIndicator))
        return;
    const qreal length = viewportLength();
    const qreal extent = contentLength() + footerSpace() + insetBefore() + insetAfter();
    // Content that fits has nothing to indicate; leaving here also means extent is larger than
    // length in the division below.
    if (extent <= length) {
        m_indicator->hide();
        return;
    }
    // The thumb takes the same share of the track as the viewport does of the content: 400 of 1600
    // gives 100. Very long content stops at 24 so the thumb stays visible.
    const qreal thumb = std::max<qreal>(24, length * length / extent);
    const qreal range = maxOffset() - minOffset();
    // Clamped because the offset can lie past either end during a pull, which would push the thumb
    // off its track. At fraction 1 the thumb ends flush with the track.
    const qreal fraction = range > 0 ? std::clamp((m_offset - minOffset()) / range, 0.0, 1.0) : 0;
    const int at = int(fraction * (length - thumb));
    if (isVertical())
        m_indicator->setGeometry(width() - 5, at, 3, int(thumb));
    else
        m_indicator->setGeometry(at, height() - 5, int(thumb), 3);
    m_indicator->show();
    m_indicator->raise();
    m_indicatorTimer.after(kIndicatorMs, [this] { m_indicator->hide(); });
}

void CollectionViewBase::settle() {
    // Brings the content back after a pull past an end and does nothing inside the range. When the
    // header is refreshing, minOffset() already includes its height, so the content comes to rest
    // below it.
    const qreal target = std::clamp(m_offset, minOffset(), maxOffset());
    if (target == m_offset)
        return;
    const qreal from = m_offset;
    m_scroll.start(kSettleMs, [this, from, target](qreal t) { applyOffset(from + (target - from) * t, false); });
}

// ---- pull controls ----

void CollectionViewBase::setRefreshHeader(RefreshHeader *header) {
    if (m_header == header)
        return;
    if (m_header) {
        // The old control lives on until its deferred deletion, and a late state change from it
        // would be handled as if it came from the new one.
        m_header->disconnect(this);
        m_header->hide();
        m_header->deleteLater(); // it may be running its own action right now
    }
    m_header = header;
    if (header) {
        header->setParent(this);
        header->show();
        connect(header, &RefreshControl::stateChanged, this, [this] { controlStateChanged(m_header); });
    }
    relayout();
}

void CollectionViewBase::setRefreshFooter(RefreshFooter *footer) {
    if (m_footer == footer)
        return;
    if (m_footer) {
        m_footer->disconnect(this);
        m_footer->hide();
        m_footer->deleteLater();
    }
    m_footer = footer;
    if (footer) {
        footer->setParent(this);
        footer->show();
        connect(footer, &RefreshControl::stateChanged, this, [this] { controlStateChanged(m_footer); });
        // A footer that is shown or hidden changes footerSpace() and so the end of the scroll
        // range.
        connect(footer, &RefreshControl::visibilityChanged, this, [this] { relayout(); });
    }
    relayout();
}

void CollectionViewBase::controlStateChanged(RefreshControl *control) {
    if (control && control == m_header && m_header->isRefreshing() && m_gesture != Gesture::Dragging) {
        // Keep the refreshing header in view, as the phone does.
        m_scroll.stop();
        // minOffset() includes the header's height now that it is refreshing, so this offset
        // reveals it completely. During a drag the finger keeps control, and settle() does this on
        // release.
        applyOffset(minOffset(), false);
        return;
    }
    // When a refresh ends, minOffset() rises again and the clamp in relayout() closes the space
    // the header took.
    relayout();
}

void CollectionViewBase::placeControls() {
    if (!isVertical()) {
        // Pulling down or up has no meaning on a sideways strip.
        if (m_header)
            m_header->hide();
        // Shrunk to nothing but not hidden, so the footer's own hidden state, which footerSpace()
        // and loadMoreIfAtEnd() read, stays as it was.
        if (m_footer)
            m_footer->setGeometry(0, 0, 0, 0);
        if (m_indicator->isVisible())
            showIndicator();
        return;
    }
    if (m_header) {
        const int h = m_header->preferredHeight();
        // The header sits directly above the content's top inset and moves with the content. With
        // an inset of 20, a height of 60 and an offset of -80 it lands at 0, filling the top of
        // the view.
        m_header->setGeometry(0, int(std::lround(-m_inset.top() - h - m_offset)), width(), h);
    }
    if (m_footer && !m_footer->isHidden())
        m_footer->setGeometry(toViewRect(QRectF(0, contentLength(), width(), m_footer->preferredHeight())));
    // Only an indicator already on show is updated, to follow a changed offset, size or content
    // length; a layout alone does not bring it up.
    if (m_indicator->isVisible())
        showIndicator();
}

void CollectionViewBase::loadMoreIfAtEnd() {
    // A footer in another state than Idle is left alone, so more scrolling at the end does not
    // start a second load on top of a running one.
    if (!isVertical() || !m_footer || m_footer->isHidden() || m_footer->state() != RefreshControl::State::Idle)
        return;
    // The footer has come fully into view (at once when the content is short).
    if (m_offset + height() >= contentLength() + footerSpace() - 1)
        m_footer->beginLoadingMore();
}

// ---- reuse ----

void CollectionViewBase::registerFactory(const QString &identifier, CellFactory factory) {
    m_factories.insert(identifier, std::move(factory));
}

void CollectionViewBase::adopt(CollectionViewCell *cell) {
    // setParent() hides a widget, so a cell that already belongs here must not go through it
    // again.
    if (cell->parentWidget() != this)
        cell->setParent(this);
    // Cells are adopted each time they come back into use; the unique connection keeps repeated
    // calls from stacking up.
    connect(cell, &QObject::destroyed, this, &CollectionViewBase::cellDestroyed, Qt::UniqueConnection);
}

void CollectionViewBase::cellDestroyed(QObject *object) {
    // Only the address is compared: the cell part of the object is gone by now.
    forget(static_cast<const void *>(object));
}

// A cell can be deleted by its owner at any moment. Its pointer has to leave the live map, the
// pools and the detached list, or dequeue() or a layout would later use a dead widget.
void CollectionViewBase::forget(const void *cell) {
    const auto same = [cell](CollectionViewCell *c) { return static_cast<const void *>(c) == cell; };
    for (auto it = m_live.begin(); it != m_live.end();) {
        if (same(it.value()))
            it = m_live.erase(it);
        else
            ++it;
    }
    for (auto &list : m_pool)
        list.removeIf(same);
    m_detached.removeIf(same);
}

// A pooled cell handed out here is in none of the stores until obtainCell() enters it under a
// path; keepSpareCell() takes back one that ended up unused. Null means that nothing is pooled and
// no factory made a cell.
CollectionViewCell *CollectionViewBase::dequeue(const QString &identifier) {
    auto pooled = m_pool.find(identifier);
    if (pooled != m_pool.end() && !pooled->isEmpty()) {
        CollectionViewCell *cell = pooled->takeLast();
        cell->prepareForReuse();
        return cell;
    }
    const CellFactory factory = m_factories.value(identifier);
    if (!factory)
        return nullptr;
    CollectionViewCell *cell = factory();
    if (!cell)
        return nullptr;
    // pool() files cells by this identifier. Without one, the cell would go to m_detached and
    // dequeue() would never find it again.
    if (cell->reuseIdentifier().isEmpty())
        cell->setReuseIdentifier(identifier);
    cell->hide();
    adopt(cell);
    return cell;
}

// A live cell is returned as it is, without asking the data source. created becomes true only when
// the path has just gained a cell, so it stays false for a live cell and for null.
CollectionViewCell *CollectionViewBase::obtainCell(const IndexPath &path, bool *created) {
    if (created)
        *created = false;
    if (CollectionViewCell *live = m_live.value(path))
        return live;
    CollectionViewCell *cell = cellFromDataSource(path);
    if (!cell)
        return nullptr;
    // The same widget handed out for two rows moves to the newer one.
    for (auto it = m_live.begin(); it != m_live.end(); ++it) {
        if (it.value() == cell) {
            qCWarning(lcUi) << "one cell given for two rows" << it.key().section << it.key().row;
            // Only the entry is erased. recycle() would hide and pool the very widget that is
            // about to be shown for the new path.
            m_live.erase(it);
            break;
        }
    }
    // The data source may return a cell it kept itself while that cell was parked here. Left in a
    // pool, it would be handed out a second time while on screen.
    for (auto &list : m_pool)
        list.removeAll(cell);
    m_detached.removeAll(cell);
    adopt(cell);
    m_live.insert(path, cell);
    // A reused widget still carries the state of its former path, so selection is set from
    // m_selected and the highlight is cleared.
    cell->setSelected(m_selected.contains(path));
    cell->setHighlighted(false);
    cell->show();
    if (created)
        *created = true;
    return cell;
}

void CollectionViewBase::recycle(const IndexPath &path) {
    // Taken out of m_live before didEndDisplaying(), so a lookup by path during that call no
    // longer finds the cell.
    CollectionViewCell *cell = m_live.take(path);
    if (!cell)
        return;
    didEndDisplaying(cell, path);
    pool(cell);
}

void CollectionViewBase::pool(CollectionViewCell *cell) {
    cell->hide();
    cell->setHighlighted(false);
    if (!cell->reuseIdentifier().isEmpty()) {
        m_pool[cell->reuseIdentifier()].append(cell);
        return;
    }
    m_detached.append(cell);
    // Appending the 65th cell drops the one that was parked first. Pools with an identifier have
    // no such limit.
    if (m_detached.size() > kMaxDetachedCells)
        m_detached.takeFirst()->deleteLater();
}

// Parks a cell that was made or dequeued but not put to use. One that is live or already parked is
// skipped: a second entry in a pool would let dequeue() give the same widget to two rows.
void CollectionViewBase::keepSpareCell(CollectionViewCell *cell) {
    if (!cell || std::find(m_live.cbegin(), m_live.cend(), cell) != m_live.cend() || m_detached.contains(cell))
        return;
    for (const auto &pooled : std::as_const(m_pool))
        if (pooled.contains(cell))
            return;
    adopt(cell);
    pool(cell);
}

void CollectionViewBase::recycleExcept(const QSet<IndexPath> &keep) {
    // Collected first, because recycle() removes entries from m_live and would upset the loop over
    // it.
    QList<IndexPath> leaving;
    for (auto it = m_live.cbegin(); it != m_live.cend(); ++it)
        if (!keep.contains(it.key()))
            leaving.append(it.key());
    for (const IndexPath &path : std::as_const(leaving))
        recycle(path);
}

std::optional<IndexPath> CollectionViewBase::livePathOf(const QWidget *widget) const {
    // Climbs from any nested child to the direct child of this view and looks that one up. The
    // indicator, a pull control or a section view is a direct child too, but no live cell, so it
    // gives no path.
    for (const QWidget *w = widget; w && w != this; w = w->parentWidget()) {
        if (w->parentWidget() != this)
            continue;
        for (auto it = m_live.cbegin(); it != m_live.cend(); ++it)
            if (it.value() == w)
                return it.key();
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<IndexPath> CollectionViewBase::pathAtViewPoint(const QPoint &pos) const {
    for (auto it = m_live.cbegin(); it != m_live.cend(); ++it)
        if (!it.value()->isHidden() && it.value()->geometry().contains(pos))
            return it.key();
    return std::nullopt;
}

QList<CollectionViewCell *> CollectionViewBase::cellsOnScreen() const {
    QList<IndexPath> paths;
    // Live cells include those in the preload margin, which this test leaves out. The map has no
    // order, hence the sort by path.
    for (auto it = m_live.cbegin(); it != m_live.cend(); ++it)
        if (it.value()->geometry().intersects(rect()))
            paths.append(it.key());
    std::sort(paths.begin(), paths.end());
    QList<CollectionViewCell *> cells;
    for (const IndexPath &p : std::as_const(paths))
        cells.append(m_live.value(p));
    return cells;
}

QList<IndexPath> CollectionViewBase::pathsOnScreen() const {
    QList<IndexPath> paths;
    for (CollectionViewCell *cell : cellsOnScreen())
        if (const auto path = livePathOf(cell))
            paths.append(*path);
    return paths;
}

CollectionViewCell *CollectionViewBase::cellOnScreen(const IndexPath &path) const {
    CollectionViewCell *cell = liveCell(path);
    return cell && cell->geometry().intersects(rect()) ? cell : nullptr;
}

QList<IndexPath> CollectionViewBase::livePathsInSection(int section) const {
    QList<IndexPath> paths;
    for (auto it = m_live.cbegin(); it != m_live.cend(); ++it)
        if (it.key().section == section)
            paths.append(it.key());
    return paths;
}

// ---- selection ----

QList<IndexPath> CollectionViewBase::selectedPaths() const {
    QList<IndexPath> paths(m_selected.cbegin(), m_selected.cend());
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Works for rows without a cell as well: the path is remembered and obtainCell() applies it once
// the row appears. The delegate hooks are not called from here; handleTap() does that for taps.
void CollectionViewBase::setPathSelected(const IndexPath &path, bool selected) {
    if (selected)
        m_selected.insert(path);
    else
        m_selected.remove(path);
    if (CollectionViewCell *cell = m_live.value(path))
        cell->setSelected(selected);
}

void CollectionViewBase::selectPath(const IndexPath &path) {
    if (!multipleSelectionActive())
        clearSelection();
    setPathSelected(path, true);
}

void CollectionViewBase::clearSelection() {
    // selectedPaths() returns a copy, so removing from m_selected inside the loop is fine.
    for (const IndexPath &path : selectedPaths())
        setPathSelected(path, false);
}

void CollectionViewBase::handleTap(const QPoint &pos) {
    if (interceptTap(pos))
        return;
    const std::optional<IndexPath> path = pathAtViewPoint(pos);
    if (!path || !selectionActive())
        return;
    if (multipleSelectionActive()) {
        // With multiple selection a tap toggles its own row and leaves the others as they are.
        const bool select = !m_selected.contains(*path);
        setPathSelected(*path, select);
        if (select)
            didSelect(*path);
        else
            didDeselect(*path);
        return;
    }
    // Single selection: the earlier row is let go first, as the phone reports it.
    for (const IndexPath &previous : selectedPaths()) {
        // A tap on the row already selected does not deselect it; didSelect() is simply reported
        // again below.
        if (previous == *path)
            continue;
        setPathSelected(previous, false);
        didDeselect(previous);
    }
    setPathSelected(*path, true);
    didSelect(*path);
}

void CollectionViewBase::setHighlightAt(const QPoint &pos, bool on) {
    // At most one cell is highlighted. The previous one is released whatever the position, so
    // switching off works even when the pointer has left the cell.
    if (m_highlighted) {
        m_highlighted->setHighlighted(false);
        m_highlighted = nullptr;
    }
    if (!on || !selectionActive() || multipleSelectionActive())
        return;
    if (const std::optional<IndexPath> path = pathAtViewPoint(pos)) {
        m_highlighted = m_live.value(*path);
        m_highlighted->setHighlighted(true);
    }
}

// ---- section views ----

QWidget *CollectionViewBase::sectionViewFor(SectionViewKind kind, int section, const std::function<QWidget *()> &make) {
    SectionViewEntry &entry = m_sectionViews[int(kind)][section];
    // A fresh entry may hold null, when make() gave no view for the section; that answer is kept
    // too, until the entry is marked stale.
    if (entry.fresh)
        return entry.view;
    QWidget *view = make();
    // make() may return the view already in use, which is then kept and not deleted.
    if (entry.view && entry.view != view) {
        // Gone from sight at once: until it is deleted it would draw under the new one.
        entry.view->hide();
        entry.view->deleteLater();
    }
    entry.view = view;
    entry.fresh = true;
    if (view) {
        view->setParent(this);
        view->hide();
    }
    return view;
}

QWidget *CollectionViewBase::shownSectionView(SectionViewKind kind, int section) const {
    const auto &views = m_sectionViews[int(kind)];
    const auto it = views.find(section);
    return it != views.end() && it->view && it->view->isVisible() ? it->view.data() : nullptr;
}

// Stale views stay where they are; each is made again the next time sectionViewFor() asks for it.
void CollectionViewBase::markSectionViewsStale() {
    for (auto &views : m_sectionViews)
        for (auto &entry : views)
            entry.fresh = false;
}

void CollectionViewBase::markSectionViewStale(int section) {
    // Checked first because the index operator would add an empty entry for a section that has
    // none.
    for (auto &views : m_sectionViews)
        if (views.contains(section))
            views[section].fresh = false;
}

void CollectionViewBase::dropSectionViewsFrom(int sectionCount) {
    for (auto &views : m_sectionViews) {
        for (auto it = views.begin(); it != views.end();) {
            // Sections count from 0, so with a count of 3 the entries 0 to 2 stay and those from 3
            // on are removed.
            if (it.key() < sectionCount) {
                ++it;
                continue;
            }
            if (it->view) {
                it->view->hide();
                it->view->deleteLater();
            }
            it = views.erase(it);
        }
    }
}

void CollectionViewBase::hideSectionViewsExcept(const QSet<QWidget *> &shown) {
    for (auto &views : m_sectionViews) {
        for (auto it = views.begin(); it != views.end();) {
            QWidget *view = it->view;
            if (!view || shown.contains(view)) {
                ++it;
                continue;
            }
            view->hide();
            // Hidden views are kept for scrolling back until a kind has more than the limit. With
            // 66 entries the first two that are not shown are deleted and the rest only hidden.
            // sectionViewFor() makes a deleted one again on demand.
            if (views.size() > kMaxSectionViews) {
                view->deleteLater();
                it = views.erase(it);
            } else {
                ++it;
            }
        }
    }
}

// ---- index paths after inserts and deletes ----

QList<IndexPath> CollectionViewBase::sortedUnique(QList<IndexPath> paths) {
    // shiftedPath() needs ascending inserts, and changeMatches() would count a path listed twice
    // as two rows.
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

bool CollectionViewBase::changeMatches(const QList<IndexPath> &deleted, const QList<IndexPath> &inserted, int sections,
                                       int sourceSections, const std::function<int(int)> &countNow,
                                       const std::function<int(int)> &countInSource) {
    // Checks that the lists fully explain the step from the known counts to the source's. With 5
    // rows, two deleted and one inserted, the source must report 4; if it doesn't, renumbering by
    // these lists would put cells and selection on the wrong rows.
    if (sections != sourceSections)
        return false;
    QHash<int, int> delta;
    for (const IndexPath &p : deleted) {
        // Deleted rows are numbered as before the change, so they are checked against the known
        // count.
        if (p.section < 0 || p.section >= sections || p.row < 0 || p.row >= countNow(p.section))
            return false;
        --delta[p.section];
    }
    for (const IndexPath &p : inserted) {
        if (p.section < 0 || p.section >= sections)
            return false;
        ++delta[p.section];
    }
    for (auto it = delta.cbegin(); it != delta.cend(); ++it)
        if (countInSource(it.key()) != countNow(it.key()) + it.value())
            return false;
    // Inserted rows are numbered as after the change, so the source's count is their limit.
    for (const IndexPath &p : inserted)
        if (p.row < 0 || p.row >= countInSource(p.section))
            return false;
    return true;
}

std::optional<IndexPath> CollectionViewBase::shiftedPath(const IndexPath &path, const QList<IndexPath> &deleted,
                                                         const QList<IndexPath> &inserted) {
    // Deletes are compared with the original row, inserts with the row as shifted so far. Row 5
    // with 2 and 4 deleted becomes 3; inserts at 1 and 4 then move it to 4 and to 5. Taken in
    // descending order, the insert at 4 would be passed over and the result would be 4. A deleted
    // row has no new path.
    int row = path.row;
    for (const IndexPath &d : deleted) {
        if (d.section != path.section)
            continue;
        if (d.row == path.row)
            return std::nullopt;
        if (d.row < path.row)
            --row;
    }
    for (const IndexPath &i : inserted) // ascending
        if (i.section == path.section && i.row <= row)
            ++row;
    return IndexPath(path.section, row);
}

void CollectionViewBase::shiftPaths(const QList<IndexPath> &deleted, const QList<IndexPath> &inserted) {
    QHash<IndexPath, CollectionViewCell *> moved;
    QList<IndexPath> gone;
    for (auto it = m_live.cbegin(); it != m_live.cend(); ++it) {
        if (const auto to = shiftedPath(it.key(), deleted, inserted))
            moved.insert(*to, it.value());
        else
            gone.append(it.key());
    }
    // Done while m_live still has its old keys, so didEndDisplaying() gets the path the cell had
    // before the change.
    for (const IndexPath &path : std::as_const(gone))
        recycle(path);
    // Surviving cells keep their widgets and only change keys; the data source is not asked for
    // them again. They move to their new places with the next layout.
    m_live = moved;
    QSet<IndexPath> selected;
    for (const IndexPath &path : std::as_const(m_selected))
        if (const auto to = shiftedPath(path, deleted, inserted))
            selected.insert(*to);
    m_selected = selected;
}

// ---- events ----

void CollectionViewBase::resizeEvent(QResizeEvent *event) {
    View::resizeEvent(event);
    relayout();
}

void CollectionViewBase::showEvent(QShowEvent *event) {
    View::showEvent(event);
    relayout();
}

void CollectionViewBase::wheelEvent(QWheelEvent *event) {
    // A sideways strip also follows the ordinary wheel, since most mice have no other.
    const auto axisDelta = [this](QPointF d) { return isVertical() || d.x() == 0 ? d.y() : d.x(); };
    // Exact pixel deltas win over notches. A notch is 120 units, so an angle of -240 gives 120
    // points towards the end; the sign is turned because a negative delta means scrolling forward.
    const qreal d = !event->pixelDelta().isNull() ? -axisDelta(event->pixelDelta())
                                                  : -axisDelta(event->angleDelta()) / 120.0 * kWheelStep;
    if (!m_scrollEnabled || d == 0 || m_gesture == Gesture::Dragging) {
        // An ignored wheel event goes on to the parent widget, which may scroll instead.
        event->ignore();
        return;
    }
    // The wheel stops hard at the ends; only a drag can pull past them.
    const qreal to = std::clamp(m_offset + d, minOffset(), maxOffset());
    if (!isVertical() && event->angleDelta().x() == 0 && event->pixelDelta().x() == 0 && to == m_offset) {
        event->ignore(); // at its end the strip lets the page around it scroll on
        return;
    }
    m_scroll.stop();
    applyOffset(to, true);
    if (d > 0)
        loadMoreIfAtEnd();
    event->accept();
}

void CollectionViewBase::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        View::mousePressEvent(event);
        return;
    }
    // A press catches content that is still animating and holds it where it is.
    m_scroll.stop();
    // Not yet a tap or a drag: mouseMoveEvent() decides once the pointer has travelled far enough,
    // and a release before that counts as a tap.
    m_gesture = Gesture::Pending;
    m_pressPos = event->position().toPoint();
    m_pressOffset = m_offset;
    setHighlightAt(m_pressPos, true);
    event->accept();
}

void CollectionViewBase::mouseMoveEvent(QMouseEvent *event) {
    if (m_gesture == Gesture::None) {
        View::mouseMoveEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    const auto along = [this](QPoint p) { return isVertical() ? p.y() : p.x(); };
    if (m_gesture == Gesture::Pending) {
        const QPoint d = pos - m_pressPos;
        if (d.manhattanLength() < QApplication::startDragDistance())
            return;
        // Once the pointer has moved this far it is no longer a tap, so the pressed look goes.
        setHighlightAt(pos, false);
        const bool across = isVertical() ? std::abs(d.x()) > std::abs(d.y()) : std::abs(d.y()) > std::abs(d.x());
        // The subclass may claim a sideways drag on a vertical list. If it declines, the gesture
        // scrolls like any other, provided scrolling is enabled.
        if (across && isVertical() && beginHorizontalDrag(m_pressPos)) {
            m_gesture = Gesture::Horizontal;
        } else if (across && !isVertical()) {
            // A sideways strip leaves drags across it alone.
            m_gesture = Gesture::None;
            return;
        } else if (m_scrollEnabled) {
            m_gesture = Gesture::Dragging;
            willBeginDragging();
        } else {
            m_gesture = Gesture::None;
            return;
        }
    }
    if (m_gesture == Gesture::Horizontal) {
        horizontalDragMoved(pos.x() - m_pressPos.x());
        return;
    }
    // Past either end the content follows the finger at half speed.
    const qreal raw = m_pressOffset - (along(pos) - along(m_pressPos));
    const qreal lo = minOffset();
    const qreal hi = maxOffset();
    qreal y = raw;
    // With the start at 0, a raw offset of -40 shows as -20 when bouncing is on and as 0 when it
    // is off.
    if (raw < lo)
        y = m_bounces ? lo - (lo - raw) / 2 : lo;
    else if (raw > hi)
        y = m_bounces ? hi + (raw - hi) / 2 : hi;
    // Compared before applyOffset() overwrites m_offset; only a move towards the end may start
    // loading more.
    const bool towardsEnd = y > m_offset;
    applyOffset(y, true);
    // The distance pulled beyond the top inset: an inset of 20 at offset -50 gives 30. It is
    // negative while the content is scrolled down.
    if (isVertical() && m_header && !m_header->isRefreshing())
        m_header->setPullDistance(-(m_offset + m_inset.top()));
    if (towardsEnd)
        loadMoreIfAtEnd();
}

void CollectionViewBase::mouseReleaseEvent(QMouseEvent *event) {
    if (m_gesture == Gesture::None || event->button() != Qt::LeftButton) {
        View::mouseReleaseEvent(event);
        return;
    }
    const Gesture gesture = m_gesture;
    // Cleared before the handlers run, so a relayout() they cause no longer takes this for a drag
    // and clamps the offset again.
    m_gesture = Gesture::None;
    const QPoint pos = event->position().toPoint();
    setHighlightAt(pos, false);
    event->accept();
    switch (gesture) {
    case Gesture::Pending:
        handleTap(pos);
        break;
    case Gesture::Horizontal:
        horizontalDragEnded(pos.x() - m_pressPos.x());
        break;
    case Gesture::Dragging: {
        // The header's action can delete this view; the guarded pointer then turns null and no
        // member may be touched.
        QPointer<CollectionViewBase> self(this);
        if (m_header)
            m_header->releasePull(); // may refresh, and its action may do anything
        if (!self)
            return;
        // Comes after releasePull(), so that a refresh just started is already counted in
        // minOffset() and the header is not scrolled away.
        settle();
        // Sent when the finger lets go; the settling animation may still be running.
        emit didEndDragging();
        break;
    }
    case Gesture::None:
        break;
    }
}

} // namespace ui
