/*
 * Lays out sections of items along one scroll axis and keeps cells only for the lines in sight.
 * loadModel() reads the counts from the data source into m_counts, and layoutSections() turns
 * them, with the sizes and spacings, into frames in m_sections. layoutContent() then finds the
 * visible items in those frames, recycles the other cells and places cells, headers and footers.
 * Data changes adjust the counts, lay out again from the first section touched and ask for a
 * relayout. The two vectors must stay the same length, since a section number indexes both.
 */
#include "platform/ui/CollectionView.h"

#include "platform/foundation/Logging.h"

#include <algorithm>

namespace ui {

CollectionView::CollectionView(QWidget *parent) : CollectionViewBase(parent) {
    setObjectName(QStringLiteral("collectionView"));
}

CollectionView::~CollectionView() = default;

void CollectionView::setDataSource(CollectionViewDataSource *dataSource) {
    m_dataSource = dataSource;
    dataSourceChanged();
}

void CollectionView::setDelegate(CollectionViewDelegate *delegate) {
    m_delegate = delegate;
    dataSourceChanged();
}

void CollectionView::registerCell(const QString &identifier, std::function<CollectionViewCell *()> factory) {
    registerFactory(identifier, std::move(factory));
}

// The data source gets a cell even for an unknown identifier: a plain one, with a warning in the
// log. The index path has no influence on the choice.
CollectionViewCell *CollectionView::dequeueReusableCell(const QString &identifier, const IndexPath &) {
    if (CollectionViewCell *cell = dequeue(identifier))
        return cell;
    qCWarning(lcUi) << "no cell registered for" << identifier;
    return new CollectionViewCell(identifier);
}

// ---- the model ----

void CollectionView::followScrollDirection() {
    // Read again at each load, so the axis follows a direction changed in the layout since the
    // last one.
    setScrollAxis(m_layout.scrollDirection == CollectionViewFlowLayout::ScrollDirection::Vertical
                      ? ScrollAxis::Vertical
                      : ScrollAxis::Horizontal);
}

void CollectionView::loadModel() {
    m_loaded = true; // first: the data source may ask the grid things meanwhile
    followScrollDirection();
    // Cells and selection belong to the items as they were.
    clearSelection();
    recycleAll();
    markSectionViewsStale();
    const int count = m_dataSource ? qMax(0, m_dataSource->numberOfSections(this)) : 0;
    // Zeros go in before the data source is asked for items, so a question about a section not yet
    // read is answered with 0 and not with an old count.
    m_counts.assign(std::size_t(count), 0);
    for (int s = 0; s < count; ++s)
        m_counts[s] = qMax(0, m_dataSource->numberOfItems(this, s));
    dropSectionViewsFrom(count);
    m_sections.resize(std::size_t(count));
    layoutSections(0);
}

// With a delegate its answers replace the layout's values altogether; the two are not mixed. A
// header or footer counts only along the scroll axis: 320 by 44 gives 44 in a vertical grid and
// 320 in a horizontal one.
CollectionViewFlowLayout::SectionMetrics CollectionView::metricsFor(int section) {
    CollectionViewFlowLayout::SectionMetrics m;
    if (m_delegate) {
        m.inset = m_delegate->insetForSection(this, section);
        m.lineSpacing = m_delegate->minimumLineSpacing(this, section);
        m.interitemSpacing = m_delegate->minimumInteritemSpacing(this, section);
        const QSizeF header = m_delegate->referenceSizeForHeader(this, section);
        const QSizeF footer = m_delegate->referenceSizeForFooter(this, section);
        m.headerHeight = isVertical() ? header.height() : header.width();
        m.footerHeight = isVertical() ? footer.height() : footer.width();
    } else {
        m.inset = m_layout.sectionInset;
        m.lineSpacing = m_layout.minimumLineSpacing;
        m.interitemSpacing = m_layout.minimumInteritemSpacing;
        m.headerHeight = isVertical() ? m_layout.headerReferenceSize.height() : m_layout.headerReferenceSize.width();
        m.footerHeight = isVertical() ? m_layout.footerReferenceSize.height() : m_layout.footerReferenceSize.width();
    }
    // An unset size is (-1, -1): no header.
    m.headerHeight = qMax<qreal>(0, m.headerHeight);
    m.footerHeight = qMax<qreal>(0, m.footerHeight);
    return m;
}

// The delegate is asked about each item of the section, visible or not, so its size method runs
// often and should be cheap.
std::vector<QSizeF> CollectionView::itemSizes(int section, int count) {
    std::vector<QSizeF> sizes(std::size_t(count), m_layout.itemSize);
    if (m_delegate)
        for (int i = 0; i < count; ++i)
            sizes[i] = m_delegate->sizeForItem(this, IndexPath(section, i));
    return sizes;
}

// Sections before `fromSection` keep their frames, and the first one laid out starts where its
// predecessor ends. With bottoms at 100, 250 and 400, starting from section 2 begins at 250. A
// start equal to the section count lays nothing out, which the callers use when no path was valid.
void CollectionView::layoutSections(int fromSection) {
    m_sections.resize(m_counts.size());
    fromSection = qBound(0, fromSection, int(m_sections.size()));
    qreal at = fromSection == 0 ? 0 : m_sections[fromSection - 1].bottom;
    for (int s = fromSection; s < int(m_sections.size()); ++s) {
        m_sections[s] = CollectionViewFlowLayout::layoutSection(m_layout.scrollDirection, at, across(),
                                                                itemSizes(s, m_counts[s]), metricsFor(s));
        at = m_sections[s].bottom;
    }
    m_laidOutAcross = across();
}

// The end of the last section along the scroll axis, so a width in a horizontal grid. Asking may
// load the model first and so call the data source.
qreal CollectionView::contentLength() {
    ensureLoaded();
    return m_sections.empty() ? 0 : m_sections.back().bottom;
}

int CollectionView::numberOfSections() {
    ensureLoaded();
    return int(m_counts.size());
}

int CollectionView::numberOfItems(int section) {
    ensureLoaded();
    return section >= 0 && section < int(m_counts.size()) ? m_counts[section] : 0;
}

// In content coordinates, before scrolling; an empty rectangle for a path that does not exist.
QRectF CollectionView::rectForItem(const IndexPath &path) {
    ensureLoaded();
    return validPath(path) ? m_sections[path.section].items[path.row] : QRectF();
}

// Two binary searches, over the sections and then over the lines of each section reached, so both
// must be in ascending order along the scroll axis. The range leaves out what only touches it: of
// lines at 0-50, 60-110 and 120-170, the range 50 to 120 gives just the middle one. Items come by
// whole lines. It does not load the model, so callers needing fresh frames load first.
QList<IndexPath> CollectionView::itemsIn(qreal start, qreal end) const {
    QList<IndexPath> paths;
    const auto first = std::partition_point(m_sections.begin(), m_sections.end(),
                                            [start](const auto &s) { return s.bottom <= start; });
    for (auto sec = first; sec != m_sections.end() && sec->top < end; ++sec) {
        const int s = int(sec - m_sections.begin());
        const auto line = std::partition_point(sec->lines.begin(), sec->lines.end(),
                                               [start](const auto &l) { return l.top + l.height <= start; });
        for (auto l = line; l != sec->lines.end() && l->top < end; ++l)
            for (int i = l->first; i < l->first + l->count; ++i)
                paths.append(IndexPath(s, i));
    }
    return paths;
}

// ---- data changes ----

void CollectionView::reloadData() {
    reloadModel();
}

void CollectionView::reloadItems(const QList<IndexPath> &paths) {
    if (!readyForChange())
        return;
    int first = int(m_sections.size());
    for (const IndexPath &p : paths) {
        if (!validPath(p))
            continue;
        // The cell is given up so that the next layout asks for a new one. The selection is not
        // touched here.
        recycle(p);
        first = qMin(first, p.section);
    }
    layoutSections(first); // sizes may have changed
    relayout();
}

// The data source must already hold the new items when this is called, while m_counts still has
// the old numbers. With 5 items, two deleted and one inserted, it has to report 4. A mismatch ends
// in a full reload, which also clears the selection, and the answer is false.
bool CollectionView::applyChange(const QList<IndexPath> &deleted, const QList<IndexPath> &inserted) {
    if (!readyForChange())
        return false;
    if (!m_dataSource ||
        !changeMatches(
            deleted, inserted, int(m_counts.size()), m_dataSource->numberOfSections(this),
            [this](int s) { return m_counts[s]; }, [this](int s) { return m_dataSource->numberOfItems(this, s); })) {
        qCWarning(lcUi) << "item change does not match the data source; reloading the grid";
        reloadData();
        return false;
    }
    shiftPaths(deleted, inserted);
    int first = int(m_counts.size());
    for (const IndexPath &p : deleted) {
        // Counted once per path, so a path given twice would change the count twice. insertItems()
        // and deleteItems() remove duplicates beforehand.
        --m_counts[p.section];
        first = qMin(first, p.section);
    }
    for (const IndexPath &p : inserted) {
        ++m_counts[p.section];
        first = qMin(first, p.section);
    }
    layoutSections(first);
    relayout();
    return true;
}

void CollectionView::insertItems(const QList<IndexPath> &paths) {
    applyChange({}, sortedUnique(paths));
}

void CollectionView::deleteItems(const QList<IndexPath> &paths) {
    applyChange(sortedUnique(paths), {});
}

void CollectionView::reloadSections(const QList<int> &sections) {
    if (!readyForChange())
        return;
    // Reloading single sections works only while their number is unchanged; otherwise the stored
    // section numbers could mean other sections.
    if (!m_dataSource || m_dataSource->numberOfSections(this) != int(m_counts.size())) {
        reloadData();
        return;
    }
    int first = int(m_counts.size());
    for (const int s : sections) {
        if (s < 0 || s >= int(m_counts.size()))
            continue;
        for (const IndexPath &p : livePathsInSection(s))
            recycle(p);
        // A row number may stand for another item after the reload, so the section's selection is
        // dropped.
        for (const IndexPath &p : selectedPaths())
            if (p.section == s)
                setPathSelected(p, false);
        markSectionViewStale(s);
        m_counts[s] = qMax(0, m_dataSource->numberOfItems(this, s));
        first = qMin(first, s);
    }
    layoutSections(first);
    relayout();
}

// ---- layout ----

CollectionViewCell *CollectionView::cellFromDataSource(const IndexPath &path) {
    CollectionViewCell *cell = m_dataSource ? m_dataSource->cellForItem(this, path) : nullptr;
    // A missing cell is replaced by a plain one, so the layout has something to place at that
    // position.
    if (!cell) {
        qCWarning(lcUi) << "no cell for item" << path.section << path.row;
        cell = new CollectionViewCell();
    }
    return cell;
}

void CollectionView::layoutContent() {
    // Placing cells and asking the data source can lead back here; a nested call leaves the work
    // to the outer one.
    if (m_inLayout)
        return;
    ensureLoaded();
    // How many items fit in a line depends on the extent across the scroll axis, so a change of it
    // lays out from the first section.
    if (across() != m_laidOutAcross)
        layoutSections(0);
    // From here on the method has no early return and runs through to finishLayout(). It does not
    // clear the flag itself.
    m_inLayout = true;
    const QRectF visible = visibleContentRect();
    const qreal start = isVertical() ? visible.top() : visible.left();
    const qreal end = isVertical() ? visible.bottom() : visible.right();
    const QList<IndexPath> wanted = itemsIn(start, end);
    // Cells out of sight are given back before new ones are obtained, so they can serve the items
    // just scrolled in.
    recycleExcept(QSet<IndexPath>(wanted.cbegin(), wanted.cend()));
    QList<IndexPath> appeared;
    for (const IndexPath &path : wanted) {
        bool created = false;
        if (CollectionViewCell *cell = obtainCell(path, &created)) {
            cell->setGeometry(toViewRect(m_sections[path.section].items[path.row]));
            if (created)
                appeared.append(path);
        }
    }

    QSet<QWidget *> shown;
    const auto first = std::partition_point(m_sections.begin(), m_sections.end(),
                                            [start](const auto &s) { return s.bottom <= start; });
    for (auto sec = first; sec != m_sections.end() && sec->top < end; ++sec) {
        const int s = int(sec - m_sections.begin());
        for (const auto kind : {SectionViewKind::Header, SectionViewKind::Footer}) {
            const bool header = kind == SectionViewKind::Header;
            const QRectF frame = header ? sec->header : sec->footer;
            // A section can be in sight while its header is not: with the header at 0-40 and
            // 500-900 visible it is skipped here and then left out of `shown`.
            if (frame.isEmpty() || !frame.intersects(visible))
                continue;
            QWidget *view = sectionViewFor(kind, s, [&]() -> QWidget * {
                if (!m_dataSource)
                    return nullptr;
                return header ? m_dataSource->viewForHeader(this, s) : m_dataSource->viewForFooter(this, s);
            });
            // Without a view the space reserved for the header or footer stays empty, as its
            // height came from the metrics.
            if (!view)
                continue;
            view->setGeometry(toViewRect(frame));
            view->show();
            shown.insert(view);
        }
    }
    hideSectionViewsExcept(shown);
    finishLayout(appeared);
}

// ---- items ----

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(const QPoint &point) const {
    // The scroll offset turns the point into content coordinates: y 30 at offset 500 is 530. The
    // strip of 0.5 finds the line there, and the frame test then rejects gaps between items.
    const QPointF p = QPointF(point) + contentOffset();
    const qreal along = isVertical() ? p.y() : p.x();
    for (const IndexPath &path : itemsIn(along, along + 0.5))
        if (m_sections[path.section].items[path.row].contains(p))
            return path;
    return std::nullopt;
}

void CollectionView::scrollToItem(const IndexPath &path, ScrollPosition position, bool animated) {
    ensureLoaded();
    if (validPath(path))
        scrollToContentRect(m_sections[path.section].items[path.row], position, 0, animated);
}

void CollectionView::selectItem(const IndexPath &path) {
    ensureLoaded();
    if (validPath(path))
        selectPath(path);
}

// This hook and the ones below pass events on to the delegate; without one they do nothing.
void CollectionView::willDisplay(CollectionViewCell *cell, const IndexPath &path) {
    if (m_delegate)
        m_delegate->willDisplayCell(this, cell, path);
}

void CollectionView::didEndDisplaying(CollectionViewCell *cell, const IndexPath &path) {
    if (m_delegate)
        m_delegate->didEndDisplayingCell(this, cell, path);
}

void CollectionView::didSelect(const IndexPath &path) {
    if (m_delegate)
        m_delegate->didSelectItem(this, path);
}

void CollectionView::didDeselect(const IndexPath &path) {
    if (m_delegate)
        m_delegate->didDeselectItem(this, path);
}

void CollectionView::didScroll() {
    if (m_delegate)
        m_delegate->scrollViewDidScroll(this);
}

} // namespace ui
