#pragma once

#include <functional>

namespace ui {
class ViewController;
}

// Presents the login page over `from`, in a navigation of its own. Does nothing when
// the page is gone or the account pages are not installed.
void presentLoginGate(ui::ViewController *from, int returnType = 0, std::function<void()> completion = {});
