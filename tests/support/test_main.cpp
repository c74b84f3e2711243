#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>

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
    // The process ends through its normal teardown: a crash there is a fault of the
    // program, and the tests are where it shows.
    return RUN_ALL_TESTS();
}
