/*
 * Lays out rows grouped in sections, holding a height and position for each row but cells just for
 * those in view. loadModel reads counts and heights from the data source and delegate,
 * rebuildOffsets turns heights into positions, and layoutContent finds the visible range, obtains
 * cells, measures estimated rows and places everything. Row and section changes edit the height
 * arrays, rebuild positions from the first touched section and lay out again; a change that
 * disagrees with the data source becomes a full reload. Swipe buttons, editing marks and the
 * section index follow that layout.
 */
#include "platform/ui/TableView.h"

#include "platform/foundation/Logging.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace ui {

namespace {

// Stands in wherever no usable height is known: no estimate set, no cell to measure, or a cell
// whose size hint is not positive.
constexpr qreal kDefaultRowHeight = 44;
constexpr qreal kTitleHeight = 22;
constexpr qreal kGroupedTitleHeight = 28;
constexpr qreal kGroupedGap = 10;
constexpr int kIndexWidth = 20;
constexpr int kIndexRowHeight = 16;
constexpr int kSwipeButtonWidth = 74;
// Bounds how often one layout repeats when measured rows move the content, so heights that keep
// changing cannot loop forever.
constexpr int kLayoutPasses = 4;

// A section's plain title, as the phone draws it for each style.
class SectionTitleView : public View {
public:
    SectionTitleView(const QString &title, TableView::Style style, QWidget *parent)
        : View(parent), m_label(new QLabel(title, this)), m_grouped(style == TableView::Style::Grouped) {
        setObjectName(QStringLiteral("sectionTitleView"));
        QFont font = m_label->font();
        font.setPixelSize(m_grouped ? 13 : 14);
        font.setBold(!m_grouped);
        m_label->setFont(font);
        m_label->setStyleSheet(m_grouped ? QStringLiteral("color: #6d6d72;") : QStringLiteral("color: #333333;"));
        m_label->setAlignment(Qt::AlignLeft | (m_grouped ? Qt::AlignBottom : Qt::AlignVCenter));
        if (!m_grouped)
            setBackgroundColor(QColor(0xf7, 0xf7, 0xf7));
        // The width is provisional, since placeSectionViews stretches the view to the table. The
        // height matches what loadSection reserves for a plain title.
        resize(320, int(m_grouped ? kGroupedTitleHeight : kTitleHeight));
    }

protected:
    void resizeEvent(QResizeEvent *) override {
        // The label keeps 15 points on each side, so a width of 320 leaves 290, and a width below
        // 30 leaves zero rather than a negative value. Grouped text is bottom-aligned and the 6
        // points taken off lift it from the edge.
        m_label->setGeometry(15, 0, qMax(0, width() - 30), height() - (m_grouped ? 6 : 0));
    }

private:
    QLabel *m_label;
    bool m_grouped;
};

// The index at the right edge: a tap or a drag over a title jumps to its section.
class SectionIndexBar : public View {
public:
    SectionIndexBar(QWidget *parent, std::function<void(int)> jump) : View(parent), m_jump(std::move(jump)) {
        setObjectName(QStringLiteral("sectionIndexView"));
    }
    void setTitles(const QStringList &titles, const QColor &color) {
        m_titles = titles;
        m_color = color;
        update();
    }
    QRect titleRect(int index) const {
        const int n = int(m_titles.size());
        if (index < 0 || index >= n)
            return QRect();
        // Rows shrink below 16 points when the titles would not fit, but not below 1. With 26
        // titles in a height of 320, each row is 320 / 26 = 12 high, the block is 312 and starts
        // at 4, so title 2 begins at 28.
        const int rowH = qMax(1, qMin(kIndexRowHeight, height() / qMax(1, n)));
        const int top = (height() - n * rowH) / 2;
        return QRect(0, top + index * rowH, width(), rowH);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        QFont font = p.font();
        font.setPixelSize(11);
        font.setBold(true);
        p.setFont(font);
        p.setPen(m_color);
        for (int i = 0; i < m_titles.size(); ++i)
            p.drawText(titleRect(i), Qt::AlignCenter, m_titles.at(i));
    }
    void mousePressEvent(QMouseEvent *event) override {
        // Forgetting the last title makes a new press jump even when it lands on the title used
        // before.
        m_last = -1;
        follow(event->position().toPoint());
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent *event) override {
        follow(event->position().toPoint());
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }

private:
    void follow(const QPoint &pos) {
        for (int i = 0; i < m_titles.size(); ++i) {
            // The x position is replaced by the middle of the bar, so a finger that drifts
            // sideways during a drag still picks titles. A position above or below the block
            // matches nothing and leaves the table where it is.
            if (titleRect(i).adjusted(0, 0, 0, 1).contains(QPoint(width() / 2, pos.y()))) {
                // A drag sends many moves within one title; jumping just on a change keeps the
                // table from scrolling again for each of them.
                if (i != m_last) {
                    m_last = i;
                    m_jump(i);
                }
                return;
            }
        }
    }

    std::function<void(int)> m_jump;
    QStringList m_titles;
    QColor m_color;
    int m_last = -1;
};

} // namespace

TableView::TableView(Style style, QWidget *parent) : CollectionViewBase(parent), m_style(style) {
    setObjectName(QStringLiteral("tableView"));
    setBackgroundColor(style == Style::Grouped ? QColor(0xef, 0xef, 0xf4) : QColor(Qt::white));
}

TableView::~TableView() {
    // Header and footer are children and are destroyed by the base class, after this part of the
    // object is gone. The filter is taken off first so that their last events do not come back
    // here.
    if (m_tableHeader)
        m_tableHeader->removeEventFilter(this);
    if (m_tableFooter)
        m_tableFooter->removeEventFilter(this);
}

void TableView::setDataSource(TableViewDataSource *dataSource) {
    m_dataSource = dataSource;
    dataSourceChanged();
}

