#pragma once

#include "kits/im/IMTypes.h"
#include "messaging/SPUtil.h"

namespace ui {
class TableView;
}
class SPContactCell;

// What a person's row shows: the cached name and avatar. With `fetchWhenMissing` a row
// without a cached name shows the person id, the profile is fetched, and the row
// reloads once a name comes, provided the cell still shows that person.
struct SPRowDisplay {
    QString title;
    SPAvatar avatar;
    static SPRowDisplay forPerson(SPContactCell *cell, ui::TableView *table, const kits::IMPerson &person,
                                  bool fetchWhenMissing);
};
