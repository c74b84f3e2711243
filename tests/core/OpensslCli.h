/*
 * Lets tests run `openssl enc` on their own data: opensslCipherArgs builds the arguments,
 * opensslEnc pipes the bytes through the tool, and YD_REQUIRE_OPENSSL skips a test on machines
 * without it. Use the macro first, because opensslEnc answers nullopt for a missing tool just as
 * for a failed run.
 */
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <optional>

// The openssl command-line tool as an independent judge of our cipher output.
namespace test {

inline bool opensslAvailable() {
    return !QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty();
}

// Runs `openssl enc <args>` with input on stdin; nullopt when it exits with an error.
inline std::optional<QByteArray> opensslEnc(const QStringList &args, const QByteArray &input) {
    QProcess p;
    p.start(QStringLiteral("openssl"), QStringList{QStringLiteral("enc")} + args);
    if (!p.waitForStarted())
        return std::nullopt;
    p.write(input);
    // The end of stdin tells openssl that the input is complete; without it the tool would wait
    // for more and waitForFinished would time out.
    p.closeWriteChannel();
    if (!p.waitForFinished() || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return p.readAllStandardOutput();
}

inline QStringList opensslCipherArgs(const char *cipher, const QByteArray &key, bool decrypting) {
    // -K expects the key in hex, so a 16-byte key becomes 32 digits.
    QStringList args{decrypting ? QStringLiteral("-d") : QStringLiteral("-e"),
                     QLatin1String("-") + QLatin1String(cipher), QStringLiteral("-K"),
                     QString::fromLatin1(key.toHex())};
    // CBC needs an IV, here 32 hex digits for one 16-byte block; a mode such as ECB takes none.
    if (QByteArray(cipher).contains("cbc"))
        args << QStringLiteral("-iv") << QStringLiteral("00000000000000000000000000000000");
    // -A keeps the base64 text on one line, when writing it as well as when reading it.
    args << QStringLiteral("-base64") << QStringLiteral("-A");
    return args;
}

} // namespace test

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test body or
// SetUp, not in a helper.
#define YD_REQUIRE_OPENSSL()                                                                                           \
    do {                                                                                                               \
        if (!test::opensslAvailable())                                                                                 \
            GTEST_SKIP() << "openssl tool missing (scripts/install-deps.sh installs it)";                              \
    } while (0)
