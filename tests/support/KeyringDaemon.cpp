/*
 * Runs a secret service for tests and judges it ready or gone by its name on the session bus.
 * start() ends an earlier process first, then launches one whose folders lie below m_home, so what
 * was stored outlasts a restart. stop() resumes a paused process before ending it, because a
 * process halted by SIGSTOP does not act on SIGTERM until it continues.
 */
#include "KeyringDaemon.h"

#include "platform/foundation/Keyring.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <csignal>

namespace test {

namespace {
QDBusServiceWatcher *watch(QDBusServiceWatcher::WatchMode mode) {
    return new QDBusServiceWatcher(QString::fromLatin1(platform::Keyring::kSecretService),
                                   QDBusConnection::sessionBus(), mode);
}
} // namespace

bool KeyringDaemon::start() {
    stop();
    QDir().mkpath(m_home + QStringLiteral("/run"));
    // Mode 0700: a runtime directory is expected to belong to its user alone.
    QFile::setPermissions(m_home + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home + QStringLiteral("/run"));
    m_process = std::make_unique<QProcess>();
    m_process->setProcessEnvironment(env);
    // Watching begins before the launch, so a name registered early is not missed.
    std::unique_ptr<QDBusServiceWatcher> watcher(watch(QDBusServiceWatcher::WatchForRegistration));
    QSignalSpy registered(watcher.get(), &QDBusServiceWatcher::serviceRegistered);
    m_process->start(
        QStringLiteral("gnome-keyring-daemon"),
        {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
    if (!m_process->waitForStarted(10000))
        return false;
    // The password is read from standard input up to its end, so the channel must be closed after
    // writing.
    m_process->write("test-password");
    m_process->closeWriteChannel();
    return platform::Keyring::isRunning() || registered.wait(10000);
}

bool KeyringDaemon::stop() {
    if (!m_process)
        return true;
    resume();
    std::unique_ptr<QDBusServiceWatcher> watcher(watch(QDBusServiceWatcher::WatchForUnregistration));
    QSignalSpy gone(watcher.get(), &QDBusServiceWatcher::serviceUnregistered);
    m_process->terminate();
    m_process->waitForFinished(10000);
    // If the process outlived the ten seconds, the QProcess destructor kills it here.
    m_process.reset();
    return !platform::Keyring::isRunning() || gone.wait(10000);
}

void KeyringDaemon::pause() {
    // The flag is set only after the signal was delivered, so resume() sends SIGCONT only to a
    // process halted here.
    if (isRunning() && !m_paused && ::kill(pid_t(m_process->processId()), SIGSTOP) == 0)
        m_paused = true;
}

void KeyringDaemon::resume() {
    if (m_paused && m_process)
        ::kill(pid_t(m_process->processId()), SIGCONT);
    m_paused = false;
}

} // namespace test
