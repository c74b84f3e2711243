/*
 * Gives each test a fresh data root, default settings and a clock that moves only when the test
 * moves it, then puts the process-wide state back. Code under test reaches these through static
 * state, so set-up and tear-down must stay paired. Two waiting helpers run the event loop: one for
 * a fixed few passes, one until a condition holds.
 */
#include "AppTest.h"

#include "platform/foundation/Paths.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ImageLoader.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

namespace test {

void AppTest::SetUp() {
    ASSERT_TRUE(m_dir.isValid());
    platform::Paths::setRootForTesting(m_dir.path());
    platform::UserDefaults::resetForTesting();
    platform::Settings::instance().clearOverrides();
    // The desktop's own keyring is never a test's: the keyring cases start one of their own.
    platform::Settings::instance().setOverride(QStringLiteral("keyring/use"), QStringLiteral("off"));
    platform::Clock::setCurrent(&m_clock);
    // Pictures an earlier test asked for are not this test's.
    ui::ImageLoader::clearEmptyPathRequests();
}

void AppTest::TearDown() {
    // Pending events run while the test's clock and root are still in place.
    processEvents();
    // The clock belongs to the fixture, so the global pointer must not outlive it.
    platform::Clock::setCurrent(nullptr);
    platform::UserDefaults::resetForTesting();
    platform::Settings::instance().clearOverrides();
    platform::Paths::setRootForTesting(QString());
}

void AppTest::advance(qint64 ms) {
    m_clock.advance(ms);
    processEvents();
}

int realTimeLimit(int ms) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // Sanitizers slow the program, so 500 ms becomes 5000.
    constexpr int kSlowdown = 10;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    constexpr int kSlowdown = 10;
#else
    constexpr int kSlowdown = 1;
#endif
#else
    constexpr int kSlowdown = 1;
#endif
    return ms * kSlowdown;
}

bool waitUntil(const std::function<bool()> &pred, int limitMs) {
    // Measured in real time; the test's clock plays no part.
    QDeadlineTimer deadline(realTimeLimit(limitMs));
    // Tested before the deadline, so a condition already true passes even with a limit of 0.
    while (!pred()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

void processEvents() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace test
