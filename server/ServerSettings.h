#pragma once

#include "server/StandInServer.h"

#include <QList>
#include <QString>

QT_FORWARD_DECLARE_CLASS(QCommandLineParser)

namespace server {

// The stand-in's waits and caps a tester or operator sets: each an option of
// `yunduoli-server` (--<name> N) and a key of its settings file (--settings FILE, an
// INI file whose [server] section holds `<name>=N`); the command line wins.
struct NumericSetting {
    const char *name;
    const char *help;
    qint64 Options::*field;
    // Values outside [least, most] are refused: a wait or size past `most` is a typing
    // slip or would overflow where it is used.
    qint64 least;
    qint64 most;
};

const QList<NumericSetting> &numericSettings();

// Adds --settings and an option per setting, its default in its description.
void addSettingOptions(QCommandLineParser &parser);
// Reads the settings file the parser names (if any), then the options given; false,
// with the reason in `error`, on a value that is not a whole number within its bounds,
// an unknown key or a file that cannot be read.
bool applySettings(const QCommandLineParser &parser, Options &options, QString *error);
// The settings file alone.
bool applySettingsFile(const QString &path, Options &options, QString *error);

} // namespace server
