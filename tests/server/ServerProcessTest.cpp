// The stand-in as its own program: a stop signal ends it as a normal stop does, and a
// kill loses no acknowledged write.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

namespace {

// The stand-in program built beside the tests; empty when it is not.
QString serverProgram() {
    // Found relative to the test binary, not the working directory. An empty result makes the
    // tests skip instead of fail.
    const QString program =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../server/yunduoli-server"));
    return QFileInfo(program).isExecutable() ? program : QString();
}

// One row per signal; the name becomes the end of the test's name.
struct StopRow {
    const char *name;
    int signal;
};

class ServerStops : public ::testing::TestWithParam<StopRow> {};

// Without --data the program keeps files (private identity photos among them) in a
// temporary folder; a stop by signal removes it.
TEST_P(ServerStops, TakeTheTemporaryFolderWithThem) {
    const QString program = serverProgram();
    if (program.isEmpty())
        GTEST_SKIP() << "the program is not built next to the tests";
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    QProcess server;
    // Starts from the full system environment so that only TMPDIR differs. It must be set before
    // start(), and it gives the program a temporary root that nothing else writes to.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temp.path());
    server.setProcessEnvironment(environment);
    server.start(program, {QStringLiteral("--port"), QStringLiteral("0")});
    ASSERT_TRUE(server.waitForStarted(10000));
    // The port on the first line: the program is up.
    while (!server.canReadLine() && server.state() == QProcess::Running)
        server.waitForReadyRead(10000);
    // The loop also ends when the program exits early, in which case there is no line and its
    // error output explains why.
    ASSERT_TRUE(server.canReadLine()) << server.readAllStandardError().toStdString();
    // Text that is not a number converts to 0, so this also checks that the line holds nothing but
    // a port.
    EXPECT_GT(server.readLine().trimmed().toUInt(), 0u);
    // Proves that the program did create its folder; otherwise the check for an empty root at the
    // end would pass without showing anything.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);

    ::kill(pid_t(server.processId()), GetParam().signal);
    ASSERT_TRUE(server.waitForFinished(10000));
    // A process ended by a signal's default action counts as a crash exit. A normal exit with code
    // 0 shows that the program caught the signal and shut itself down.
    EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.exitCode(), 0);
    EXPECT_TRUE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Signals, ServerStops,
                         ::testing::Values(StopRow{"term", SIGTERM}, StopRow{"interrupt", SIGINT},
                                           StopRow{"hangUp", SIGHUP}, StopRow{"quit", SIGQUIT}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

// Every write the service acknowledged is in its store after the process is killed
// outright (SIGKILL: no teardown, nothing flushed by the program itself).
class RunningServer {
public:
    // Returns once the program has printed its port or has ended. If it never came up, the line is
    // empty and the port 0, so each test checks port() before going on.
    RunningServer(const QString &program, const QString &data) {
        m_process.start(program, {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), data});
        m_process.waitForStarted(10000);
        while (!m_process.canReadLine() && m_process.state() == QProcess::Running)
            m_process.waitForReadyRead(10000);
        m_port = m_process.readLine().trimmed().toUShort();
    }
    ~RunningServer() {
        // A test may already have killed the process and waited for it; then nothing is left to
        // do.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }
    quint16 port() const { return m_port; }
    QProcess &process() { return m_process; }
    // The SMS code the service wrote to its log for the phone.
    QString smsCode(const QString &phone) {
        // Has to match the log line letter for letter, type included, because the code is found by
        // its position right behind this text.
        const QByteArray marker = "SMS code for " + phone.toLatin1() + " (type 1): ";
        // The log arrives on standard error and is collected across calls, as a read takes it out
        // of the process. Up to 100 rounds of at most 100 ms give the line about ten seconds to
        // appear.
        for (int i = 0; i < 100 && !m_log.contains(marker); ++i) {
            m_process.waitForReadyRead(100);
            m_log += m_process.readAllStandardError();
        }
        // The six characters behind the marker are the code; when the marker never came, the
        // result is empty.
        const qsizetype at = m_log.lastIndexOf(marker);
        return at < 0 ? QString() : QString::fromLatin1(m_log.mid(at + marker.size(), 6));
    }

private:
    QProcess m_process;
    quint16 m_port = 0;
    QByteArray m_log;
};

// Blocks in a local event loop until the reply is finished. A failed connection or a body that is
// no JSON object gives an empty object, whose "code" reads as 0 and so fails a comparison with
// 10000.
QJsonObject callServer(QNetworkAccessManager &network, quint16 port, const QString &path, const QByteArray &form) {
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/main/%2").arg(port).arg(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    QNetworkReply *reply = network.post(request, form);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return answer;
}

TEST(ServerCrash, KeepsEveryAcknowledgedWriteThroughAKill) {
    const QString program = serverProgram();
    if (program.isEmpty())
        GTEST_SKIP() << "the program is not built next to the tests";
    QTemporaryDir data;
    QNetworkAccessManager network;
    QStringList phones;
    {
        RunningServer server(program, data.path());
        ASSERT_NE(server.port(), 0);
        for (int i = 0; i < 8; ++i) {
            // The counter is padded to four digits: 3 gives 13700130003, so each round registers a
            // different phone of eleven digits.
            const QString phone = QStringLiteral("1370013%1").arg(i, 4, 10, QLatin1Char('0'));
            // Each account takes three calls in this order: the sign, the SMS code requested with
            // that sign, and the registration with the code read from the log.
            const QString sign =
                callServer(network, server.port(), QStringLiteral("public/getsigncode"), "mobile=" + phone.toLatin1())
                    .value("resultCode")
                    .toObject()
                    .value("sign")
                    .toString();
            ASSERT_EQ(callServer(network, server.port(), QStringLiteral("public/getcode"),
                                 "mobile=" + phone.toLatin1() + "&type=1&sign=" + sign.toLatin1())
                          .value("code")
                          .toInt(),
                      10000);
            const QJsonObject registered =
                callServer(network, server.port(), QStringLiteral("user/register"),
                           "uname=" + phone.toLatin1() + "&mobile=" + phone.toLatin1() +
                               "&passwd=peach_2026&code=" + server.smsCode(phone).toLatin1());
            // This answer is the acknowledgement. Only phones that got it enter the list, so the
            // second half asks for nothing the service had not confirmed.
            ASSERT_EQ(registered.value("code").toInt(), 10000) << registered.value("message").toString().toStdString();
            phones << phone;
        }
        ::kill(pid_t(server.process().processId()), SIGKILL);
        // The first process must be gone before another one opens the same data folder.
        ASSERT_TRUE(server.process().waitForFinished(10000));
    }
    RunningServer again(program, data.path());
    ASSERT_NE(again.port(), 0);
    for (const QString &phone : std::as_const(phones)) {
        // Registering the phone again serves as the probe: the message that it is already
        // registered shows that the new process found the account in the store.
        const QJsonObject a =
            callServer(network, again.port(), QStringLiteral("user/register"),
                       "uname=" + phone.toLatin1() + "&mobile=" + phone.toLatin1() + "&passwd=peach_2026&code=000000");
        EXPECT_EQ(a.value("message").toString(), QStringLiteral("该手机号已注册，请直接登录")) << phone.toStdString();
    }
}

} // namespace

namespace {

// The log a launcher keeps of the service holds the SMS codes; what the service keeps
// beside it (the store, its journals) is its user's alone, also in a folder an older
// run left open to others.
TEST(ServerFiles, AreTheUsersAloneEvenInAFolderLeftOpen) {
    const QString program = serverProgram();
    if (program.isEmpty())
        GTEST_SKIP() << "the program is not built next to the tests";
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // A folder inside the temporary one, because QTemporaryDir creates its own for the owner alone
    // and the test needs one that starts out open.
    const QString data = temp.filePath(QStringLiteral("server"));
    ASSERT_TRUE(QDir().mkpath(data));
    // Everything for the owner, read and enter for group and others: mode 755.
    const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                      QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(data, open));
    QNetworkAccessManager network;
    RunningServer server(program, data);
    ASSERT_NE(server.port(), 0);
    // A write, so the store's journal is there too.
    const QByteArray phone = "13700139999";
    ASSERT_EQ(callServer(network, server.port(), QStringLiteral("public/getsigncode"), "mobile=" + phone)
                  .value("code")
                  .toInt(),
              10000);

    // Masking with these six bits leaves the owner's own rights out of the comparison.
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(data).permissions() & others, QFileDevice::Permissions()) << "the folder is open to others";
    // Hidden and system entries are included so that dot files, sockets and the like are checked
    // too. Only the top level of the folder is listed.
    const QFileInfoList files =
        QDir(data).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    // Without any entry the loop below would pass having checked nothing.
    ASSERT_FALSE(files.isEmpty());
    for (const QFileInfo &file : files)
        EXPECT_EQ(file.permissions() & others, QFileDevice::Permissions()) << file.fileName().toStdString();
}

} // namespace
