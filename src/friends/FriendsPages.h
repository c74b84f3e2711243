#pragma once

// The friends pages other features open (the "diz" tab, the person page, a chat's
// settings) and what the person page does through the messaging kit.
namespace FriendsPages {
void install();
} // namespace FriendsPages
