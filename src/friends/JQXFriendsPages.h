#pragma once

#include "platform/ui/BarButtonItem.h"

namespace ui {
class ViewController;
}

// What the friend pages share.
struct JQXFriendsPages {
    // The white "jqx_return" arrow, popping `page`.
    static ui::BarButtonItem backItem(ui::ViewController *page);
    // Asks the messaging kit to add the person, under the overlay "正在添加好友", and
    // tells the outcome over `page`: added, failed, or sent and waiting.
    static void addFriend(ui::ViewController *page, const QString &accountId);
};
