// Start-up: from process start to the first painted frame of the tab bar, and the peak
// resident memory by then, beside a bare Qt Widgets window measured in the same run.
// Run it under a display (xvfb-run) for real figures; offscreen works too.
#include "app/FirstFrameRun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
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

// Starts a program, waits for its "first-frame <KiB>" line, then for its exit.
Sample measure(const QString &program, const QProcessEnvironment &env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.setStandardErrorFile(QProcess::nullDevice()); // the program's own log
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    Sample sample;
    while (sample.ms <= 0 && process.waitForReadyRead(30000)) {
        while (process.canReadLine()) {
            const QByteArray line = process.readLine();
            if (line.startsWith("first-frame ")) {
                sample.ms = double(timer.nsecsElapsed()) / 1e6;
                sample.kib = line.mid(12).trimmed().toDouble();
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

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 9;

    QTemporaryDir data;
    QProcessEnvironment env = firstFrameEnvironment(data.path(), QStringLiteral("1"));
    if (!env.contains(QStringLiteral("DISPLAY")) && !env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    std::vector<double> appMs, appKib, bareMs, bareKib;
    for (int i = 0; i < rounds; ++i) {
        const Sample bare = measure(QStringLiteral(YD_BARE_WINDOW), env);
        const Sample program = measure(QStringLiteral(YD_PROGRAM), env);
        for (const auto &[name, sample] : {std::pair{YD_BARE_WINDOW, &bare}, std::pair{YD_PROGRAM, &program}}) {
            if (!sample->failure.isEmpty()) {
                std::fprintf(stderr, "round %d: %s: %s\n", i + 1, name, qPrintable(sample->failure));
                return 1;
            }
        }
        bareMs.push_back(bare.ms);
        bareKib.push_back(bare.kib);
        appMs.push_back(program.ms);
        appKib.push_back(program.kib);
    }
    const double tMs = median(appMs), bMs = median(bareMs), tKib = median(appKib), bKib = median(bareKib);
    std::printf("median of %d rounds (%s)\n", rounds,
                qgetenv("QT_QPA_PLATFORM").isEmpty() && qEnvironmentVariableIsSet("DISPLAY") ? "display" : "offscreen");
    std::printf("bare window: first frame %.0f ms, peak resident %.1f MiB\n", bMs, bKib / 1024);
    std::printf("program:     first frame %.0f ms, peak resident %.1f MiB\n", tMs, tKib / 1024);
    std::printf("time ratio   %.2f (target at most 1.3)\n", tMs / bMs);
    std::printf("memory ratio %.2f (target at most 1.5)\n", tKib / bKib);
    return 0;
}
