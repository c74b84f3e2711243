// libqrencode and zxing-cpp behind device::QRCodeCodec, loaded with the first QR code.
#include "platform/device/QRCodeCodec.h"

#include <QObject>

#include <qrencode.h>

// Must stand before the ZXing include: it makes text() return a UTF-8 std::string, which read()
// passes to fromStdString().
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <memory>

namespace device {

namespace {
// Level 2 and numbers outside 0 to 3 fall to the default, Q.
QRecLevel toQrLevel(int level) {
    switch (level) {
    case 0:
        return QR_ECLEVEL_L;
    case 1:
        return QR_ECLEVEL_M;
    case 3:
        return QR_ECLEVEL_H;
    default:
        return QR_ECLEVEL_Q;
    }
}
} // namespace

class QRCodeModule : public QObject, public QRCodeCodec {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID YD_QRCODE_CODEC_IID)
    Q_INTERFACES(device::QRCodeCodec)
public:
    QImage make(const QByteArray &bytes, int level, int quietZone) override {
        // Version 0 lets libqrencode pick the smallest code that fits. The deleter frees the
        // result on both ways out, and a null one is not freed.
        std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
            QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0,
                              toQrLevel(level)),
            &QRcode_free);
        if (!code)
            return {};
        const int width = code->width;
        // The quiet zone counts on both sides: a code 21 modules wide with a zone of 2 gives 25
        // pixels.
        const int side = width + 2 * quietZone;
        QImage image(side, side, QImage::Format_Grayscale8);
        // White everywhere first, so the loops write only the dark modules and the quiet zone
        // needs no step of its own.
        image.fill(255);
        for (int y = 0; y < width; ++y) {
            // Rows of a QImage are padded to four bytes, 28 for a width of 25, so each row's start
            // is asked for and not computed from the width.
            uchar *line = image.scanLine(y + quietZone);
            for (int x = 0; x < width; ++x) {
                if (code->data[y * width + x] & 1) // bit 0: a dark module
                    line[x + quietZone] = 0;
            }
        }
        return image;
    }

    std::optional<QString> read(const QImage &grey) override {
        ZXing::DecodeHints hints;
        hints.setFormats(ZXing::BarcodeFormat::QRCode);
        hints.setTryHarder(true);
        hints.setTryRotate(true);
        // Codes made here (and by most phones) carry UTF-8 without saying so.
        hints.setCharacterSet("UTF-8");
        // The view only points at the picture's pixels, so the picture must outlive the decoding.
        // The row length is passed because of the padding.
        const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                    int(grey.bytesPerLine()));
        const ZXing::Result result = ZXing::ReadBarcode(view, hints);
        if (!result.isValid())
            return std::nullopt;
        return QString::fromStdString(result.text());
    }
};

} // namespace device

#include "QRCodeModule.moc"
