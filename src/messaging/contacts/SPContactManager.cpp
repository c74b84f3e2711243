/*
 * Holds a list of person ids in memory, backed by a property list file, and passes friend requests
 * to the kit. The list is loaded at the first question; if the file gives no usable list, the seed
 * ids are taken and written out. Removing an id changes the memory copy and saves it at once.
 * Sending a request goes to the kit alone and leaves the stored list as it is.
 */
#include "messaging/contacts/SPContactManager.h"

#include "kits/im/ui/IMTopToast.h"
#include "messaging/SPKitFacade.h"
#include "messaging/SPUtil.h"
#include "platform/foundation/Paths.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// No value means the file could not be opened, is malformed or has no array. An empty array is a
// valid answer and gives an empty list, so a list the user emptied is not seeded again.
std::optional<QStringList> readPlist(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QXmlStreamReader xml(&file);
    QStringList ids;
    bool inArray = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("array"))
            inArray = true;
        else if (inArray && xml.isStartElement() && xml.name() == QLatin1String("string"))
            ids << xml.readElementText();
    }
    // A parse error discards the ids read so far, so a truncated file never passes for a shorter
    // list. A string element with nested elements counts as such an error.
    if (xml.hasError() || !inArray)
        return std::nullopt;
    return ids;
}

bool writePlist(const QString &path, const QStringList &ids) {
    // The directory may not exist at the first save, and opening the file would then fail.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path); // written whole, in place at once
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"));
    xml.writeStartElement(QStringLiteral("plist"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("array"));
    for (const QString &id : ids)
        xml.writeTextElement(QStringLiteral("string"), id);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    // Only commit replaces the old file; if writing failed, it returns false and the earlier
    // contents remain.
    return file.commit();
}

} // namespace

SPContactManager &SPContactManager::defaultManager() {
    static SPContactManager manager;
    return manager;
}

// Seven fixed ids followed by uid1 to uid10, 17 in all.
QStringList SPContactManager::seedIDs() {
    QStringList ids{SPUtil::customerServicePersonId(), QStringLiteral("yunduohuodong"), QStringLiteral("yunduo10001"),
                    QStringLiteral("yunduo10002"),     QStringLiteral("yunduo10003"),   QStringLiteral("yunduo10007"),
                    QStringLiteral("yunduo10005")};
    for (int i = 1; i <= 10; ++i)
        ids << QStringLiteral("uid%1").arg(i);
    return ids;
}

QString SPContactManager::storeFilePath() const {
    return QDir(platform::Paths::dataDir()).filePath(QStringLiteral("Library/SPContacts.plist"));
}

// Reads the file at most once until the list is reset. Ids given through setContactIDs beforehand
// count as loaded, so the file is then not consulted.
QStringList SPContactManager::contactIDs() {
    if (!m_ids) {
        m_ids = readPlist(storeFilePath());
        if (!m_ids) {
            m_ids = seedIDs();
            writePlist(storeFilePath(), *m_ids);
        }
    }
    return *m_ids;
}

bool SPContactManager::existContact(const kits::IMPerson &person) {
    return contactIDs().contains(person.personId);
}

// True means the request was handed on, not that the person became a friend; the outcome arrives
// later and is shown as a toast.
bool SPContactManager::addContact(const kits::IMPerson &person) {
    if (!person.isValid())
        return false;
    kits::IMKit *kit = SPKitFacade::sharedInstance().imKit();
    if (!kit)
        return true; // asked; no kit object answers
    const QString id = person.personId;
    kit->contactService().addContact(id, QString(), [id](int result) {
        // The waiting text is the default, so a result other than added or failed is reported as a
        // sent request.
        QString title = QStringLiteral("请求发送成功，等待对方验证");
        if (result == kits::IMContactService::kAddContactAdded)
            title = QStringLiteral("好友添加成功");
        else if (result == kits::IMContactService::kAddContactFailed)
            title = QStringLiteral("请求发送失败");
        kits::IMTopToast::show(title, QStringLiteral("添加%1").arg(id), 1.5);
    });
    return true;
}

bool SPContactManager::removeContact(const kits::IMPerson &person) {
    // Asking contactIDs also loads the list, which makes the access to m_ids below valid. An
    // unknown id returns false without touching the file.
    if (!person.isValid() || !contactIDs().contains(person.personId))
        return false;
    m_ids->removeAll(person.personId);
    return saveContactIDs();
}

bool SPContactManager::saveContactIDs() {
    // With nothing loaded there is nothing to save, and writing would overwrite the file's ids
    // with an empty list.
    if (!m_ids)
        return true;
    return writePlist(storeFilePath(), *m_ids);
}
