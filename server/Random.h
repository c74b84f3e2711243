#pragma once

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>

#include <optional>

namespace server {

// The service's unpredictable values (tokens, nonces, codes, keys): from the system's
// secure source, or from a seeded generator when a test asks for repeatable runs.
class Random {
public:
    explicit Random(std::optional<quint32> seed = std::nullopt);

    QByteArray bytes(int count);
    QString hex(int byteCount);
    QString digits(int count);

    // The system's source, for values no test needs to repeat (password salts).
    static Random &system();

private:
    QRandomGenerator *generator();

    std::optional<QRandomGenerator> m_seeded;
};

} // namespace server