void TableView::setDelegate(TableViewDelegate *delegate) {
    m_delegate = delegate;
    dataSourceChanged();
}

void TableView::setRowHeight(qreal height) {
    m_rowHeight = height;
    // Heights are stored per row, so the model has to be read again. A hidden table leaves that to
    // its next use. With a delegate set, rowHeightInto asks it instead and this value has no
    // effect.
    m_loaded = false;
    if (isVisible())
        relayout();
}

void TableView::registerCell(const QString &identifier, std::function<TableViewCell *()> factory) {
    registerFactory(identifier, [factory = std::move(factory)]() -> CollectionViewCell * { return factory(); });
}

TableViewCell *TableView::dequeueReusableCell(const QString &identifier) {
    // Gives null when the cell obtained for the identifier is not a TableViewCell.
    return qobject_cast<TableViewCell *>(dequeue(identifier));
}

// ---- the model: heights and positions, for every row ----

void TableView::loadModel() {
    m_loaded = true; // first: the data source may ask the table things meanwhile
    // Cells and selection belong to the rows as they were.
    hideSwipeActions();
    clearSelection();
    recycleAll();
    m_selfSizingHeights.clear();
    m_sections.clear();
    markSectionViewsStale();
    // The titles are read before the sections because rowWidth() depends on them: a delegate that
    // answers heightForRow through selfSizingHeight must already measure at the narrower width.
    m_indexTitles = m_dataSource ? m_dataSource->sectionIndexTitles(this) : QStringList();
    const int count = m_dataSource ? qMax(0, m_dataSource->numberOfSections(this)) : 0;
    m_sections.reserve(count);
    for (int s = 0; s < count; ++s)
        m_sections.push_back(loadSection(s));
    dropSectionViewsFrom(count);
    // Records the width these heights belong to, so the next layout does not take them for
    // outdated.
    m_measuredWidth = rowWidth();
    rebuildOffsets(0);
}

void TableView::rowHeightInto(Section &sec, const IndexPath &path) {
    // A negative height asks for automatic sizing, with or without a delegate. Zero is an ordinary
    // fixed height. The path must lie within the arrays of the section, which the callers size
    // beforehand.
    const qreal h = m_delegate ? m_delegate->heightForRow(this, path) : m_rowHeight;
    if (h < 0) {
        // Measured when the row first shows; until then the estimate holds its place.
        sec.kinds[path.row] = HeightKind::Estimated;
        sec.heights[path.row] = m_estimatedRowHeight > 0 ? m_estimatedRowHeight : kDefaultRowHeight;
    } else {
        sec.kinds[path.row] = HeightKind::Fixed;
        sec.heights[path.row] = h;
    }
}

TableView::Section TableView::loadSection(int s) {
    // The section is filled apart from m_sections and leaves its position unset; the caller stores
    // it and then runs rebuildOffsets.
    Section sec;
    const int rows = m_dataSource ? qMax(0, m_dataSource->numberOfRows(this, s)) : 0;
    // The three arrays run in parallel, one entry per row, and must be resized together.
    sec.heights.resize(rows);
    sec.kinds.resize(rows);
    sec.tops.resize(rows);
    for (int r = 0; r < rows; ++r)
        rowHeightInto(sec, IndexPath(s, r));
    for (const bool header : {true, false}) {
        qreal h = m_delegate ? (header ? m_delegate->heightForHeader(this, s) : m_delegate->heightForFooter(this, s))
                             : (header ? m_sectionHeaderHeight : m_sectionFooterHeight);
        if (h < 0) {
            // Automatic: the view's own height, a title's, or the style's gap.
            QWidget *view = sectionView(s, header);
            if (view && dynamic_cast<SectionTitleView *>(view))
                h = m_style == Style::Grouped ? kGroupedTitleHeight : kTitleHeight;
            else if (view)
                h = view->height();
            else
                h = m_style == Style::Grouped ? kGroupedGap : 0;
        }
        (header ? sec.headerHeight : sec.footerHeight) = h;
    }
    return sec;
}

void TableView::rebuildOffsets(int fromSection) {
    // A start equal to the section count is allowed: no section is touched and just the total
    // height is computed again. Callers rely on this when no valid path was given.
    fromSection = qBound(0, fromSection, int(m_sections.size()));
    // Sections before the start keep their positions, so their heights must not have changed.
    qreal y = fromSection == 0 ? m_tableHeaderHeight : m_sections[fromSection - 1].bottom();
    for (std::size_t s = std::size_t(fromSection); s < m_sections.size(); ++s) {
        Section &sec = m_sections[s];
        sec.top = y;
        qreal acc = 0;
        for (std::size_t r = 0; r < sec.heights.size(); ++r) {
            // Row tops are relative to the first row of the section, so a section can move without
            // rewriting them. Heights 44, 60 and 30 give tops 0, 44 and 104 and a rows height of
            // 134.
            sec.tops[r] = acc;
            acc += sec.heights[r];
        }
        sec.rowsHeight = acc;
        // bottom() is read after the top and the rows height are stored, since the next section
        // starts from it.
        y = sec.bottom();
    }
    m_totalHeight = y + m_tableFooterHeight;
}

void TableView::invalidateMeasuredHeights() {
    // A new width changes how cells wrap; the heights so far serve as estimates.
    for (Section &sec : m_sections)
        for (HeightKind &kind : sec.kinds)
            if (kind == HeightKind::Measured)
                kind = HeightKind::Estimated;
    // Fixed heights are left alone here; those that came from measuring are handled by
    // dropSelfSizingHeightsOnNewWidth.
    m_measuredWidth = rowWidth();
}

