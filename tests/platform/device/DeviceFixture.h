#pragma once

#include "AppTest.h"

#include "platform/device/FileChooser.h"
#include "platform/device/Phone.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace test {

// Device cases: no answer left queued for the file chooser, no phone opener left
// installed, and a folder for the files a case chooses.
class DeviceTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(files.isValid());
        device::FileChooser::clearAnswersForTesting();
    }
    void TearDown() override {
        device::FileChooser::clearAnswersForTesting();
        device::Phone::setOpenerForTesting(nullptr);
        AppTest::TearDown();
    }

    QString writeFile(const QString &name, const QByteArray &bytes) {
        const QString path = files.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QString writePicture(const QString &name, const QSize &size, QColor color = Qt::red) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        const QString path = files.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    QTemporaryDir files;
};

} // namespace test
