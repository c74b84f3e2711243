#pragma once

#include "platform/ui/IndexPath.h"

#include <QColor>
#include <QString>

#include <functional>

namespace ui {

// One button uncovered by swiping a row to the left ("删除" and the like).
struct TableViewRowAction {
    QString title;
    QColor backgroundColor = QColor(0xff, 0x3b, 0x30);
    std::function<void(const IndexPath &)> handler;
};

} // namespace ui
