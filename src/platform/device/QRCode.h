#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace device {

// QR codes: made with libqrencode, read with zxing-cpp, both in the module yd_qrcode
// that the first code loads. Without the module no code is made or read.
class QRCode {
public:
    // How much of the code may be lost and still read: 7, 15, 25 or 30 per cent.
    enum class CorrectionLevel { L, M, Q, H };
    // Modules of white around the code, so readers find its edges.
    static constexpr int kQuietZone = 2;

    // The code of the text's UTF-8 bytes, black on white, stretched to `size` (each
    // side on its own, as a non-square view asks); one pixel per module when `size`
    // is empty. Null when the text is empty or too long for a QR code.
    static QImage make(const QString &text, const QSize &size = {}, CorrectionLevel level = CorrectionLevel::Q);

    // The text of the first QR code found in the picture; none when it holds none.
    static std::optional<QString> read(const QImage &image);
};

} // namespace device
