#pragma once

namespace server {

struct ServerState;

// Makes every area's tables and loads server/seed/<area>/<table>.json into a store
// that does not hold this schema and seed yet. A store made from an older schema or
// seed is copied aside ("<file>.old") and made anew; one that matches keeps its data.
// False when the seed folder is missing, a file is unknown or malformed, or the store
// refuses a row.
bool prepareStore(ServerState &state);

} // namespace server
