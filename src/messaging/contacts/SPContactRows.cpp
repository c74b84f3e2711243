/*
 * Builds a row's title and avatar from the cached profile and, where the name is missing, starts a
 * fetch that later reloads the row through weak pointers to its cell and table.
 */
#include "messaging/contacts/SPContactRows.h"

#include "messaging/contacts/SPContactCell.h"
#include "platform/ui/TableView.h"

#include <QPointer>

SPRowDisplay SPRowDisplay::forPerson(SPContactCell *cell, ui::TableView *table, const kits::IMPerson &person,
                                     bool fetchWhenMissing) {
    SPRowDisplay display;
    // Marks the cell with its person before a fetch starts, so that a late answer can tell whether
    // the cell was reused.
    cell->setIdentifier(person.personId);
    SPUtil::sharedInstance().syncGetCachedProfileIfExists(
        person, [&](bool, const kits::IMPerson &, const QString &n, const SPAvatar &a) {
            display.title = n;
            display.avatar = a;
        });
    if (!display.title.isEmpty() || !fetchWhenMissing)
        return display;
    display.title = person.personId;
    QPointer<SPContactCell> weakCell(cell);
    QPointer<ui::TableView> weakTable(table);
    auto refill = [weakCell, weakTable](const kits::IMPerson &p, const QString &name) {
        if (name.isEmpty() || !weakCell || !weakTable || weakCell->identifier() != p.personId)
            return;
        // A cell outside the table has no index path, and its reload is skipped.
        if (const auto at = weakTable->indexPathForCell(weakCell))
            weakTable->reloadRows({*at});
    };
    SPUtil::sharedInstance().asyncGetProfileWithPerson(
        person, [refill](const kits::IMPerson &p, const QString &n, const SPAvatar &) { refill(p, n); },
        [refill](bool, const kits::IMPerson &p, const QString &n, const SPAvatar &) { refill(p, n); });
    return display;
}
