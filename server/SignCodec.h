#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace server {

// Undoes the client's "sign" form field as the form decoding hands it over: one more
// percent-decoding, Base64, AES-128-ECB with PKCS#7 under the 16-byte key, JSON object.
// Anything that fails on the way gives nullopt.
std::optional<QJsonObject> decodeSignValue(const QString &value, const QByteArray &key);

// decodeSignValue under the key of the setting "crypto/signingKey"; nullopt also when
// that setting is not Base64 of at least 16 bytes.
std::optional<QJsonObject> decodeSign(const QString &value);

// The 16-byte AES key from the Base64 setting text; empty when it is not one.
QByteArray signingKeyFromSetting(const QString &base64);

} // namespace server
