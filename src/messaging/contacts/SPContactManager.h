#pragma once

#include "kits/im/IMTypes.h"

#include <QStringList>

#include <optional>

// Keeps a list of person ids in "SPContacts.plist" and sends friend requests through
// the kit. Nothing in the program reads the list; it stands ready.
class SPContactManager {
public:
    static SPContactManager &defaultManager();

    QStringList contactIDs();
    QStringList fetchContactPersonIDs() { return contactIDs(); }
    bool existContact(const kits::IMPerson &person);
    // Sends a friend request; false when the person has no id.
    bool addContact(const kits::IMPerson &person);
    bool removeContact(const kits::IMPerson &person);
    bool saveContactIDs();
    QString storeFilePath() const;
    void setContactIDs(const QStringList &ids) { m_ids = ids; }

    // The list used when the file is absent or unreadable.
    static QStringList seedIDs();
    // Tests start from an unloaded list.
    void resetForTesting() { m_ids.reset(); }

private:
    SPContactManager() = default;
    std::optional<QStringList> m_ids;
};
