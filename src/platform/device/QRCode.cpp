#include "platform/device/QRCode.h"

#include "platform/foundation/Logging.h"

#include <qrencode.h>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <memory>

namespace device {

namespace {
QRecLevel toQrLevel(QRCode::CorrectionLevel level) {
    switch (level) {
    case QRCode::CorrectionLevel::L:
        return QR_ECLEVEL_L;
    case QRCode::CorrectionLevel::M:
        return QR_ECLEVEL_M;
    case QRCode::CorrectionLevel::Q:
        return QR_ECLEVEL_Q;
    case QRCode::CorrectionLevel::H:
        return QR_ECLEVEL_H;
    }
    return QR_ECLEVEL_Q;
}
} // namespace

QImage QRCode::make(const QString &text, const QSize &size, CorrectionLevel level) {
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty())
        return {};
    // 8-bit mode keeps the UTF-8 bytes exactly as they are.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0,
                          toQrLevel(level)),
        &QRcode_free);
    if (!code) {
        qCWarning(lcUi) << "no QR code for a text of" << bytes.size() << "bytes";
        return {};
    }
    const int width = code->width;
    const int side = width + 2 * kQuietZone;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < width; ++y) {
        uchar *line = image.scanLine(y + kQuietZone);
        for (int x = 0; x < width; ++x) {
            if (code->data[y * width + x] & 1) // bit 0: a dark module
                line[x + kQuietZone] = 0;
        }
    }
    if (size.isEmpty())
        return image;
    // Nearest-neighbour keeps the modules sharp.
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

std::optional<QString> QRCode::read(const QImage &image) {
    if (image.isNull())
        return std::nullopt;
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    // Codes made here (and by most phones) carry UTF-8 without saying so.
    hints.setCharacterSet("UTF-8");
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return std::nullopt;
    return QString::fromStdString(result.text());
}

} // namespace device
