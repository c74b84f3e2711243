#pragma once

#include <QProcess>
#include <QString>

#include <memory>

namespace test {

// A gnome-keyring-daemon of the test's own, unlocked with a test password, on the session
// bus the test runs on (tests/desktop/session-bus.sh); its home lies below `home`.
class KeyringDaemon {
public:
    explicit KeyringDaemon(QString home) : m_home(std::move(home)) {}
    ~KeyringDaemon() { stop(); }

    // Starts it (or starts it again, with what it stored) and waits for its bus name.
    bool start();
    // Ends it and waits until its bus name is gone.
    bool stop();
    // Holds it still (SIGSTOP): calls to it wait, unanswered, until resume().
    void pause();
    void resume();
    bool isRunning() const { return m_process && m_process->state() == QProcess::Running; }

private:
    QString m_home;
    std::unique_ptr<QProcess> m_process;
    bool m_paused = false;
};

} // namespace test