std::pair<int, int> TableView::sectionRange(qreal top, qreal bottom) const {
    // A binary search, which needs the sections in ascending order as rebuildOffsets leaves them.
    // The result is half open: with bottoms 100, 200 and 300, the range 100 to 250 gives {1, 3},
    // because section 0 just touches the edge and is left out.
    const auto first = std::partition_point(m_sections.begin(), m_sections.end(),
                                            [top](const Section &s) { return s.bottom() <= top; });
    auto last = first;
    while (last != m_sections.end() && last->top < bottom)
        ++last;
    return {int(first - m_sections.begin()), int(last - m_sections.begin())};
}

std::pair<int, int> TableView::rowRange(const Section &sec, qreal top, qreal bottom) const {
    // The same half-open rule as for sections. With rows starting at 22 and three rows of 44, the
    // range 66 to 120 gives {1, 3}: row 0 ends exactly at 66, and row 2 starts at 110.
    const qreal base = sec.rowsTop();
    const int n = int(sec.heights.size());
    int lo = 0;
    int hi = n;
    while (lo < hi) { // first row whose bottom is below `top`
        const int mid = (lo + hi) / 2;
        if (base + sec.tops[mid] + sec.heights[mid] <= top)
            lo = mid + 1;
        else
            hi = mid;
    }
    int end = lo;
    while (end < n && base + sec.tops[end] < bottom)
        ++end;
    return {lo, end};
}

qreal TableView::contentLength() {
    ensureLoaded();
    return m_totalHeight;
}

int TableView::numberOfSections() {
    ensureLoaded();
    return int(m_sections.size());
}

int TableView::numberOfRows(int section) {
    ensureLoaded();
    return validSection(section) ? int(m_sections[section].heights.size()) : 0;
}

QRectF TableView::rectForRow(const IndexPath &path) {
    ensureLoaded();
    if (!validPath(path))
        return QRectF();
    const Section &sec = m_sections[path.section];
    // The rectangle is in content coordinates, not view coordinates, and for a row still estimated
    // it changes once the row is measured.
    return QRectF(0, sec.rowsTop() + sec.tops[path.row], rowWidth(), sec.heights[path.row]);
}

QRectF TableView::rectForSection(int section) {
    ensureLoaded();
    if (!validSection(section))
        return QRectF();
    const Section &sec = m_sections[section];
    return QRectF(0, sec.top, width(), sec.bottom() - sec.top);
}

// ---- data changes ----

void TableView::reloadData() {
    reloadModel();
}

void TableView::reloadRows(const QList<IndexPath> &paths) {
    if (!readyForChange())
        return;
    hideSwipeActions();
    int first = int(m_sections.size());
    for (const IndexPath &path : paths) {
        if (!validPath(path))
            continue;
        // Replacing rows in place needs an unchanged count, since the arrays are not resized here.
        // The check runs per path, and a mismatch gives up the work done so far for a full reload.
        if (m_dataSource && m_dataSource->numberOfRows(this, path.section) != numberOfRows(path.section)) {
            qCWarning(lcUi) << "reloadRows: the row count changed; reloading the table";
            reloadData();
            return;
        }
        recycle(path);
        // The kept height goes before the height is asked again; otherwise a delegate using
        // selfSizingHeight would get the old content's height back.
        m_selfSizingHeights.remove(path);
        rowHeightInto(m_sections[path.section], path);
        first = qMin(first, path.section);
    }
    rebuildOffsets(first);
    relayout();
}

bool TableView::changeMatchesSource(const QList<IndexPath> &deleted, const QList<IndexPath> &inserted) {
    return m_dataSource && changeMatches(
                               deleted, inserted, int(m_sections.size()), m_dataSource->numberOfSections(this),
                               [this](int s) { return numberOfRows(s); },
                               [this](int s) { return m_dataSource->numberOfRows(this, s); });
}

void TableView::insertRows(const QList<IndexPath> &paths) {
    // Sorting and removing duplicates first means a path given twice counts as one row in the
    // check and in the edit.
    applyRowChange({}, sortedUnique(paths), "insertRows");
}

void TableView::deleteRows(const QList<IndexPath> &paths) {
    applyRowChange(sortedUnique(paths), {}, "deleteRows");
}

// Both lists sorted and unique: deleted rows are old positions, inserted rows new ones.
void TableView::applyRowChange(const QList<IndexPath> &deleted, const QList<IndexPath> &inserted, const char *caller) {
    if (!readyForChange())
        return;
    if (deleted.isEmpty() && inserted.isEmpty())
        return;
    hideSwipeActions();
    // The data source must already agree with the change; anything else is reloaded
    // in full rather than shown wrong.
    if (!changeMatchesSource(deleted, inserted)) {
        qCWarning(lcUi) << caller << "does not match the data source; reloading the table";
        reloadData();
        return;
    }
    shiftPaths(deleted, inserted);
    // A kept height belongs to its row's content, wherever the row moves.
    QHash<IndexPath, qreal> kept;
    // A deleted row has no new path, so its height is dropped here.
    for (auto it = m_selfSizingHeights.cbegin(); it != m_selfSizingHeights.cend(); ++it)
        if (const auto to = shiftedPath(it.key(), deleted, inserted))
            kept.insert(*to, it.value());
    m_selfSizingHeights = kept;
    // Deletions use old positions and insertions final ones, so all deletions run first. Rows a,
    // b, c, d with 1 and 3 deleted become a, c; a row x inserted at 1 then gives a, x, c.
    int first = int(m_sections.size());
    for (auto it = deleted.crbegin(); it != deleted.crend(); ++it) { // from the back: positions stay valid
        Section &sec = m_sections[it->section];
        sec.heights.erase(sec.heights.begin() + it->row);
        sec.kinds.erase(sec.kinds.begin() + it->row);
        sec.tops.erase(sec.tops.begin() + it->row);
        first = qMin(first, it->section);
    }
    for (const IndexPath &p : inserted) { // ascending: each lands on its final position
        Section &sec = m_sections[p.section];
        // Placeholder values keep the arrays equally long until rowHeightInto fills in the real
        // height and kind.
        sec.heights.insert(sec.heights.begin() + p.row, 0);
        sec.kinds.insert(sec.kinds.begin() + p.row, HeightKind::Fixed);
        sec.tops.insert(sec.tops.begin() + p.row, 0);
        rowHeightInto(sec, p);
        first = qMin(first, p.section);
    }
    rebuildOffsets(first);
    relayout();
}

