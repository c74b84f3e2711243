#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace device {

struct Contact {
    int recordId = 0; // the card's position in its book, from 1
    QString name;
    QStringList phones; // as written on the card, in its order
};

// The address book: the cards of a vCard file (versions 3 and 4, and the plain parts of
// 2.1), either the one the settings name ("device/addressBook") or one the user chooses.
class AddressBook {
public:
    static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

    // The contacts of a vCard text, in its order. Cards without a name or a phone are
    // kept (a card may hold only one of them); broken lines are skipped.
    static QList<Contact> parseVCard(const QByteArray &text);
    // None when the file cannot be read or is too large for an address book.
    static std::optional<QList<Contact>> readFile(const QString &path);

    // Access to the book: the configured file, else a vCard file the user chooses. Not
    // granted when the user cancels or the file cannot be read. Answers on the main
    // thread, later; dropped when `parent` is gone by then.
    static void requestContacts(QWidget *parent,
                                std::function<void(bool granted, const QList<Contact> &contacts)> completion);
};

} // namespace device
