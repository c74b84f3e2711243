#pragma once

#include <QString>

#include <optional>

// Small texts in the keychain, one item per name (service and account both the name).
class KeyChainStore {
public:
    // Replaces the item; write failures are not reported.
    static void save(const QString &name, const QString &data);
    // nullopt when there is no item or its data is not UTF-8 text.
    static std::optional<QString> load(const QString &name);
    static void deleteKeyData(const QString &name);
};
