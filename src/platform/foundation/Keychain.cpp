/*
 * Keeps small byte items as base64 strings in one JSON file. Nothing is cached: each call reads
 * the whole file, and save() and remove() change the object and write all of it back through
 * write().
 */
#include "platform/foundation/Keychain.h"

#include "platform/foundation/Logging.h"
#include "platform/foundation/Paths.h"

#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

namespace platform {

namespace {
QString itemKey(const QString &service, const QString &account) {
    // The separator keeps pairs apart that would otherwise join to the same key, such as "ab" with
    // "c" and "a" with "bc".
    return service + QLatin1Char('\x1f') + account;
}
} // namespace

Keychain &Keychain::instance() {
    static Keychain keychain;
    return keychain;
}

QString Keychain::filePath() const {
    return Paths::dataDir() + QStringLiteral("/keychain.json");
}

QJsonObject Keychain::read() const {
    QFile f(filePath());
    // Before the first save there is no file, which reads as no items.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

void Keychain::write(const QJsonObject &items) {
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failed write
    // leaves the old items as they were.
    QSaveFile f(filePath());
    if (!f.open(QIODevice::WriteOnly)) {
        qCWarning(lcStore) << "keychain not writable";
        return;
    }
    // Set before the data goes in, so the temporary file is already limited to its owner when it
    // receives the items.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(QJsonDocument(items).toJson(QJsonDocument::Compact));
    if (!f.commit())
        qCWarning(lcStore) << "keychain write failed";
    QFile::setPermissions(filePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void Keychain::save(const QString &service, const QString &account, const QByteArray &data) {
    QJsonObject items = read();
    items.insert(itemKey(service, account), QString::fromLatin1(data.toBase64()));
    write(items);
}

std::optional<QByteArray> Keychain::load(const QString &service, const QString &account) const {
    const QJsonValue v = read().value(itemKey(service, account));
    // A missing key gives an undefined value and so nullopt, while an item saved empty is an empty
    // string and comes back as an empty array.
    if (!v.isString())
        return std::nullopt;
    return QByteArray::fromBase64(v.toString().toLatin1());
}

void Keychain::remove(const QString &service, const QString &account) {
    QJsonObject items = read();
    items.remove(itemKey(service, account));
    write(items);
}

} // namespace platform
