#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// UTF-8 bytes as text, or nullopt when they are not valid UTF-8 (a broken or cut
// sequence, an encoded surrogate). A leading byte-order mark is kept as a character.
std::optional<QString> strictUtf8(QByteArrayView bytes);
