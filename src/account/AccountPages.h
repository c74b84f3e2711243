#pragma once

// The account pages other features open: the login page behind every login gate.
namespace AccountPages {
void install();
} // namespace AccountPages
