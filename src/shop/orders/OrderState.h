#pragma once

#include <QString>

// An order's state as the service sends it, as a number; 0 for an absent or
// unreadable one.
inline int orderStateOf(const QString &status) {
    bool ok = false;
    const int state = status.trimmed().toInt(&ok);
    return ok ? state : 0;
}

// A paid order of a group still open waits for the group to form, not for the seller.
inline bool waitsForItsGroup(const QString &status, const QString &groupState) {
    return orderStateOf(status) == 2 && groupState.trimmed() == QLatin1String("1");
}

inline const QString kGroupOpenWord = QStringLiteral("拼团中");
