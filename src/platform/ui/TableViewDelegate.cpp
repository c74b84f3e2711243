/*
 * Gives the defaults that depend on the table itself: heights come from its own settings and swipe
 * buttons from its standard set, so a delegate overrides only the rows or sections that differ.
 */
#include "platform/ui/TableViewDelegate.h"

#include "platform/ui/TableView.h"

namespace ui {

qreal TableViewDelegate::heightForRow(TableView *tableView, const IndexPath &) {
    return tableView->rowHeight();
}

qreal TableViewDelegate::heightForHeader(TableView *tableView, int) {
    return tableView->sectionHeaderHeight();
}

qreal TableViewDelegate::heightForFooter(TableView *tableView, int) {
    return tableView->sectionFooterHeight();
}

QList<TableViewRowAction> TableViewDelegate::trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) {
    return tableView->standardSwipeActions(indexPath);
}

} // namespace ui
