#pragma once

#include "platform/foundation/ProcessMemory.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <functional>

// For the start-up benchmark and test, and the bare window they compare with. The frame
// is on screen once the window event in which the marker widget painted has been handled
// (Qt paints and flushes a window within one event). Then it prints
// "first-frame <peak resident KiB> <monotonic ns>" to stdout and quits; work the program
// posted for after its first frame does not count.
class FirstFrameProbe : public QObject {
public:
    using Marker = bool (*)(const QObject *);
    // `beforeReport` prints what else the measuring program asked for.
    explicit FirstFrameProbe(Marker isMarker, std::function<void()> beforeReport = {})
        : m_isMarker(isMarker), m_beforeReport(std::move(beforeReport)) {}

    // In the program: installs the probe on the application when YUNDUOLI_FIRST_FRAME_PROBE
    // asks for it; "libraries" also prints "library <file>" for each shared object loaded.
    static void installIfRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (m_reported)
            return false;
        if (event->type() == QEvent::Paint && m_isMarker(watched)) {
            m_markerPainted = true;
            return false;
        }
        const bool drawsWindow = event->type() == QEvent::Expose || event->type() == QEvent::UpdateRequest;
        if (!drawsWindow || !watched->isWindowType() || m_delivering)
            return false;
        // Delivered here, so the time is taken once the frame is flushed.
        m_delivering = true;
        watched->event(event);
        m_delivering = false;
        if (m_markerPainted)
            report();
        return true;
    }

private:
    void report() {
        m_reported = true;
        const long long ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        const long kib = platform::peakResidentKiB();
        if (m_beforeReport)
            m_beforeReport();
        std::printf("first-frame %ld %lld\n", kib, ns);
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    }

    Marker m_isMarker;
    std::function<void()> m_beforeReport;
    bool m_markerPainted = false;
    bool m_delivering = false;
    bool m_reported = false;
};
