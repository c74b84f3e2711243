#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace platform {

// The secure store of small items, one per (service, account). Kept in a file of
// the data folder that only its owner can read or write.
class Keychain {
public:
    static Keychain &instance();

    void save(const QString &service, const QString &account, const QByteArray &data);
    std::optional<QByteArray> load(const QString &service, const QString &account) const;
    void remove(const QString &service, const QString &account);

    QString filePath() const;

private:
    QJsonObject read() const;
    void write(const QJsonObject &items);
};

} // namespace platform
