#pragma once

#include "platform/ui/CollectionViewBase.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

#include <QPointer>
#include <QStringList>

#include <type_traits>

namespace ui {

// A scrolling list of rows in sections, fed by a data source and a delegate. Only
// the rows on screen have cells; cells leaving the screen go back to a pool and are
// handed out again by dequeueReusableCell().
class TableView : public CollectionViewBase {
    Q_OBJECT
public:
    enum class Style { Plain, Grouped };
    enum class SeparatorStyle { None, SingleLine };

    // As a height: measure the cell (rows), or size the section view by itself.
    static constexpr qreal kAutomaticDimension = -1;

    explicit TableView(QWidget *parent = nullptr) : TableView(Style::Plain, parent) {}
    explicit TableView(Style style, QWidget *parent = nullptr);
    ~TableView() override;

    Style style() const { return m_style; }

    void setDataSource(TableViewDataSource *dataSource);
    TableViewDataSource *dataSource() const { return m_dataSource; }
    void setDelegate(TableViewDelegate *delegate);
    TableViewDelegate *delegate() const { return m_delegate; }

    // Heights used when the delegate gives none. Automatic rows are measured when
    // they first show, and the height is kept until the row is reloaded.
    void setRowHeight(qreal height);
    qreal rowHeight() const { return m_rowHeight; }
    void setEstimatedRowHeight(qreal height) { m_estimatedRowHeight = height; }
    qreal estimatedRowHeight() const { return m_estimatedRowHeight; }
    void setSectionHeaderHeight(qreal height) { m_sectionHeaderHeight = height; }
    qreal sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionFooterHeight(qreal height) { m_sectionFooterHeight = height; }
    qreal sectionFooterHeight() const { return m_sectionFooterHeight; }

    // Reuse.
    void registerCell(const QString &identifier, std::function<TableViewCell *()> factory);
    template <typename T> void registerClass(const QString &identifier) {
        registerCell(identifier, [identifier]() -> TableViewCell * {
            if constexpr (std::is_constructible_v<T, TableViewCell::Style, QString>)
                return new T(TableViewCell::Style::Default, identifier);
            else
                return new T();
        });
    }
    // A pooled cell (prepared for reuse), a new one from the registered factory, or
    // nullptr when neither exists (the page then creates one with this identifier).
    TableViewCell *dequeueReusableCell(const QString &identifier);

    // Data changes. Insert and delete paths follow the phone's rules: deleted rows
    // are old positions, inserted rows new ones; the data source must already agree.
    void reloadData() override;
    void reloadRows(const QList<IndexPath> &paths);
    void insertRows(const QList<IndexPath> &paths);
    void deleteRows(const QList<IndexPath> &paths);
    void reloadSections(const QList<int> &sections);
    int numberOfSections();
    int numberOfRows(int section);

    // Cells of rows on screen only.
    TableViewCell *cellForRow(const IndexPath &path) const;
    QList<TableViewCell *> visibleCells() const;
    QList<IndexPath> indexPathsForVisibleRows() const;
    // The row of a cell, or of any view inside a cell.
    std::optional<IndexPath> indexPathForCell(const QWidget *cellOrChild) const;
    // The row under a point of this view.
    std::optional<IndexPath> indexPathForRowAtPoint(const QPoint &point) const;
    // In content coordinates (0 is the top of the table header view).
    QRectF rectForRow(const IndexPath &path);
    QRectF rectForSection(int section);
    void scrollToRow(const IndexPath &path, ScrollPosition position = ScrollPosition::Top, bool animated = false);
    void scrollToSection(int section, bool animated = false);

    // Selection.
    void selectRow(const IndexPath &path, bool animated = false, ScrollPosition position = ScrollPosition::None);
    void deselectRow(const IndexPath &path, bool animated = false);
    std::optional<IndexPath> indexPathForSelectedRow() const;
    QList<IndexPath> indexPathsForSelectedRows() const { return selectedPaths(); }

    // Editing: with multiple selection, every row shows a selection mark and a tap
    // toggles it; without, editable rows show a delete mark that uncovers "删除".
    void setEditing(bool editing, bool animated = false);
    bool isEditing() const { return m_editing; }
    void setAllowsMultipleSelectionDuringEditing(bool allows);
    bool allowsMultipleSelectionDuringEditing() const { return m_multiSelectEditing; }
    void setAllowsSelectionDuringEditing(bool allows) { m_selectionDuringEditing = allows; }

    // Swipe buttons: a left drag on a row uncovers them, or these calls.
    void showSwipeActions(const IndexPath &path);
    void hideSwipeActions();
    std::optional<IndexPath> swipeActionsRow() const { return m_swipeRow; }

    // Views above and below all sections, owned by the table; their height is kept.
    void setTableHeaderView(QWidget *view);
    QWidget *tableHeaderView() const { return m_tableHeader; }
    void setTableFooterView(QWidget *view);
    QWidget *tableFooterView() const { return m_tableFooter; }
    // Section views now shown (nullptr for a section off screen).
    QWidget *headerViewForSection(int section) const;
    QWidget *footerViewForSection(int section) const;

    void setSeparatorStyle(SeparatorStyle style);
    SeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorColor(const QColor &color);
    void setSeparatorInset(qreal left);

