/*
 * Turns text from an INI file and from the command line into fields of Options. One table ties
 * each setting's name and help text to a member pointer and its bounds, and the parser setup, the
 * file reader and the command-line reader all work from it. addSettingOptions() has to run before
 * the parser parses, since applySettings() then asks that parser for the same names. Both sources
 * pass their numbers through readValue(), which writes a field only once its text is accepted. A
 * field that no source names keeps the value the caller passed in.
 */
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

// Typed as qint64 so that products are worked out in 64 bits: 64 * kGiB is 68,719,476,736, which a
// 32-bit int cannot hold.
constexpr qint64 kMinute = 60;
constexpr qint64 kHour = 60 * kMinute;
constexpr qint64 kDay = 24 * kHour;
constexpr qint64 kKiB = 1024;
constexpr qint64 kMiB = 1024 * kKiB;
constexpr qint64 kGiB = 1024 * kMiB;

// Empty text, a fraction such as "12.5", a unit as in "75s" and a number past 64 bits all leave
// `ok` false. On a refusal the field keeps its old value and `error` names the setting, its range
// and the text as it was given.
bool readValue(const NumericSetting &setting, const QString &text, Options &options, QString *error) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    // Both bounds are themselves allowed: maxHeaderBytes runs from 1024 to 16,777,216, so 1024
    // passes and 1023 is refused.
    if (!ok || value < setting.least || value > setting.most) {
        *error = QStringLiteral("%1 wants a whole number from %2 to %3, not \"%4\"")
                     .arg(QLatin1String(setting.name))
                     .arg(setting.least)
                     .arg(setting.most)
                     .arg(text);
        return false;
    }
    // `field` is a pointer to a member of Options, so this one line writes whichever field the
    // table entry names.
    options.*setting.field = value;
    return true;
}

} // namespace

