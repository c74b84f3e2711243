#pragma once

#include "core/ui/kit/BarLook.h"
#include "platform/ui/BarButtonItem.h"

namespace ui {
class NavigationController;
class ViewController;
} // namespace ui

// The dark bar ("#37363b") with the white title in the system font of 20 that a
// friend page gives its navigation controller's bar while it shows: applied on each
// appearance, since the pages above restyle the same bar, and what the bar had comes
// back when the page goes.
class JQXDarkBar {
public:
    ~JQXDarkBar() { restore(); }
    void apply(ui::NavigationController *navigation);
    void restore() { m_look.restore(); }

private:
    JQXBarLook m_look;
};

// What the friend pages share.
struct JQXFriendsPages {
    // The white "jqx_return" arrow, popping `page`.
    static ui::BarButtonItem backItem(ui::ViewController *page);
    // Asks the messaging kit to add the person, under the overlay "正在添加好友", and
    // tells the outcome over `page`: added, failed, or sent and waiting.
    static void addFriend(ui::ViewController *page, const QString &accountId);
};
