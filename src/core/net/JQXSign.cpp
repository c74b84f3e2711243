/*
 * Turns a set of fields into the signed text of a request: compact JSON, encrypted, then
 * percent-escaped.
 */
#include "core/net/JQXSign.h"

#include "core/net/NSDataASE128.h"
#include "platform/foundation/Logging.h"
#include "platform/foundation/Settings.h"

#include <QJsonDocument>

// QJsonObject keeps its keys sorted, so the order in which the caller inserted the fields does not
// change the text that is encrypted.
std::optional<QString> JQXSign::signedValue(const QJsonObject &fields) {
    // Qt's compact form already writes non-ASCII characters and "/" as themselves.
    const QString json = QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact));
    const QString key = platform::Settings::instance().value(QStringLiteral("crypto/signingKey"));
    const auto cipher = NSDataASE128::AES128EncryptWithPlainText(json, key);
    if (!cipher) {
        qCWarning(lcNet) << "signing key setting is not Base64 of 16 bytes; request not signed";
        return std::nullopt;
    }
    return NSDataASE128::encodeToPercentEscapeString(*cipher);
}
