#pragma once

// The "me" pages other features open: the user agreement, the peach rules, the settings.
namespace MePages {
void install();
} // namespace MePages
