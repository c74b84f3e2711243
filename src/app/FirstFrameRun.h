#pragma once

#include "app/NewFeatureGuide.h"
#include "core/CommonUtls/CommUtls.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QSettings>
#include <QString>

// A service that refuses at once, as when offline.
inline QString refusingService() {
    return QStringLiteral("http://127.0.0.1:1/");
}

// How a program that measures start-up (the start-up benchmark, the first-frame libraries
// test) runs this program to its tab bar's first frame, as on any later start: in a data
// folder of its own whose guide was already seen, against the service at `service` (by
// default the refusing one), with the probe on (`probe`: "1" for the peak memory,
// "libraries" for the loaded libraries too; see FirstFrameProbe). Header only: those
// programs run the program, they do not link it.
inline QProcessEnvironment firstFrameEnvironment(const QString &dataRoot, const QString &probe,
                                                 const QString &service = refusingService()) {
    QDir(dataRoot).mkpath(QStringLiteral("data"));
    {
        QSettings defaults(dataRoot + QStringLiteral("/data/userdefaults.ini"), QSettings::IniFormat);
        defaults.setValue(NewFeatureGuide::kVersionKey, CommUtls::appVersion());
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("YUNDUOLI_DATA_DIR"), dataRoot);
    env.insert(QStringLiteral("YUNDUOLI_FIRST_FRAME_PROBE"), probe);
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    for (const char *host : {"MAIN", "COMMUNITY", "SHOP", "IMAGE", "TEST", "PROBE"})
        env.insert(QStringLiteral("YUNDUOLI_HOSTS_%1").arg(QLatin1String(host)), service);
    return env;
}
