#pragma once

#include <QString>

namespace platform {

// Where the program keeps its files. YUNDUOLI_DATA_DIR moves them all (tests give
// each case a folder of its own).
class Paths {
public:
    static QString dataDir();  // user defaults, keychain
    static QString cacheDir(); // picture cache
    static QString tempDir();
    static void setRootForTesting(const QString &root); // empty: back to the defaults

private:
    static QString ensure(const QString &dir);
};

} // namespace platform
