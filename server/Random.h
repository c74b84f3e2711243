#pragma once

#include <QByteArray>
#include <QString>

namespace server {

// Unpredictable values (tokens, nonces, codes) from the system's secure source.
QByteArray randomBytes(int count);
QString randomHex(int byteCount);
QString randomDigits(int count);

} // namespace server
