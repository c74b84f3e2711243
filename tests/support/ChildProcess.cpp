/*
 * Re-runs this test binary as a separate process for one named case and hands back its exit code
 * and output. A variable set in the child's environment is what isChildProcess() later looks for
 * there, so parent and child agree without extra arguments. The library check reads the calling
 * process's own memory map, so it belongs inside the child case.
 */
#include "ChildProcess.h"

#include "AppTest.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>

namespace test {

namespace {
const QString kChildMark = QStringLiteral("YD_TEST_CHILD");
constexpr int kChildLimitMs = 120000;
} // namespace

bool isChildProcess() {
    return qEnvironmentVariableIsSet("YD_TEST_CHILD");
}

ChildResult runChildTest(const QString &testName, const QHash<QString, QString> &environment) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChildMark, QStringLiteral("1"));
    // The child runs the one case it is asked for, whichever shard its parent runs.
    env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    // Applied last, so a caller's entry wins over an inherited value of the same name.
    for (auto it = environment.constBegin(); it != environment.constEnd(); ++it)
        env.insert(it.key(), it.value());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=") + testName, QStringLiteral("--gtest_also_run_disabled_tests")});
    ChildResult result;
    // Also false when the child could not start; exitCode then keeps its initial -1.
    if (!child.waitForFinished(realTimeLimit(kChildLimitMs))) {
        child.kill();
        // Reaps the killed child, so the output read next includes what it wrote before dying.
        child.waitForFinished();
        result.output = child.readAll() + "\n(child did not finish)";
        return result;
    }
    result.output = child.readAll();
    // A crash gives -1, since exitCode() means nothing then.
    result.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    // A filter that matched nothing also exits 0; make that a failure.
    if (!result.output.contains("[  PASSED  ] 1 test"))
        result.exitCode = result.exitCode == 0 ? -2 : result.exitCode;
    return result;
}

bool hasMappedLibrary(const QString &name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    // An unreadable map gives the same answer as a library that is not mapped.
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return QString::fromLatin1(maps.readAll()).contains(name);
}

} // namespace test