void TableView::reloadSections(const QList<int> &sections) {
    if (!readyForChange())
        return;
    // A different number of sections would shift the indexes of the others, so the whole table is
    // loaded again.
    if (!m_dataSource || m_dataSource->numberOfSections(this) != int(m_sections.size())) {
        reloadData();
        return;
    }
    hideSwipeActions();
    int first = int(m_sections.size());
    for (const int s : sections) {
        if (!validSection(s))
            continue;
        for (const IndexPath &p : livePathsInSection(s)) {
            setPathSelected(p, false);
            recycle(p);
        }
        // Stale marks and kept heights are dealt with before loadSection, which asks for section
        // views and row heights and would otherwise be handed the old ones. It also reads the row
        // count again, so a reloaded section may grow or shrink.
        markSectionViewStale(s);
        dropSelfSizingHeights(s);
        m_sections[s] = loadSection(s);
        first = qMin(first, s);
    }
    rebuildOffsets(first);
    relayout();
}

// ---- layout ----

qreal TableView::measure(TableViewCell *cell, qreal width) {
    // The width is set first because wrapping depends on it. The cell then fits any nested table
    // and arranges its subviews, so that the size hint read below reflects that width.
    cell->setGeometry(cell->x(), cell->y(), int(width), cell->height());
    cell->fitNestedTableView();
    cell->layoutSubviews();
    const int h = cell->sizeHint().height();
    return h > 0 ? h : kDefaultRowHeight;
}

qreal TableView::selfSizingHeight(const IndexPath &path) {
    // All kept heights belong to one width; a different one makes the whole set useless.
    if (rowWidth() != m_selfSizingWidth) {
        m_selfSizingHeights.clear();
        m_selfSizingWidth = rowWidth();
    }
    if (const auto kept = m_selfSizingHeights.constFind(path); kept != m_selfSizingHeights.cend())
        return *kept;
    // This cell is fetched to be measured, not shown. It gets the same separator and editing setup
    // as a visible one, then goes to the spare cells. A row without a cell gets the default
    // height, which is not kept, so the next call asks again.
    TableViewCell *cell = m_dataSource ? m_dataSource->cellForRow(this, path) : nullptr;
    if (!cell)
        return kDefaultRowHeight;
    configureCell(cell, path);
    const qreal h = measure(cell, rowWidth());
    keepSpareCell(cell);
    m_selfSizingHeights.insert(path, h);
    return h;
}

void TableView::dropSelfSizingHeights(int section) {
    m_selfSizingHeights.removeIf([section](const auto &entry) { return entry.key().section == section; });
}

void TableView::dropSelfSizingHeightsOnNewWidth() {
    // With no kept heights, no row was sized through selfSizingHeight and there is nothing to ask
    // again.
    if (m_selfSizingHeights.isEmpty() || rowWidth() == m_selfSizingWidth)
        return;
    m_selfSizingHeights.clear();
    // A height the delegate took from selfSizingHeight is stored as fixed, so it cannot be told
    // from a constant one. Every fixed row is therefore asked again; estimated and measured rows
    // are left to layoutContent.
    for (std::size_t s = 0; s < m_sections.size(); ++s) {
        Section &sec = m_sections[s];
        for (int r = 0; r < int(sec.kinds.size()); ++r)
            if (sec.kinds[r] == HeightKind::Fixed)
                rowHeightInto(sec, IndexPath(int(s), r));
    }
    rebuildOffsets(0);
}

CollectionViewCell *TableView::cellFromDataSource(const IndexPath &path) {
    TableViewCell *cell = m_dataSource ? m_dataSource->cellForRow(this, path) : nullptr;
    // An empty cell takes the place of a missing one, so callers get a cell for each row.
    if (!cell) {
        qCWarning(lcUi) << "no cell for row" << path.section << path.row;
        cell = new TableViewCell();
    }
    // Reused cells pass through here again; the unique connection keeps one tap from being
    // reported several times.
    connect(cell, &TableViewCell::deleteMarkTapped, this, &TableView::deleteMarkTapped, Qt::UniqueConnection);
    configureCell(cell, path);
    return cell;
}

void TableView::configureCell(TableViewCell *cell, const IndexPath &path) {
    cell->setSeparator(m_separatorStyle == SeparatorStyle::SingleLine, m_separatorColor, m_separatorInset);
    cell->setEditingControl(editingControlFor(path));
}

TableViewCell::EditingControl TableView::editingControlFor(const IndexPath &path) {
    if (!m_editing)
        return TableViewCell::EditingControl::None;
    // Selection marks win over delete marks: while several rows can be chosen, canEditRow is not
    // asked.
    if (m_multiSelectEditing)
        return TableViewCell::EditingControl::SelectionMark;
    return m_dataSource && m_dataSource->canEditRow(this, path) ? TableViewCell::EditingControl::DeleteMark
                                                                : TableViewCell::EditingControl::None;
}

