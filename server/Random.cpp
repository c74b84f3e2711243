/*
 * Makes random bytes and text from a generator chosen on each call: the seeded one if the object
 * was given a seed, else the system's.
 */
#include "server/Random.h"

namespace server {

Random::Random(std::optional<quint32> seed) {
    if (seed)
        m_seeded.emplace(*seed);
}

Random &Random::system() {
    static Random source;
    return source;
}

QRandomGenerator *Random::generator() {
    return m_seeded ? &*m_seeded : QRandomGenerator::system();
}

QByteArray Random::bytes(int count) {
    QByteArray out(count, Qt::Uninitialized);
    QRandomGenerator *gen = generator();
    // The upper bound of bounded is excluded, so each byte is 0 to 255.
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<char>(gen->bounded(256));
    return out;
}

QString Random::hex(int byteCount) {
    return QString::fromLatin1(bytes(byteCount).toHex());
}

QString Random::digits(int count) {
    QString out;
    out.reserve(count);
    QRandomGenerator *gen = generator();
    // Digits are drawn one by one as text, which keeps leading zeros, as in "004217".
    for (int i = 0; i < count; ++i)
        out += QChar(u'0' + gen->bounded(10));
    return out;
}

} // namespace server
