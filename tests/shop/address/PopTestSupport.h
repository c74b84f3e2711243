#pragma once

#include "AppTest.h"
#include "UiTest.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Window.h"
#include "shop/address/JQXAreaChoosePopView.h"

#include <QStringList>

#include <functional>

namespace address_test {

// The pop-up shown last in the window, if one is still open.
inline JQXAreaChoosePopView *openPop(ui::Window *window) {
    if (!window)
        return nullptr;
    const auto pops = window->findChildren<JQXAreaChoosePopView *>(QString(), Qt::FindDirectChildrenOnly);
    for (auto it = pops.crbegin(); it != pops.crend(); ++it)
        if ((*it)->isVisible())
            return *it;
    return nullptr;
}

// What the wheel lists, top to bottom.
inline QStringList wheelTitles(JQXAreaChoosePopView *pop) {
    QStringList titles;
    ui::PickerView *picker = pop->choosePicker();
    for (int row = 0; row < picker->numberOfRowsInComponent(0); ++row)
        titles << pop->titleForRow(picker, row, 0);
    return titles;
}

// Turns the wheel as a finger would, by tapping the row, and lets it settle.
inline bool turnWheelTo(JQXAreaChoosePopView *pop, int row, const std::function<void(qint64)> &advance) {
    ui::PickerView *picker = pop->choosePicker();
    picker->selectRow(row > 0 ? row - 1 : 0, 0); // keeps the row inside the wheel's view
    if (!test::tapAt(picker, picker->rectForRow(row, 0).center()))
        return false;
    advance(ui::PickerView::kSettleMs + ui::Animation::kFrameMs);
    return picker->selectedRowInComponent(0) == row;
}

} // namespace address_test
