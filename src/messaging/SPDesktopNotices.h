#pragma once

#include "kits/im/IMKit.h"
#include "platform/desktop/DesktopNotifier.h"

namespace ui {
class Window;
}

// What the desktop shows of the messaging outside the window: a notice for each
// arrival while the window is not the active one, and the unread count in the title.
namespace SPDesktopNotices {

// The notice of one arrival: the sender by remark or nickname (and the tribe), the
// text as the conversation list says it, sound by the "声音提醒" switch, and the
// push payload that opens the conversation.
platform::DesktopNotice noticeFor(kits::IMKit &kit, const kits::IMConversationPtr &conversation,
                                  const kits::IMMessage &message, const QString &text);

// Shows the notice unless `window` is the active window.
void arrived(ui::Window *window, const platform::DesktopNotice &notice);

// The window's title with the count while it is not zero.
void showUnreadCount(ui::Window *window, int count);

// Takes back the notices of conversations read meanwhile (none of theirs is unread).
void withdrawRead(kits::IMKit &kit);

// A click on a notice brings the window up and opens its conversation by the push road.
void listenForActivation();

} // namespace SPDesktopNotices
