#pragma once

#include <QString>

namespace server {

class Database;

// Creates the tables when missing.
bool createSchema(Database &db);
// Loads the JSON files of seedDir into a store that was never seeded; a store that
// was seeded before keeps its data. False when a file is missing or malformed.
bool seedIfEmpty(Database &db, const QString &seedDir);

} // namespace server
