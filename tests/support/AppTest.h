#pragma once

#include "platform/foundation/Clock.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

namespace test {

// Base fixture: each case gets its own data folder (user defaults, keychain, caches),
// fresh settings overrides and a virtual clock that only moves when told.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    platform::VirtualClock &clock() { return m_clock; }
    // Moves the virtual clock, then lets queued main-thread work run.
    void advance(qint64 ms);
    QString dataRoot() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    platform::VirtualClock m_clock;
};

// A bound on real time for this build: under the sanitizers everything runs several
// times slower (password hashing most), and the bound grows with it.
int realTimeLimit(int ms);

// Runs the event loop until pred() holds; real time only bounds how long a broken
// test can hang, it is never what a test waits for.
bool waitUntil(const std::function<bool()> &pred, int limitMs = 5000);
// Lets what is already queued on the main thread run.
void processEvents();

} // namespace test
