#pragma once

#include <QByteArray>
#include <QFile>

namespace platform {

// Peak resident memory of this process in KiB (VmHWM); 0 where the system does not
// tell. Header-only so a bare yardstick program can use it without our libraries.
inline long peakResidentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

} // namespace platform
