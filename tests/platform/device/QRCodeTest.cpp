/*
 * Makes QR codes, reads them back and checks what happens when there is no code to make or find.
 * The module cases come in pairs: a QRCodeModule case starts a child process that runs one named
 * QRCodeModuleChild case and passes if it exits with 0. They need a process of their own because a
 * library stays mapped once an earlier case has made a code.
 */
#include "platform/device/QRCode.h"
#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <QPainter>

using device::QRCode;

namespace {

struct RoundTripCase {
    const char *name;
    QString text;
    // Empty asks for the code's natural size, one pixel for each module.
    QSize size;
};

class QRCodeRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(QRCodeRoundTripTest, AMadeCodeReadsBackToItsText) {
    const RoundTripCase &c = GetParam();
    const QImage code = QRCode::make(c.text, c.size);
    ASSERT_FALSE(code.isNull());
    // With an empty size the picture's dimensions follow from the text, so there is nothing to
    // compare.
    if (!c.size.isEmpty()) {
        EXPECT_EQ(code.size(), c.size);
    }
    const auto read = QRCode::read(code);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, c.text);
}

// At 300 by 180 the modules become oblong, and 600 characters make them small; the reader has to
// cope with both.
INSTANTIATE_TEST_SUITE_P(
    Cases, QRCodeRoundTripTest,
    ::testing::Values(RoundTripCase{"TribeLink", QStringLiteral("yunduoli://im.yunduoli.com/searchTribe?tribeId=123"),
                                    QSize(200, 200)},
                      RoundTripCase{"ChineseText", QStringLiteral("云朵狸 摇一摇：石家庄长安区"), QSize(240, 240)},
                      RoundTripCase{"StretchedToANonSquareView", QStringLiteral("https://www.yunduoli.com/"),
                                    QSize(300, 180)},
                      RoundTripCase{"OnePixelPerModule", QStringLiteral("10086"), QSize()},
                      RoundTripCase{"LongText", QString(600, QLatin1Char('x')), QSize(600, 600)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(QRCodeTest, AMadeCodeIsBlackOnWhiteWithAQuietZone) {
    const QImage code = QRCode::make(QStringLiteral("a"));
    // Version 1: 21 modules and the white border on each side.
    EXPECT_EQ(code.width(), 21 + 2 * QRCode::kQuietZone);
    // The picture's corner lies in the white border, and the code itself begins kQuietZone pixels
    // in from each side.
    EXPECT_EQ(qGray(code.pixel(0, 0)), 255);
    EXPECT_EQ(qGray(code.pixel(QRCode::kQuietZone, QRCode::kQuietZone)), 0) << "the finder pattern's corner";
}

TEST(QRCodeTest, NothingToEncodeOrTooMuchGivesNoCode) {
    EXPECT_TRUE(QRCode::make(QString()).isNull());
    // Even the largest QR code holds fewer than 3000 bytes, so 5000 characters can't fit; the
    // result is a null image, not a code with part of the text.
    EXPECT_TRUE(QRCode::make(QString(5000, QLatin1Char('x')), QSize(100, 100)).isNull());
}

TEST(QRCodeTest, APictureWithoutACodeReadsAsNone) {
    QImage blank(200, 200, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_FALSE(QRCode::read(blank));
    // A null image is accepted as input and reads as no code.
    EXPECT_FALSE(QRCode::read(QImage()));
}

TEST(QRCodeTest, ACodeInsideALargerPhotoIsFound) {
    QImage photo(640, 480, QImage::Format_RGB32);
    photo.fill(QColor(200, 210, 190));
    {
        // In its own scope because its destructor ends the painting, which has to be over before
        // the photo is read.
        QPainter p(&photo);
        // A second dark shape on a tinted background, so the reader has to find the code rather
        // than take the first dark area.
        p.fillRect(QRect(40, 40, 120, 60), Qt::darkBlue);
        p.drawImage(QPoint(300, 150), QRCode::make(QStringLiteral("tel:10086"), QSize(180, 180)));
    }
    const auto read = QRCode::read(photo);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, QStringLiteral("tel:10086"));
}

// libqrencode and zxing-cpp live in the module yd_qrcode, mapped by the first code.

TEST(QRCodeModuleChild, LoadsWithTheFirstCode) {
    YD_CHILD_PROCESS_ONLY();
    // Checked before make(), which brings the library in; the same question afterwards must give
    // the opposite answer.
    EXPECT_FALSE(test::hasMappedLibrary(QStringLiteral("libqrencode")));
    EXPECT_FALSE(test::hasMappedLibrary(QStringLiteral("libZXing")));
    const QImage code = QRCode::make(QStringLiteral("yunduoli"));
    EXPECT_FALSE(code.isNull());
    EXPECT_TRUE(test::hasMappedLibrary(QStringLiteral("libqrencode")));
}

TEST(QRCodeModuleChild, WithoutTheModuleNoCodeIsMadeOrRead) {
    YD_CHILD_PROCESS_ONLY();
    // The parent case points the module at a path that doesn't exist, and the failed load must end
    // in a null image, as for a text that can't be encoded.
    EXPECT_TRUE(QRCode::make(QStringLiteral("yunduoli"), QSize(100, 100)).isNull());
    QImage white(100, 100, QImage::Format_Grayscale8);
    white.fill(255);
    EXPECT_FALSE(QRCode::read(white).has_value());
}

TEST(QRCodeModule, IsNotMappedBeforeTheFirstCode) {
    // The child finds its case by this text, so renaming the suite or the test means changing it
    // here too.
    const test::ChildResult child = test::runChildTest(QStringLiteral("QRCodeModuleChild.LoadsWithTheFirstCode"));
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
}

TEST(QRCodeModule, AMissingModuleMakesAndReadsNothing) {
    // The setting goes to the child alone, so the codes made in this process still find their
    // module.
    const test::ChildResult child =
        test::runChildTest(QStringLiteral("QRCodeModuleChild.WithoutTheModuleNoCodeIsMadeOrRead"),
                           {{QStringLiteral("YUNDUOLI_QRCODE_MODULE"), QStringLiteral("/nonexistent/yd_qrcode.so")}});
    // The child's own output is added to a failure, since its failed checks aren't reported here.
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
}

} // namespace
