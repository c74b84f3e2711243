#pragma once

#include <QByteArray>
#include <QFile>
#include <QStringList>

#include <link.h>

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

// The files of the shared objects this process has loaded so far, linked or opened later,
// in load order.
inline QStringList loadedLibraries() {
    QStringList files;
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *list) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<QStringList *>(list)->append(QString::fromLocal8Bit(info->dlpi_name));
            return 0;
        },
        &files);
    return files;
}

} // namespace platform