// The one table of the stand-in's limits. The connection limits follow nginx's
// defaults where it has one (keep-alive 75 s and 1000 requests, 60 s to send).
const QList<NumericSetting> &numericSettings() {
    // Built on the first call and kept until the program ends. Callers rely on getting the same
    // list each time: applySettingsFile() takes its begin and its end from separate calls. A name
    // here is both the command-line option and the key in the file, so it must be unique and must
    // not be "settings", or the parser refuses the second option of that name.
    static const QList<NumericSetting> settings = {
        // Each connection, over HTTP.
        {"maxConnections",
         "Open connections of all clients together; past it the longest idle one is closed, or "
         "the new one refused while none is idle.",
         &Options::maxConnections, 1, 100'000},
        {"maxConnectionsPerClient", "Open connections from one client address, kept as maxConnections is.",
         &Options::maxConnectionsPerClient, 1, 100'000},
        {"maxHeaderBytes", "Longest request head (request line and headers).", &Options::maxHeaderBytes, 1024,
         16 * kMiB},
        {"maxBodyBytes", "Longest request body.", &Options::maxBodyBytes, 0, kGiB},
        {"connectionBufferBytes", "Bytes of an unfinished request each connection may hold of its own.",
         &Options::connectionBufferBytes, 0, kGiB},
        {"maxPendingBytes",
         "Bytes of unfinished requests past their connections' own buffers, for all "
         "connections together; the connection that needs more is answered 503.",
         &Options::maxPendingBytes, 1, 64 * kGiB},
        {"requestHeaderSecs", "Seconds a request's head may take to arrive whole.", &Options::requestHeaderSecs, 1,
         kHour},
        {"requestArrivalSecs", "Seconds a request, head and body, may take to arrive whole.",
         &Options::requestArrivalSecs, 1, kHour},
        {"idleConnectionSecs", "Seconds a kept-alive connection may stay idle.", &Options::idleConnectionSecs, 1, kDay},
        {"maxRequestsPerConnection", "Requests one kept-alive connection may carry; the last answer closes it.",
         &Options::maxRequestsPerConnection, 1, 1'000'000'000},
        {"maxQueuedAnswerBytes",
         "Bytes of answers waiting for a client to take them; past it the connection is "
         "read no further until it takes them.",
         &Options::maxQueuedAnswerBytes, 1, kGiB},
        {"sendTimeoutSecs", "Seconds a connection with answers waiting may take none of them before it is closed.",
         &Options::sendTimeoutSecs, 1, kHour},
        {"maxFormFields", "Most fields a form or query may hold.", &Options::maxFormFields, 1, 1'000'000},
        {"maxFormValueBytes", "Longest value of a form field.", &Options::maxFormValueBytes, 1, kGiB},
        // The messaging relay's WebSocket connections.
        {"relaySignInSecs", "Seconds a messaging connection may stay open without signing in.",
         &Options::relaySignInSecs, 1, kHour},
        {"relaySignInFrameBytes", "Longest frame or message of a messaging connection before it signs in.",
         &Options::relaySignInFrameBytes, 256, kMiB},
        {"relayFrameBytes", "Longest frame or message of a signed-in messaging connection.", &Options::relayFrameBytes,
         1024, kGiB},
        // Accounts and what the service does by itself.
        {"sessionIdleSecs", "Seconds a session may stay unused before it ends.", &Options::sessionIdleSecs, 1,
         3650 * kDay},
        {"identityReviewSecs",
         "Seconds until an identity card handed in passes its review (negative: never by itself).",
         &Options::identityReviewSecs, -1, 365 * kDay},
        {"payoutBindSecs", "Seconds until a payout pass code binds the payout channel (negative: never by itself).",
         &Options::payoutBindSecs, -1, 365 * kDay},
        {"maxCodesPerName", "Most live nonces one account name, or codes one partner account, may hold.",
         &Options::maxCodesPerName, 1, 10'000},
        {"uploadBytesPerDay", "Picture bytes an account may upload a day.", &Options::uploadBytesPerDay, 0,
         1024 * kGiB},
        {"shakesPerDay", "Shakes an account may make a day.", &Options::shakesPerDay, 0, 1'000'000},
        {"shakePeachesPerDay", "Peaches an account's missed shakes may earn a day.", &Options::shakePeachesPerDay, 0,
         1'000'000'000},
    };
    return settings;
}

void addSettingOptions(QCommandLineParser &parser) {
    // Unlike the options added in the loop below, this one is not in the table, because its value
    // is a path and not a number.
    parser.addOption(QCommandLineOption(kSettingsOption,
                                        QStringLiteral("INI file whose [server] section sets any of the options below "
                                                       "by name, and paymentSecret; options given here win."),
                                        QStringLiteral("FILE")));
    // A default-constructed Options supplies the defaults shown in the help, so they follow the
    // initialisers in Options. A help text must hold no marker such as %1, because each arg() call
    // fills the lowest marker left in the whole string.
    const Options defaults;
    for (const NumericSetting &setting : numericSettings()) {
        parser.addOption(QCommandLineOption(QString::fromLatin1(setting.name),
                                            QStringLiteral("%1 Default %2, at most %3.")
                                                .arg(QString::fromUtf8(setting.help))
                                                .arg(defaults.*setting.field)
                                                .arg(setting.most),
                                            QStringLiteral("N")));
    }
}

// Keys are applied one at a time, so when this returns false the keys read before the bad one are
// already in `options`.
bool applySettingsFile(const QString &path, Options &options, QString *error) {
    // Checked first because QSettings treats a missing file as an empty one without an error; a
    // mistyped path would otherwise pass and leave every default in place.
    if (!QFileInfo(path).isReadable()) {
        *error = QStringLiteral("cannot read the settings file %1").arg(path);
        return false;
    }
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        *error = QStringLiteral("the settings file %1 is malformed").arg(path);
        return false;
    }
    // childKeys() lists the keys directly inside this group. A key in another section is not seen
    // at all, so it is neither applied nor reported as unknown.
    file.beginGroup(kGroup);
    for (const QString &key : file.childKeys()) {
        // The secret is text and has no entry in the numeric table, so it is taken out before the
        // lookup, which would refuse it as unknown.
        if (key == kPaymentSecret) {
            options.paymentSecret = file.value(key).toString();
            continue;
        }
        // The comparison is exact, case included: "maxbodybytes" does not match maxBodyBytes and
        // is refused as unknown.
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

// The order gives the command line its precedence: with maxBodyBytes=1000 in the file and
// --maxBodyBytes 2000, the second write leaves 2000. After a false return `options` may be partly
// changed.
bool applySettings(const QCommandLineParser &parser, Options &options, QString *error) {
    if (parser.isSet(kSettingsOption) && !applySettingsFile(parser.value(kSettingsOption), options, error))
        return false;
    for (const NumericSetting &setting : numericSettings()) {
        const QString name = QString::fromLatin1(setting.name);
        // An option that was not given must be skipped, since its value would be empty text and
        // readValue() would refuse it. One given twice counts by its last value.
        if (parser.isSet(name) && !readValue(setting, parser.value(name), options, error))
            return false;
    }
    return true;
}

} // namespace server
