#pragma once

// The treasure pages other features open: the box list, a won box, the collected offers.
namespace TreasurePages {
void install();
} // namespace TreasurePages
