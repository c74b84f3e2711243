/*
 * Turns a password into one text that carries its own salt and iteration count, and checks later
 * attempts against it. verify derives with the count found in the stored text, so a changed
 * kIterations applies to new hashes while earlier ones still verify.
 */
#include "server/Passwords.h"

#include "server/Random.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRegularExpression>
#include <QStringList>

namespace server::passwords {

namespace {

constexpr int kIterations = 100000;
// Part of the stored form: with another length here, verify would refuse the hashes already
// stored.
constexpr int kHashBytes = 32;
const QString kScheme = QStringLiteral("pbkdf2_sha256");

QByteArray derive(const QString &password, const QByteArray &salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              kHashBytes);
}

} // namespace

QString hash(const QString &password) {
    const QByteArray salt = Random::system().bytes(16);
    // Base64 has no '$', so splitting the text in verify gives back exactly these four parts.
    return QStringList{kScheme, QString::number(kIterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(derive(password, salt, kIterations).toBase64())}
        .join(QLatin1Char('$'));
}

bool verify(const QString &password, const QString &stored) {
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // Bounded before deriving, because the work grows with the count.
    if (!ok || iterations < 1 || iterations > 10'000'000)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    // The comparison below indexes kHashBytes bytes of both arrays, so any other length must stop
    // here.
    if (salt.isEmpty() || expected.size() != kHashBytes)
        return false;
    const QByteArray actual = derive(password, salt, iterations);
    // Same time whatever the first differing byte.
    unsigned char diff = 0;
    for (int i = 0; i < kHashBytes; ++i)
        diff |= static_cast<unsigned char>(actual[i] ^ expected[i]);
    return diff == 0;
}

bool acceptable(const QString &password) {
    static const QRegularExpression rule(QStringLiteral("^\\w{6,20}$"), QRegularExpression::UseUnicodePropertiesOption);
    return rule.match(password).hasMatch();
}

} // namespace server::passwords