void TableView::layoutContent() {
    // Callbacks and view changes during a layout may ask for another one. The request is noted and
    // served by the next pass instead of nesting.
    if (m_inLayout) {
        m_layoutAgain = true;
        return;
    }
    ensureLoaded();
    // Heights are brought up to the current width before the visible range is computed from them.
    if (rowWidth() != m_measuredWidth)
        invalidateMeasuredHeights();
    dropSelfSizingHeightsOnNewWidth();
    m_inLayout = true;
    QList<IndexPath> appeared;
    int firstSection = 0;
    int lastSection = 0;
    for (int pass = 0; pass < kLayoutPasses; ++pass) {
        m_layoutAgain = false;
        // Read anew on each pass, because measuring rows can move the scroll offset.
        const QRectF visible = visibleContentRect();
        std::tie(firstSection, lastSection) = sectionRange(visible.top(), visible.bottom());
        // The set tells recycleExcept what to keep, while the list fixes the order from top to
        // bottom in which cells are requested.
        QSet<IndexPath> wanted;
        QList<IndexPath> order;
        for (int s = firstSection; s < lastSection; ++s) {
            const auto [r0, r1] = rowRange(m_sections[s], visible.top(), visible.bottom());
            for (int r = r0; r < r1; ++r) {
                wanted.insert(IndexPath(s, r));
                order.append(IndexPath(s, r));
            }
        }
        // Cells that left the range are returned before new ones are obtained, so they can serve
        // the rows coming in.
        recycleExcept(wanted);

        int changedFrom = -1;
        for (const IndexPath &path : std::as_const(order)) {
            bool created = false;
            auto *cell = static_cast<TableViewCell *>(obtainCell(path, &created));
            // Obtaining a cell runs outside code that may change the model, so the path is checked
            // again and the section is looked up after the call, not before.
            if (!cell || !validPath(path))
                continue;
            if (created)
                appeared.append(path);
            Section &sec = m_sections[path.section];
            if (sec.kinds[path.row] != HeightKind::Estimated)
                continue;
            const qreal before = sec.heights[path.row];
            const qreal measured = measure(cell, rowWidth());
            sec.heights[path.row] = measured;
            sec.kinds[path.row] = HeightKind::Measured;
            if (measured == before)
                continue;
            changedFrom = changedFrom < 0 ? path.section : qMin(changedFrom, path.section);
            // A row that lies wholly above the offset would push the visible rows when its height
            // changes, so the offset moves along. With an estimate of 44, a measured 60 and an
            // offset of 120, the offset becomes 136. Row positions are still the old ones here, as
            // rebuildOffsets runs after the loop.
            if (sec.rowsTop() + sec.tops[path.row] + before <= contentOffset().y())
                shiftOffsetSilently(measured - before);
        }
        if (changedFrom >= 0) {
            rebuildOffsets(changedFrom);
            continue; // the rows moved: look again at what is on screen
        }
        if (!m_layoutAgain)
            break;
    }

    // Cells are placed once the passes are over, so no cell is moved to a position that a later
    // measurement would change.
    for (auto it = liveCells().cbegin(); it != liveCells().cend(); ++it) {
        const IndexPath &path = it.key();
        if (!validPath(path))
            continue;
        const Section &sec = m_sections[path.section];
        auto *cell = static_cast<TableViewCell *>(it.value());
        cell->setGeometry(toViewRect(QRectF(0, sec.rowsTop() + sec.tops[path.row], rowWidth(), sec.heights[path.row])));
        cell->fitNestedTableView();
    }
    // The order matters. Headers are raised over the cells, and the index bar is raised over both
    // at the end. The loop above put an open swiped row back at the left edge, so
    // placeSwipeActions has to move it out again.
    placeSectionViews(firstSection, lastSection);
    placeTableViews();
    placeSwipeActions();
    placeIndexBar();
    finishLayout(appeared);
}

QWidget *TableView::sectionView(int section, bool header) {
    // The delegate's own view comes first, then a title from the data source. With neither the
    // result is null, which loadSection turns into the gap of the style.
    return sectionViewFor(header ? SectionViewKind::Header : SectionViewKind::Footer, section, [&]() -> QWidget * {
        QWidget *view = nullptr;
        if (m_delegate)
            view = header ? m_delegate->viewForHeader(this, section) : m_delegate->viewForFooter(this, section);
        if (!view && m_dataSource) {
            const QString title =
                header ? m_dataSource->titleForHeader(this, section) : m_dataSource->titleForFooter(this, section);
            if (!title.isEmpty())
                view = new SectionTitleView(title, m_style, this);
        }
        return view;
    });
}

void TableView::placeSectionViews(int firstSection, int lastSection) {
    QSet<QWidget *> shown;
    // The pinning line lies below the top inset, not at the edge of the view.
    const qreal top = contentOffset().y() + contentInset().top();
    for (int s = firstSection; s < lastSection; ++s) {
        const Section &sec = m_sections[s];
        if (sec.headerHeight > 0) {
            if (QWidget *view = sectionView(s, true)) {
                qreal y = sec.top;
                if (m_style == Style::Plain) // plain headers stay at the top while their section shows
                    y = qMin(qMax(y, top), sec.bottom() - sec.footerHeight - sec.headerHeight);
                // With a section from 100 to 400, a 22-point header and no footer, a pinning line
                // at 200 puts the header at 200. A line at 390 leaves it at 378, so the next
                // section appears to push it out.
                view->setGeometry(toViewRect(QRectF(0, y, width(), sec.headerHeight)));
                view->show();
                view->raise();
                shown.insert(view);
            }
        }
        if (sec.footerHeight > 0) {
            if (QWidget *view = sectionView(s, false)) {
                view->setGeometry(toViewRect(QRectF(0, sec.bottom() - sec.footerHeight, width(), sec.footerHeight)));
                view->show();
                shown.insert(view);
            }
        }
    }
    // Views of sections that left the screen are hidden, as nothing else moves them once they are
    // out of range.
    hideSectionViewsExcept(shown);
}

void TableView::placeTableViews() {
    if (m_tableHeader)
        m_tableHeader->setGeometry(toViewRect(QRectF(0, 0, width(), m_tableHeaderHeight)));
    if (m_tableFooter)
        m_tableFooter->setGeometry(
            toViewRect(QRectF(0, m_totalHeight - m_tableFooterHeight, width(), m_tableFooterHeight)));
}

