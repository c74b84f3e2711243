#pragma once

// The account pages other features open: the login page behind every login gate.
namespace AccountRoutes {
void install();
} // namespace AccountRoutes
