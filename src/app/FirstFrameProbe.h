#pragma once

#include <QObject>

// For the start-up benchmark and test: when YUNDUOLI_FIRST_FRAME_PROBE is set, the first
// paint of the tab bar prints "first-frame <peak resident KiB>" to stdout and quits; set
// to "libraries", it prints "library <file>" for each shared object loaded by then first.
class FirstFrameProbe : public QObject {
    Q_OBJECT
public:
    // Installs the probe on the application when the variable asks for it.
    static void installIfRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_reported = false;
};
