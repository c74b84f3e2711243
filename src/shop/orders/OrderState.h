#pragma once

#include <QString>

// An order's state as the service sends it, as a number; 0 for an absent or
// unreadable one.
inline int orderStateOf(const QString &status) {
    bool ok = false;
    const int state = status.trimmed().toInt(&ok);
    return ok ? state : 0;
}
