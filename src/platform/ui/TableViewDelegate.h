#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewRowAction.h"

#include <QList>

class QWidget;

namespace ui {

class TableView;
class TableViewCell;

// How a table looks and what its rows do. Every method has a default; the height
// defaults are the table's own settings. The table does not own its delegate.
class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;

    // TableView::kAutomaticDimension measures the row's cell.
    virtual qreal heightForRow(TableView *tableView, const IndexPath &indexPath);
    virtual qreal heightForHeader(TableView *tableView, int section);
    virtual qreal heightForFooter(TableView *tableView, int section);
    // Section views are owned by the table; return a new view each time (the table
    // asks again after a reload and deletes a view that is replaced).
    virtual QWidget *viewForHeader(TableView *, int) { return nullptr; }
    virtual QWidget *viewForFooter(TableView *, int) { return nullptr; }

    virtual void willDisplayCell(TableView *, TableViewCell *, const IndexPath &) {}
    virtual void didEndDisplayingCell(TableView *, TableViewCell *, const IndexPath &) {}
    virtual void didSelectRow(TableView *, const IndexPath &) {}
    virtual void didDeselectRow(TableView *, const IndexPath &) {}

    // The buttons a left swipe uncovers; by default "删除" for rows the data source
    // lets edit, which calls its commitDelete.
    virtual QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath);

    virtual void scrollViewDidScroll(TableView *) {}
};

} // namespace ui
