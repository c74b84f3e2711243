#include "server/Random.h"

#include <QRandomGenerator>

namespace server {

QByteArray randomBytes(int count) {
    QByteArray out(count, Qt::Uninitialized);
    QRandomGenerator *gen = QRandomGenerator::system();
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<char>(gen->bounded(256));
    return out;
}

QString randomHex(int byteCount) {
    return QString::fromLatin1(randomBytes(byteCount).toHex());
}

QString randomDigits(int count) {
    QString out;
    out.reserve(count);
    QRandomGenerator *gen = QRandomGenerator::system();
    for (int i = 0; i < count; ++i)
        out += QChar(u'0' + gen->bounded(10));
    return out;
}

} // namespace server