QWidget *TableView::headerViewForSection(int section) const {
    return shownSectionView(SectionViewKind::Header, section);
}

QWidget *TableView::footerViewForSection(int section) const {
    return shownSectionView(SectionViewKind::Footer, section);
}

void TableView::setTableHeaderView(QWidget *view) {
    replaceTableView(m_tableHeader, m_tableHeaderHeight, view);
}

void TableView::setTableFooterView(QWidget *view) {
    replaceTableView(m_tableFooter, m_tableFooterHeight, view);
}

// The table's own header or footer: the old one goes, the new one's height is followed.
void TableView::replaceTableView(QPointer<QWidget> &slot, qreal &height, QWidget *view) {
    // Setting the same view again must not reach the code below, which would delete it.
    if (slot == view)
        return;
    if (slot) {
        slot->removeEventFilter(this);
        // Gone from sight at once: until it is deleted it would draw under the new one.
        slot->hide();
        slot->deleteLater();
    }
    // The slot and the zero height are set before show(), because the event filter can already run
    // during that call. It recognises the view by the slot and writes the same height.
    slot = view;
    height = 0;
    if (view) {
        view->setParent(this);
        view->installEventFilter(this);
        view->show();
        height = view->height();
    }
    rebuildOffsets(0);
    relayout();
}

bool TableView::eventFilter(QObject *watched, QEvent *event) {
    const bool header = watched == m_tableHeader;
    const bool footer = watched == m_tableFooter;
    if ((header || footer) && (event->type() == QEvent::Resize || event->type() == QEvent::ShowToParent ||
                               event->type() == QEvent::HideToParent)) {
        auto *view = static_cast<QWidget *>(watched);
        // isHidden() is true just for a view hidden on its own account, so a header keeps its
        // height while the whole table is not shown.
        const qreal h = view->isHidden() ? 0 : view->height();
        qreal &known = header ? m_tableHeaderHeight : m_tableFooterHeight;
        // The comparison also ends the cycle: placing the header resizes it, but a change of width
        // alone leaves the height equal and starts no new layout.
        if (h != known) { // a page that changes the header's height changes the content
            known = h;
            rebuildOffsets(0);
            if (m_inLayout)
                m_layoutAgain = true;
            else
                relayout();
        }
    }
    // The event is passed on in every case; the table watches these views and takes nothing from
    // them.
    return CollectionViewBase::eventFilter(watched, event);
}

void TableView::resizeEvent(QResizeEvent *event) {
    // Done before the base class handles the resize, so a layout it starts already treats measured
    // rows as estimates.
    if (m_loaded && rowWidth() != m_measuredWidth)
        invalidateMeasuredHeights();
    CollectionViewBase::resizeEvent(event);
}

qreal TableView::rowWidth() const {
    // Rows leave the section index its strip, as on the phone.
    return m_indexTitles.isEmpty() ? width() : qMax(0, width() - kIndexWidth);
}

// ---- cells and rows ----

TableViewCell *TableView::cellForRow(const IndexPath &path) const {
    // The cast relies on cellFromDataSource, which returns nothing but TableViewCell objects.
    return static_cast<TableViewCell *>(cellOnScreen(path));
}

QList<TableViewCell *> TableView::visibleCells() const {
    QList<TableViewCell *> cells;
    for (CollectionViewCell *cell : cellsOnScreen())
        cells.append(static_cast<TableViewCell *>(cell));
    return cells;
}

QList<IndexPath> TableView::indexPathsForVisibleRows() const {
    return pathsOnScreen();
}

