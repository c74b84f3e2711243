// The stand-in as its own program: a stop signal ends it as a normal stop does.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

namespace {

struct StopRow {
    const char *name;
    int signal;
};

class ServerStops : public ::testing::TestWithParam<StopRow> {};

// Without --data the program keeps files (private identity photos among them) in a
// temporary folder; a stop by signal removes it.
TEST_P(ServerStops, TakeTheTemporaryFolderWithThem) {
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../server/yunduoli-server"));
    if (!QFileInfo(program).isExecutable())
        GTEST_SKIP() << "the program is not built next to the tests";
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    QProcess server;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temp.path());
    server.setProcessEnvironment(environment);
    server.start(program, {QStringLiteral("--port"), QStringLiteral("0")});
    ASSERT_TRUE(server.waitForStarted(10000));
    // The port on the first line: the program is up.
    while (!server.canReadLine() && server.state() == QProcess::Running)
        server.waitForReadyRead(10000);
    ASSERT_TRUE(server.canReadLine()) << server.readAllStandardError().toStdString();
    EXPECT_GT(server.readLine().trimmed().toUInt(), 0u);
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);

    ::kill(pid_t(server.processId()), GetParam().signal);
    ASSERT_TRUE(server.waitForFinished(10000));
    EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.exitCode(), 0);
    EXPECT_TRUE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Signals, ServerStops,
                         ::testing::Values(StopRow{"term", SIGTERM}, StopRow{"interrupt", SIGINT}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
