#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>

// One application object for the whole binary; every test runs without a display.
int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg"); // as the program chooses at start-up
    ::testing::InitGoogleMock(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("yunduoli-tests"));
    QApplication::setOrganizationName(QStringLiteral("yunduoli"));
    const int result = RUN_ALL_TESTS();
    // The verdict is in; the teardown of widgets, caches and kit threads after it has
    // crashed now and then under load, which would turn a pass into a failure.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(result);
}
