/*
 * Turns text into QR pictures and pictures back into text through a codec that a module supplies.
 * Both directions get it from qrCodeCodec() and give an empty result when that is null. make()
 * encodes first and scales last, while read() converts the picture to grey first, the format the
 * codec takes.
 */
#include "platform/device/QRCode.h"

#include "platform/device/QRCodeCodec.h"
#include "platform/foundation/Logging.h"
#include "platform/foundation/ModulePath.h"

namespace device {

namespace {
// "qrcode/module" (YUNDUOLI_QRCODE_MODULE) names another copy.
QString builtModule() {
#ifdef YD_QRCODE_MODULE
    return QStringLiteral(YD_QRCODE_MODULE);
#else
    return {};
#endif
}
} // namespace

QRCodeCodec *qrCodeCodec() {
    // A null result is kept as well, so a module that failed to load is not tried again in this
    // run.
    static QRCodeCodec *codec = platform::loadModule<QRCodeCodec>(QStringLiteral("qrcode/module"),
                                                                  QStringLiteral("yd_qrcode.so"), builtModule());
    return codec;
}

QImage QRCode::make(const QString &text, const QSize &size, CorrectionLevel level) {
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty())
        return {};
    QRCodeCodec *codec = qrCodeCodec();
    // The cast relies on the enumerators standing in the order L, M, Q, H, which gives the codec's
    // 0 to 3.
    const QImage image = codec ? codec->make(bytes, int(level), kQuietZone) : QImage();
    if (image.isNull()) {
        qCWarning(lcUi) << "no QR code for a text of" << bytes.size() << "bytes";
        return {};
    }
    if (size.isEmpty())
        return image;
    // Nearest-neighbour keeps the modules sharp.
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

std::optional<QString> QRCode::read(const QImage &image) {
    QRCodeCodec *codec = image.isNull() ? nullptr : qrCodeCodec();
    if (!codec)
        return std::nullopt;
    return codec->read(image.convertToFormat(QImage::Format_Grayscale8));
}

} // namespace device
