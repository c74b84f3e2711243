#include "core/session/UUID.h"

#include "core/session/KeyChainStore.h"

#include <QDir>
#include <QSysInfo>
#include <QUuid>

namespace {
constexpr QLatin1String kItem{"open_uuid"};
// Fixed namespace of the identities this program derives.
constexpr QUuid kVendorNamespace(0x5b0c2f6e, 0x93a1, 0x4d1e, 0x8a, 0x57, 0x2c, 0x41, 0x9e, 0x0b, 0x7d, 0x36);
} // namespace

QString UUID::vendorIdentifier() {
    const QByteArray machine = QSysInfo::machineUniqueId();
    // Per user as well as per machine, as a vendor identifier is per install.
    const QUuid id = machine.isEmpty()
                         ? QUuid::createUuid()
                         : QUuid::createUuidV5(kVendorNamespace, machine + '\n' + QDir::homePath().toUtf8());
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QString UUID::getUUID() {
    const auto stored = KeyChainStore::load(kItem);
    if (stored && !stored->isEmpty())
        return *stored;
    const QString fresh = vendorIdentifier();
    KeyChainStore::save(kItem, fresh);
    return fresh;
}
