#include "server/ServerSettings.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QSettings>

namespace server {

namespace {

const QString kSettingsOption = QStringLiteral("settings");
const QString kGroup = QStringLiteral("server");
// Secrets are kept in the file only: a command line is visible to every user.
const QString kPaymentSecret = QStringLiteral("paymentSecret");

bool readValue(const NumericSetting &setting, const QString &text, Options &options, QString *error) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok || value < setting.least) {
        *error = QStringLiteral("%1 wants a whole number of at least %2, not \"%3\"")
                     .arg(QLatin1String(setting.name))
                     .arg(setting.least)
                     .arg(text);
        return false;
    }
    options.*setting.field = value;
    return true;
}

} // namespace

const QList<NumericSetting> &numericSettings() {
    static const QList<NumericSetting> settings = {
        {"identityReviewSecs",
         "Seconds until an identity card handed in passes its review (negative: never by itself).",
         &Options::identityReviewSecs, -1},
        {"payoutBindSecs", "Seconds until a payout pass code binds the payout channel (negative: never by itself).",
         &Options::payoutBindSecs, -1},
        {"sessionIdleSecs", "Seconds a session may stay unused before it ends.", &Options::sessionIdleSecs, 1},
        {"relaySignInSecs", "Seconds a messaging connection may stay open without signing in.",
         &Options::relaySignInSecs, 1},
        {"requestArrivalSecs", "Seconds a request may take to arrive whole.", &Options::requestArrivalSecs, 1},
        {"idleConnectionSecs", "Seconds a kept-alive connection may stay idle.", &Options::idleConnectionSecs, 1},
        {"maxBodyBytes", "Longest request body.", &Options::maxBodyBytes, 0},
        {"maxPendingBytes", "Bytes of unfinished requests held for all connections together.",
         &Options::maxPendingBytes, 1},
        {"maxFormFields", "Most fields a form or query may hold.", &Options::maxFormFields, 1},
        {"maxFormValueBytes", "Longest value of a form field.", &Options::maxFormValueBytes, 1},
        {"maxCodesPerName", "Most live nonces one account name, or codes one partner account, may hold.",
         &Options::maxCodesPerName, 1},
        {"uploadBytesPerDay", "Picture bytes an account may upload a day.", &Options::uploadBytesPerDay, 0},
        {"shakesPerDay", "Shakes an account may make a day.", &Options::shakesPerDay, 0},
        {"shakePeachesPerDay", "Peaches an account's missed shakes may earn a day.", &Options::shakePeachesPerDay, 0},
    };
    return settings;
}

void addSettingOptions(QCommandLineParser &parser) {
    parser.addOption(QCommandLineOption(kSettingsOption,
                                        QStringLiteral("INI file whose [server] section sets any of the options below "
                                                       "by name, and paymentSecret; options given here win."),
                                        QStringLiteral("FILE")));
    const Options defaults;
    for (const NumericSetting &setting : numericSettings()) {
        parser.addOption(QCommandLineOption(
            QString::fromLatin1(setting.name),
            QStringLiteral("%1 Default %2.").arg(QString::fromUtf8(setting.help)).arg(defaults.*setting.field),
            QStringLiteral("N")));
    }
}

bool applySettingsFile(const QString &path, Options &options, QString *error) {
    if (!QFileInfo(path).isReadable()) {
        *error = QStringLiteral("cannot read the settings file %1").arg(path);
        return false;
    }
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        *error = QStringLiteral("the settings file %1 is malformed").arg(path);
        return false;
    }
    file.beginGroup(kGroup);
    for (const QString &key : file.childKeys()) {
        if (key == kPaymentSecret) {
            options.paymentSecret = file.value(key).toString();
            continue;
        }
        const auto it = std::find_if(numericSettings().begin(), numericSettings().end(),
                                     [&](const NumericSetting &s) { return key == QLatin1String(s.name); });
        if (it == numericSettings().end()) {
            *error = QStringLiteral("unknown setting %1 in %2").arg(key, path);
            return false;
        }
        if (!readValue(*it, file.value(key).toString(), options, error))
            return false;
    }
    return true;
}

bool applySettings(const QCommandLineParser &parser, Options &options, QString *error) {
    if (parser.isSet(kSettingsOption) && !applySettingsFile(parser.value(kSettingsOption), options, error))
        return false;
    for (const NumericSetting &setting : numericSettings()) {
        const QString name = QString::fromLatin1(setting.name);
        if (parser.isSet(name) && !readValue(setting, parser.value(name), options, error))
            return false;
    }
    return true;
}

} // namespace server
