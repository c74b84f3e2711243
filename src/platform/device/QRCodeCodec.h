#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QtPlugin>

#include <optional>

namespace device {

// Making and reading QR codes: libqrencode and zxing-cpp in the module `yd_qrcode`, so
// only a program that shows or reads a code maps them.
class QRCodeCodec {
public:
    virtual ~QRCodeCodec() = default;
    // The code of `bytes` (8-bit mode), one pixel per module, black on white, with a
    // quiet zone of `quietZone` modules; `level` 0..3 is L, M, Q, H. Null when the bytes
    // are too long for a QR code.
    virtual QImage make(const QByteArray &bytes, int level, int quietZone) = 0;
    // The text of the first QR code found in a grey picture (UTF-8 unless it says else).
    virtual std::optional<QString> read(const QImage &grey) = 0;
};

// The module, loaded by the first call and kept; null where it is missing.
QRCodeCodec *qrCodeCodec();

} // namespace device

#define YD_QRCODE_CODEC_IID "com.yunduoli.QRCodeCodec/1"
Q_DECLARE_INTERFACE(device::QRCodeCodec, YD_QRCODE_CODEC_IID)
