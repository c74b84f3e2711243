/*
 * Decodes with Qt's UTF-8 decoder and discards the text on an error.
 */
#include "core/session/StrictUtf8.h"

#include <QStringDecoder>

std::optional<QString> strictUtf8(QByteArrayView bytes) {
    // Stateless makes a sequence cut off at the end an error, not a pending remainder.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}
