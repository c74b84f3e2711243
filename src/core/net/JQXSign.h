#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The one form parameter "sign" of the calls that log in, verify or credit something.
class JQXSign {
public:
    // The fields as compact JSON (non-ASCII as itself, "/" unescaped), encrypted
    // under the request-signing key (setting "crypto/signingKey") and percent-escaped.
    // nullopt when the key setting is unusable; the caller then sends nothing.
    static std::optional<QString> signedValue(const QJsonObject &fields);
};
