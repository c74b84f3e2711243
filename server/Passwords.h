#pragma once

#include <QString>

namespace server {

// Login passwords are kept only as "pbkdf2_sha256$<iterations>$<salt>$<hash>"
// (PBKDF2-HMAC-SHA256, a random salt per account, Base64 parts).
namespace passwords {

QString hash(const QString &password);
bool verify(const QString &password, const QString &stored);
// The rule the account pages check before sending: 6 to 20 word characters of any script.
bool acceptable(const QString &password);

} // namespace passwords
} // namespace server