    // The buttons a row offers when swiped and no delegate says otherwise: "删除"
    // for rows the data source lets edit.
    QList<TableViewRowAction> standardSwipeActions(const IndexPath &path);

    void setSectionIndexColor(const QColor &color);
    // Where the index shows its title number `index`, in this view's coordinates.
    QRect sectionIndexTitleRect(int index) const;

protected:
    qreal contentLength() override;
    void layoutContent() override;
    CollectionViewCell *cellFromDataSource(const IndexPath &path) override;
    void willDisplay(CollectionViewCell *cell, const IndexPath &path) override;
    void didEndDisplaying(CollectionViewCell *cell, const IndexPath &path) override;
    void didSelect(const IndexPath &path) override;
    void didDeselect(const IndexPath &path) override;
    void didScroll() override;
    bool selectionActive() const override;
    bool multipleSelectionActive() const override;
    bool interceptTap(const QPoint &pos) override;
    bool beginHorizontalDrag(const QPoint &pos) override;
    void horizontalDragMoved(qreal dx) override;
    void horizontalDragEnded(qreal dx) override;
    void willBeginDragging() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class TableViewCell; // whc_CellHeightForIndexPath

    enum class HeightKind : quint8 { Fixed, Estimated, Measured };
    struct Section {
        qreal top = 0;
        qreal headerHeight = 0;
        qreal footerHeight = 0;
        std::vector<qreal> heights;
        std::vector<HeightKind> kinds;
        std::vector<qreal> tops; // row tops below the header
        qreal rowsHeight = 0;
        bool headerAutomatic = false;
        bool footerAutomatic = false;
        qreal rowsTop() const { return top + headerHeight; }
        qreal bottom() const { return top + headerHeight + rowsHeight + footerHeight; }
    };

    void loadModel() override;
    qreal rowWidth() const;
    Section loadSection(int section);
    void rowHeightInto(Section &sec, const IndexPath &path);
    bool changeMatchesSource(const QList<IndexPath> &deleted, const QList<IndexPath> &inserted);
    void applyRowChange(const QList<IndexPath> &deleted, const QList<IndexPath> &inserted, const char *caller);
    void rebuildOffsets(int fromSection = 0);
    void invalidateMeasuredHeights();
    std::pair<int, int> sectionRange(qreal top, qreal bottom) const;
    std::pair<int, int> rowRange(const Section &s, qreal top, qreal bottom) const;
    qreal measure(TableViewCell *cell, qreal width);
    // The self-sizing height of a row, from the kept heights or by measuring the cell
    // the data source makes for it.
    qreal selfSizingHeight(const IndexPath &path);
    // Kept self-sizing heights go with a new width; the rows' heights are asked again.
    void dropSelfSizingHeightsOnNewWidth();
    void dropSelfSizingHeights(int section);
    QWidget *sectionView(int section, bool header);
    void placeSectionViews(int firstSection, int lastSection);
    void placeTableViews();
    void placeIndexBar();
    void placeSwipeActions();
    void configureCell(TableViewCell *cell, const IndexPath &path);
    TableViewCell::EditingControl editingControlFor(const IndexPath &path);
    QList<TableViewRowAction> swipeActionsFor(const IndexPath &path);
    void runSwipeAction(const TableViewRowAction &action, const IndexPath &path);
    void deleteMarkTapped();
    void jumpToIndexTitle(int index);
    bool validSection(int section) const { return section >= 0 && section < int(m_sections.size()); }
    bool validPath(const IndexPath &p) const {
        return validSection(p.section) && p.row >= 0 && p.row < int(m_sections[p.section].heights.size());
    }

    Style m_style;
    TableViewDataSource *m_dataSource = nullptr;
    TableViewDelegate *m_delegate = nullptr;

    qreal m_rowHeight = 44;
    qreal m_estimatedRowHeight = 44;
    qreal m_sectionHeaderHeight = kAutomaticDimension;
    qreal m_sectionFooterHeight = kAutomaticDimension;

    std::vector<Section> m_sections;
    bool m_layoutAgain = false;
    void replaceTableView(QPointer<QWidget> &slot, qreal &height, QWidget *view);

    qreal m_tableHeaderHeight = 0;
    qreal m_tableFooterHeight = 0;
    qreal m_measuredWidth = -1;
    QHash<IndexPath, qreal> m_selfSizingHeights;
    qreal m_selfSizingWidth = -1;
    qreal m_totalHeight = 0;

    QPointer<QWidget> m_tableHeader;
    QPointer<QWidget> m_tableFooter;

    SeparatorStyle m_separatorStyle = SeparatorStyle::SingleLine;
    QColor m_separatorColor = QColor(0xc8, 0xc7, 0xcc);
    qreal m_separatorInset = 15;

    bool m_editing = false;
    bool m_multiSelectEditing = false;
    bool m_selectionDuringEditing = false;

    std::optional<IndexPath> m_swipeRow;
    QPointer<QWidget> m_swipeView;
    qreal m_swipeWidth = 0;
    std::optional<IndexPath> m_dragRow;
    qreal m_dragBase = 0;

    QStringList m_indexTitles;
    QPointer<View> m_indexBar;
    QColor m_indexColor = QColor(0x00, 0x7a, 0xff);
};

} // namespace ui
