#pragma once

// The messaging pages other features open: those the "diz" tab hosts (conversations,
// contacts, tribes) and the person search.
namespace MessagingPages {
void install();
} // namespace MessagingPages
