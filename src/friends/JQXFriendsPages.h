#pragma once

#include "platform/ui/BarButtonItem.h"

namespace ui {
class ViewController;
}

// What the friend pages share.
struct JQXFriendsPages {
    // The white "jqx_return" arrow, popping `page`.
    static ui::BarButtonItem backItem(ui::ViewController *page);
};
