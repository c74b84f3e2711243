// Start-up: from process start to the first painted frame of the tab bar, and the peak
// resident memory by then, beside a bare Qt Widgets window measured in the same run.
// Run it under a display (xvfb-run) for real figures; offscreen works too.
#include "app/FirstFrameRun.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

struct Sample {
    double ms = 0;
    double kib = 0;
    // Why the run does not count: no first frame, or the program did not end by
    // itself with status 0 (a crash on the way out is a crash).
    QString failure;
};

long long monotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Starts a program, waits for its "first-frame <KiB> <ns>" line, then for its exit. The
// frame's time is the program's own stamp on the shared monotonic clock, so what the
// program does between its frame and writing the line does not count.
Sample measure(const QString &program, const QProcessEnvironment &env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.setStandardErrorFile(QProcess::nullDevice()); // the program's own log
    const long long startNs = monotonicNs();
    process.start(program, {});
    Sample sample;
    while (sample.ms <= 0 && process.waitForReadyRead(30000)) {
        while (process.canReadLine()) {
            const QByteArray line = process.readLine();
            if (line.startsWith("first-frame ")) {
                const QList<QByteArray> fields = line.simplified().split(' ');
                sample.kib = fields.value(1).toDouble();
                sample.ms = double(fields.value(2).toLongLong() - startNs) / 1e6;
                break;
            }
        }
    }
    if (sample.ms <= 0)
        sample.failure = QStringLiteral("no first frame reported");
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(10000);
        sample.failure = QStringLiteral("did not quit after its first frame");
    } else if (process.exitStatus() != QProcess::NormalExit) {
        sample.failure = QStringLiteral("crashed with signal %1").arg(process.exitCode());
    } else if (process.exitCode() != 0) {
        sample.failure = QStringLiteral("exit status %1").arg(process.exitCode());
    }
    return sample;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// A reachable service: it takes the program's connections and answers nothing before the
// first frame, as a real one, a network away, does not either.
class SilentService {
public:
    bool listen() {
        m_server.setListenBacklogSize(256);
        return m_server.listen(QHostAddress::LocalHost);
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }
    // The connections of a program that has quit.
    void dropConnections() {
        while (m_server.waitForNewConnection(0))
            delete m_server.nextPendingConnection();
    }

private:
    QTcpServer m_server;
};

struct Figures {
    double appMs, appKib, bareMs, bareKib;
};

// Rounds of the bare window and the program in turn; false when a run failed.
bool measureRounds(int rounds, const QProcessEnvironment &env, SilentService *service, Figures *out) {
    std::vector<double> appMs, appKib, bareMs, bareKib;
    for (int i = 0; i < rounds; ++i) {
        const Sample bare = measure(QStringLiteral(YD_BARE_WINDOW), env);
        const Sample program = measure(QStringLiteral(YD_PROGRAM), env);
        if (service)
            service->dropConnections();
        for (const auto &[name, sample] : {std::pair{YD_BARE_WINDOW, &bare}, std::pair{YD_PROGRAM, &program}}) {
            if (!sample->failure.isEmpty()) {
                std::fprintf(stderr, "round %d: %s: %s\n", i + 1, name, qPrintable(sample->failure));
                return false;
            }
        }
        bareMs.push_back(bare.ms);
        bareKib.push_back(bare.kib);
        appMs.push_back(program.ms);
        appKib.push_back(program.kib);
    }
    *out = {median(appMs), median(appKib), median(bareMs), median(bareKib)};
    return true;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 9;

    SilentService service;
    if (!service.listen()) {
        std::fprintf(stderr, "no local port for the service\n");
        return 1;
    }
    QTemporaryDir data;
    const auto environment = [&data](const QString &serviceUrl) {
        QProcessEnvironment env = firstFrameEnvironment(data.path(), QStringLiteral("1"), serviceUrl);
        if (!env.contains(QStringLiteral("DISPLAY")) && !env.contains(QStringLiteral("QT_QPA_PLATFORM")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Without a session bus each program would start one for its accessibility bridge
        // (dbus-launch --autolaunch): 20-30 ms that swing with the daemon's state, the
        // same for both, and no part of start-up on a desktop, where the bus is there.
        if (!env.contains(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")))
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
        return env;
    };
    const QProcessEnvironment env = environment(service.url());
    // Offline, the refused calls put the network tip into the first frame.
    const QProcessEnvironment offline = environment(refusingService());

    Figures start{}, offlineStart{};
    if (!measureRounds(rounds, env, &service, &start) || !measureRounds(rounds, offline, nullptr, &offlineStart))
        return 1;
    std::printf("median of %d rounds (%s)\n", rounds,
                qgetenv("QT_QPA_PLATFORM").isEmpty() && qEnvironmentVariableIsSet("DISPLAY") ? "display" : "offscreen");
    std::printf("bare window: first frame %.0f ms, peak resident %.1f MiB\n", start.bareMs, start.bareKib / 1024);
    std::printf("program:     first frame %.0f ms, peak resident %.1f MiB\n", start.appMs, start.appKib / 1024);
    std::printf("time ratio   %.2f (target at most 1.3)\n", start.appMs / start.bareMs);
    std::printf("memory ratio %.2f (target at most 1.5)\n", start.appKib / start.bareKib);
    std::printf("offline (the service refuses): first frame %.0f ms against %.0f ms (ratio %.2f), "
                "peak resident %.1f MiB (ratio %.2f)\n",
                offlineStart.appMs, offlineStart.bareMs, offlineStart.appMs / offlineStart.bareMs,
                offlineStart.appKib / 1024, offlineStart.appKib / offlineStart.bareKib);
    return 0;
}
