#pragma once

#include "platform/ui/IndexPath.h"

#include <QString>
#include <QStringList>

namespace ui {

class TableView;
class TableViewCell;

// What a table shows. Pages usually implement it themselves; only the rows are
// required. The table does not own its data source.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    virtual int numberOfSections(TableView *) { return 1; }
    virtual int numberOfRows(TableView *tableView, int section) = 0;
    // Usually tableView->dequeueReusableCell(identifier), configured for the row.
    virtual TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) = 0;

    // Plain texts for sections without views of their own.
    virtual QString titleForHeader(TableView *, int) { return QString(); }
    virtual QString titleForFooter(TableView *, int) { return QString(); }

    // The index at the right edge, and the section each of its titles jumps to.
    virtual QStringList sectionIndexTitles(TableView *) { return QStringList(); }
    virtual int sectionForSectionIndexTitle(TableView *, const QString &, int index) { return index; }

    // Rows that can be edited offer "删除" when swiped; choosing it calls commitDelete.
    virtual bool canEditRow(TableView *, const IndexPath &) { return false; }
    virtual void commitDelete(TableView *, const IndexPath &) {}
};

} // namespace ui
