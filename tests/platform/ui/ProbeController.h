/*
 * A test page that appends a line to a caller's log for each load or appearance callback, so tests
 * can compare the order across several pages.
 */
#pragma once

#include "platform/ui/ViewController.h"

#include <QStringList>

#include <functional>

namespace test {

// A page that writes its life into a shared log: "A.didLoad", "A.willAppear"...
class ProbeController : public ui::ViewController {
public:
    ProbeController(const QString &name, QStringList *log, QObject *parent = nullptr)
        : ui::ViewController(parent), m_name(name), m_log(log) {
        setObjectName(name);
        setTitle(name);
    }

    // Runs inside viewWillAppear, after the log line.
    std::function<void()> onWillAppear;

    void viewDidLoad() override { write(QStringLiteral("didLoad")); }
    void viewWillAppear(bool) override {
        write(QStringLiteral("willAppear"));
        // Calling an empty std::function would throw, so the hook is optional.
        if (onWillAppear)
            onWillAppear();
    }
    void viewDidAppear(bool) override { write(QStringLiteral("didAppear")); }
    void viewWillDisappear(bool) override { write(QStringLiteral("willDisappear")); }
    void viewDidDisappear(bool) override { write(QStringLiteral("didDisappear")); }

private:
    void write(const QString &what) {
        // A null log silences the page. The log is not owned and has to outlive it.
        if (m_log)
            m_log->append(m_name + QLatin1Char('.') + what);
    }
    QString m_name;
    QStringList *m_log;
};

} // namespace test
