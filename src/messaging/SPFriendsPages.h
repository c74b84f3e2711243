#pragma once

// The messaging pages in the friends work's pages: the "diz" tab hosts the conversation
// list, the contacts and the tribes and pushes the contact search; the person page
// removes, black-lists, renames and talks to a person through the messaging kit.
namespace SPFriendsPages {
// Sets those hooks; the person page's personal-space hook is left as it is.
void install();
} // namespace SPFriendsPages