std::optional<IndexPath> TableView::indexPathForCell(const QWidget *cellOrChild) const {
    return livePathOf(cellOrChild);
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(const QPoint &point) const {
    const qreal y = point.y() + contentOffset().y();
    // A band half a point high turns a point lookup into a range lookup. A point on the border of
    // two rows belongs to the lower one, and a point over a header, a footer or empty space finds
    // no row. The x position plays no part.
    const auto [s0, s1] = sectionRange(y, y + 0.5);
    for (int s = s0; s < s1; ++s) {
        const auto [r0, r1] = rowRange(m_sections[s], y, y + 0.5);
        if (r0 < r1)
            return IndexPath(s, r0);
    }
    return std::nullopt;
}

void TableView::scrollToRow(const IndexPath &path, ScrollPosition position, bool animated) {
    ensureLoaded();
    if (!validPath(path))
        return;
    // Twice when not animated: estimated rows measured on the way move the target.
    for (int attempt = 0; attempt < (animated ? 1 : 2); ++attempt) {
        // A plain header stays at the top and would cover the row, so its height is passed on as
        // space to keep free. Grouped headers scroll away and need none.
        const qreal pinned = m_style == Style::Plain ? m_sections[path.section].headerHeight : 0;
        scrollToContentRect(rectForRow(path), position, pinned, animated);
    }
}

void TableView::scrollToSection(int section, bool animated) {
    ensureLoaded();
    // The inset is subtracted so that the section starts below it.
    if (validSection(section))
        setContentOffset(QPointF(0, m_sections[section].top - contentInset().top()), animated);
}

// ---- selection ----

bool TableView::selectionActive() const {
    // While editing, the ordinary selection setting does not count; one of the two editing
    // settings has to allow it.
    if (m_editing)
        return m_multiSelectEditing || m_selectionDuringEditing;
    return allowsSelection();
}

bool TableView::multipleSelectionActive() const {
    return m_editing ? m_multiSelectEditing : allowsMultipleSelection();
}

void TableView::selectRow(const IndexPath &path, bool animated, ScrollPosition position) {
    ensureLoaded();
    if (!validPath(path))
        return;
    selectPath(path);
    // None leaves the scroll position alone.
    if (position != ScrollPosition::None)
        scrollToRow(path, position, animated);
}

void TableView::deselectRow(const IndexPath &path, bool) {
    setPathSelected(path, false);
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
    const QList<IndexPath> paths = selectedPaths();
    return paths.isEmpty() ? std::nullopt : std::optional<IndexPath>(paths.first());
}

void TableView::didSelect(const IndexPath &path) {
    if (m_delegate)
        m_delegate->didSelectRow(this, path);
}

void TableView::didDeselect(const IndexPath &path) {
    if (m_delegate)
        m_delegate->didDeselectRow(this, path);
}

void TableView::willDisplay(CollectionViewCell *cell, const IndexPath &path) {
    if (m_delegate)
        m_delegate->willDisplayCell(this, static_cast<TableViewCell *>(cell), path);
}

void TableView::didEndDisplaying(CollectionViewCell *cell, const IndexPath &path) {
    // The buttons belong to a row on screen, so they close when its cell goes, before the delegate
    // is told.
    if (m_swipeRow == path)
        hideSwipeActions();
    if (m_delegate)
        m_delegate->didEndDisplayingCell(this, static_cast<TableViewCell *>(cell), path);
}

void TableView::didScroll() {
    // An open row closes on any scroll, again before the delegate hears of it.
    if (m_swipeRow)
        hideSwipeActions();
    if (m_delegate)
        m_delegate->scrollViewDidScroll(this);
}

// ---- editing and swipe buttons ----

void TableView::setEditing(bool editing, bool) {
    if (m_editing == editing)
        return;
    m_editing = editing;
    hideSwipeActions();
    // Selected rows from one mode do not carry over into the other.
    clearSelection();
    // Cells on screen are updated in place; the others get their control from cellFromDataSource
    // when they come into view.
    for (auto it = liveCells().cbegin(); it != liveCells().cend(); ++it)
        configureCell(static_cast<TableViewCell *>(it.value()), it.key());
    relayout();
}

void TableView::setAllowsMultipleSelectionDuringEditing(bool allows) {
    m_multiSelectEditing = allows;
    // Outside editing the value is just stored, since no control depends on it until editing
    // starts.
    if (!m_editing)
        return;
    for (auto it = liveCells().cbegin(); it != liveCells().cend(); ++it)
        configureCell(static_cast<TableViewCell *>(it.value()), it.key());
}

QList<TableViewRowAction> TableView::standardSwipeActions(const IndexPath &path) {
    if (!m_dataSource || !m_dataSource->canEditRow(this, path))
        return {};
    // The button runs inside this table, so the table is alive when it is pressed.
    return {TableViewRowAction{QStringLiteral("删除"), QColor(0xff, 0x3b, 0x30), [this](const IndexPath &row) {
                                   if (m_dataSource)
                                       m_dataSource->commitDelete(this, row);
                               }}};
}

QList<TableViewRowAction> TableView::swipeActionsFor(const IndexPath &path) {
    // With a delegate its answer is final: an empty list means no buttons, even where canEditRow
    // would allow them.
    return m_delegate ? m_delegate->trailingSwipeActions(this, path) : standardSwipeActions(path);
}

void TableView::showSwipeActions(const IndexPath &path) {
    ensureLoaded();
    if (!validPath(path))
        return;
    // Another open row is closed together with its buttons. For the same row the existing buttons
    // are kept, which is how the end of a drag reuses what its beginning created.
    if (m_swipeRow != path)
        hideSwipeActions();
    const QList<TableViewRowAction> actions = swipeActionsFor(path);
    if (actions.isEmpty())
        return;
    // The scroll comes before m_swipeRow is set, because didScroll closes whatever row is open.
    if (!cellForRow(path))
        scrollToRow(path, ScrollPosition::None);
    if (!m_swipeView) {
        auto *view = new QWidget(this);
        view->setObjectName(QStringLiteral("swipeActionsView"));
        auto *layout = new QHBoxLayout(view);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        int total = 0;
        for (const TableViewRowAction &action : actions) {
            auto *button = new QPushButton(action.title, view);
            button->setObjectName(QStringLiteral("swipeActionButton"));
            QFont font = button->font();
            font.setPixelSize(15);
            button->setFont(font);
            // A button is at least 74 wide and otherwise as wide as its text plus 30: a text of 30
            // gives 74, a text of 60 gives 90.
            const int w = qMax(kSwipeButtonWidth, QFontMetrics(font).horizontalAdvance(action.title) + 30);
            button->setFixedWidth(w);
            button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
            button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; }")
                                      .arg(action.backgroundColor.name()));
            // The action and path are captured by value, since the local list is gone by the time
            // of the click.
            connect(button, &QPushButton::clicked, this, [this, action, path] { runSwipeAction(action, path); });
            total += w;
        }
        m_swipeView = view;
        m_swipeWidth = total;
    }
    m_swipeRow = path;
    placeSwipeActions();
}

void TableView::placeSwipeActions() {
    if (!m_swipeView)
        return;
    // Without a live cell the buttons are hidden but kept, so a later layout can place them again.
    CollectionViewCell *cell = m_swipeRow ? liveCell(*m_swipeRow) : (m_dragRow ? liveCell(*m_dragRow) : nullptr);
    if (!cell) {
        m_swipeView->hide();
        return;
    }
    const QRect row = cell->geometry();
    // They end where the rows end: with a row width of 375 and one 74-point button they start at
    // 301.
    m_swipeView->setGeometry(int(rowWidth()) - int(m_swipeWidth), row.y(), int(m_swipeWidth), row.height());
    m_swipeView->show();
    // The buttons lie under the cell and are uncovered as it slides left. During a drag the finger
    // decides the cell's position, so the move below is skipped.
    m_swipeView->stackUnder(cell);
    if (m_swipeRow && !m_dragRow)
        cell->move(-int(m_swipeWidth), row.y());
}

