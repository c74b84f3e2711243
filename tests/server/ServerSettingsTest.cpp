// The stand-in's waits and caps: set from its settings file and its command line,
// the command line winning, and listed by --help.
#include "server/ServerSettings.h"

#include <gtest/gtest.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The path is returned after the QFile has gone out of scope, which flushes and closes it, so
// whoever reads the settings next sees the whole text. The QTemporaryDir must outlive that
// reading, because its destructor removes the folder and the file in it.
QString writeSettings(const QTemporaryDir &dir, const QByteArray &text) {
    const QString path = dir.filePath(QStringLiteral("server.ini"));
    QFile file(path);
    // An ASSERT would not compile here, since it returns nothing and this helper returns a path.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
}

// Goes through two stages that can each fail: the parser refuses unknown options and missing
// values, then applySettings judges the values themselves. Either way the result is false, with
// the reason in error.
bool parse(const QStringList &arguments, server::Options &options, QString *error) {
    QCommandLineParser parser;
    server::addSettingOptions(parser);
    // QCommandLineParser takes the first entry for the program's name and skips it, so without
    // this one the first real argument would be lost. parse() reports a failure, whereas process()
    // would end the test program.
    if (!parser.parse(QStringList{QStringLiteral("yunduoli-server")} + arguments)) {
        *error = parser.errorText();
        return false;
    }
    return server::applySettings(parser, options, error);
}

TEST(ServerSettings, TheFileSetsWaitsAndTheCommandLineWins) {
    QTemporaryDir dir;
    // payoutBindSecs stands both here, as 7, and on the command line, as 0; the other keys come
    // from one place each.
    const QString path = writeSettings(dir, "[server]\nidentityReviewSecs=5\npayoutBindSecs=7\nmaxFormFields=50\n"
                                            "paymentSecret=s3cret\n");
    server::Options options;
    QString error;
    ASSERT_TRUE(parse({"--settings", path, "--payoutBindSecs", "0", "--shakesPerDay", "3"}, options, &error))
        << error.toStdString();
    EXPECT_EQ(options.identityReviewSecs, 5);
    // The command line's 0 beats the file's 7, and zero counts as a value given, not as an option
    // left out.
    EXPECT_EQ(options.payoutBindSecs, 0);
    EXPECT_EQ(options.maxFormFields, 50);
    EXPECT_EQ(options.shakesPerDay, 3);
    EXPECT_EQ(options.paymentSecret, QStringLiteral("s3cret"));
    // Compared with a fresh Options rather than a written number, so changing the default does not
    // break the test.
    EXPECT_EQ(options.sessionIdleSecs, server::Options().sessionIdleSecs) << "untouched";
}

// One refused input, given as file text, as arguments, or both. The name becomes part of the
// test's name, where gtest takes letters, digits and underscores.
struct BadSetting {
    const char *name;
    QByteArray file;
    QStringList arguments;
};

class BadSettings : public ::testing::TestWithParam<BadSetting> {};

TEST_P(BadSettings, AreRefusedWithTheReason) {
    QTemporaryDir dir;
    QStringList arguments = GetParam().arguments;
    // Empty file text means that no --settings is passed at all, so a row cannot stand for an
    // empty settings file.
    if (!GetParam().file.isEmpty())
        arguments << QStringLiteral("--settings") << writeSettings(dir, GetParam().file);
    server::Options options;
    QString error;
    EXPECT_FALSE(parse(arguments, options, &error));
    EXPECT_FALSE(error.isEmpty());
}

// The unknown key differs from identityReviewSecs by its last letter, so a misspelt key is refused
// and not passed over. 2592000 s is 2,592,000,000 ms, past the 2,147,483,647 that a signed 32-bit
// timer holds. largestWait is the greatest 64-bit signed number, so it parses and must fail on its
// bounds; pastANumber is one more and does not fit.
INSTANTIATE_TEST_SUITE_P(Rows, BadSettings,
                         ::testing::Values(BadSetting{"notANumber", {}, {"--identityReviewSecs", "soon"}},
                                           BadSetting{"belowItsLeast", {}, {"--maxFormFields", "0"}},
                                           BadSetting{"unknownKey", "[server]\nidentityReviewSec=5\n", {}},
                                           BadSetting{"badValueInFile", "[server]\nsessionIdleSecs=-3\n", {}},
                                           BadSetting{"missingFile", {}, {"--settings", "/nonexistent/server.ini"}},
                                           // Waits past their most once wrapped when made timers.
                                           BadSetting{"aMonthIdle", {}, {"--idleConnectionSecs", "2592000"}},
                                           BadSetting{
                                               "largestWait", "[server]\nrequestArrivalSecs=9223372036854775807\n", {}},
                                           BadSetting{"pastANumber", {}, {"--relaySignInSecs", "9223372036854775808"}},
                                           BadSetting{"aTerabyteBody", {}, {"--maxBodyBytes", "1099511627776"}}),
                         [](const auto &info) { return std::string(info.param.name); });

// 49.7 days of idleness once closed connections after 0.7 s: a value past its most is
// refused, and the message says what is allowed.
TEST(ServerSettings, AValuePastItsMostIsRefusedWithItsBounds) {
    server::Options options;
    QString error;
    // 4294968 s is 4,294,968,000 ms, which is 704 ms more than 2^32 (4,294,967,296): cut to 32
    // bits, the wait would be those 0.7 s.
    EXPECT_FALSE(parse({"--idleConnectionSecs", "4294968"}, options, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("idleConnectionSecs"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("from 1 to 86400"))) << error.toStdString();
    // A refused value must not reach the options, so the field still holds its default.
    EXPECT_EQ(options.idleConnectionSecs, server::Options().idleConnectionSecs);
    // Walks the whole table, so a setting added there has its default checked without a new test.
    // The field is a pointer to a member of Options, applied here to a default-made one.
    for (const server::NumericSetting &setting : server::numericSettings()) {
        const qint64 value = server::Options().*setting.field;
        EXPECT_TRUE(value >= setting.least && value <= setting.most) << setting.name << " defaults outside its bounds";
    }
}

TEST(ServerSettings, HelpListsEverySetting) {
    // Found relative to the test program's own folder, so this depends on how the build lays out
    // its directories.
    const QString program =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../server/yunduoli-server"));
    if (!QFileInfo(program).isExecutable())
        GTEST_SKIP() << "the program is not built next to the tests";
    QProcess process;
    process.start(program, {QStringLiteral("--help")});
    // False when the program could not start as well as when it runs past ten seconds.
    ASSERT_TRUE(process.waitForFinished(10000));
    const QString help = QString::fromUtf8(process.readAllStandardOutput()).simplified(); // lines wrap
    EXPECT_TRUE(help.contains(QStringLiteral("--settings")));
    for (const server::NumericSetting &setting : server::numericSettings()) {
        EXPECT_TRUE(help.contains(QStringLiteral("--") + QLatin1String(setting.name))) << setting.name;
        // The comma closes the number: a default of 5 is not found in a text saying 50.
        EXPECT_TRUE(help.contains(QStringLiteral("Default %1,").arg(server::Options().*setting.field))) << setting.name;
    }
}

} // namespace