void TableView::hideSwipeActions() {
    // The row is remembered and the state cleared before the cell moves, so a nested call finds
    // nothing left to close.
    const std::optional<IndexPath> row = m_swipeRow ? m_swipeRow : m_dragRow;
    m_swipeRow.reset();
    m_dragRow.reset();
    if (row)
        if (CollectionViewCell *cell = liveCell(*row))
            cell->move(0, cell->y());
    if (m_swipeView) {
        m_swipeView->hide();
        m_swipeView->deleteLater(); // its button may be what is calling us
        m_swipeView = nullptr;
    }
}

void TableView::runSwipeAction(const TableViewRowAction &action, const IndexPath &path) {
    // The handler is copied first, so it does not depend on the button, which is about to be
    // removed. The row is closed before it runs, and the handler is free to change the rows.
    const auto handler = action.handler;
    hideSwipeActions();
    if (handler)
        handler(path);
}

void TableView::deleteMarkTapped() {
    // sender() has a value just while a signal is being delivered, so this works as a slot and not
    // as a plain call. A cell that no longer shows a row gives no path.
    if (const auto path = indexPathForCell(qobject_cast<QWidget *>(sender())))
        showSwipeActions(*path);
}

bool TableView::interceptTap(const QPoint &pos) {
    if (!m_swipeRow)
        return false;
    // A tap elsewhere while a row shows its buttons only puts the row back.
    if (!(m_swipeView && m_swipeView->geometry().contains(pos)))
        hideSwipeActions();
    // While a row is open every tap is claimed; one on the buttons leaves them open.
    return true;
}

bool TableView::beginHorizontalDrag(const QPoint &pos) {
    if (m_editing)
        return false;
    const std::optional<IndexPath> path = pathAtViewPoint(pos);
    if (!path)
        return false;
    const bool wasOpen = m_swipeRow == path;
    if (!wasOpen) {
        hideSwipeActions();
        showSwipeActions(*path);
        // showSwipeActions leaves the row unset when there are no actions, which refuses the drag.
        // Otherwise it has already slid the cell open, so the cell is moved back to start under
        // the finger.
        if (!m_swipeRow)
            return false; // the row offers no buttons
        if (CollectionViewCell *cell = liveCell(*path))
            cell->move(0, cell->y());
    }
    m_dragRow = path;
    // The drag adds to where the row stood: an open row with 74 points of buttons starts from -74,
    // a closed one from 0.
    m_dragBase = wasOpen ? -m_swipeWidth : 0;
    return true;
}

void TableView::horizontalDragMoved(qreal dx) {
    if (!m_dragRow)
        return;
    if (CollectionViewCell *cell = liveCell(*m_dragRow))
        cell->move(int(qBound(-m_swipeWidth, m_dragBase + dx, 0.0)), cell->y());
}

void TableView::horizontalDragEnded(qreal dx) {
    if (!m_dragRow)
        return;
    const IndexPath path = *m_dragRow;
    // Cleared first, so that placeSwipeActions moves the cell itself instead of leaving it to the
    // drag. With 74 points of buttons the limit is 37: from closed, -40 opens the row and -37
    // closes it; from open, 30 leaves 44 and keeps it open.
    m_dragRow.reset();
    // Past half the buttons' width the row stays open.
    if (-(m_dragBase + dx) > m_swipeWidth / 2)
        showSwipeActions(path);
    else
        hideSwipeActions();
}

void TableView::willBeginDragging() {
    hideSwipeActions();
}

// ---- look ----

void TableView::setSeparatorStyle(SeparatorStyle style) {
    m_separatorStyle = style;
    for (auto it = liveCells().cbegin(); it != liveCells().cend(); ++it)
        configureCell(static_cast<TableViewCell *>(it.value()), it.key());
}

void TableView::setSeparatorColor(const QColor &color) {
    m_separatorColor = color;
    // Setting the current style again is what carries the new colour to the cells on screen.
    setSeparatorStyle(m_separatorStyle);
}

void TableView::setSeparatorInset(qreal left) {
    m_separatorInset = left;
    setSeparatorStyle(m_separatorStyle);
}

void TableView::setSectionIndexColor(const QColor &color) {
    m_indexColor = color;
    placeIndexBar();
}

void TableView::placeIndexBar() {
    // The bar is hidden rather than removed when there are no titles, and created at the first
    // layout that has some.
    if (m_indexTitles.isEmpty()) {
        if (m_indexBar)
            m_indexBar->hide();
        return;
    }
    if (!m_indexBar)
        m_indexBar = new SectionIndexBar(this, [this](int index) { jumpToIndexTitle(index); });
    auto *bar = static_cast<SectionIndexBar *>(m_indexBar.data());
    bar->setTitles(m_indexTitles, m_indexColor);
    // The bar fills exactly the strip that rowWidth() leaves free, and it stays put while the rows
    // scroll.
    bar->setGeometry(width() - kIndexWidth, 0, kIndexWidth, height());
    bar->show();
    bar->raise();
}

QRect TableView::sectionIndexTitleRect(int index) const {
    if (!m_indexBar || m_indexBar->isHidden())
        return QRect();
    const QRect r = static_cast<SectionIndexBar *>(m_indexBar.data())->titleRect(index);
    // The bar reports the rectangle in its own coordinates; the shift turns it into the table's.
    return r.translated(m_indexBar->pos());
}

void TableView::jumpToIndexTitle(int index) {
    if (!m_dataSource || index < 0 || index >= m_indexTitles.size())
        return;
    // Titles and sections need not match one to one, so the data source translates. An answer
    // outside the sections is ignored by scrollToSection.
    scrollToSection(m_dataSource->sectionForSectionIndexTitle(this, m_indexTitles.at(index), index));
}

} // namespace ui
