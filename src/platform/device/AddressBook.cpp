/*
 * Turns the bytes of a vCard file into contacts and hands them to a callback. requestContacts
 * picks the source, a configured path or the file chooser, and either way the path goes through
 * readFile, which refuses oversized files before parseVCard sees the bytes. Parsing runs in
 * layers: bytes become unfolded lines, a line becomes a property name and a raw value, and a value
 * becomes unescaped parts. State that lasts from line to line lives only in parseVCard: the open
 * card, the name built from N and the nesting depth.
 */
#include "platform/device/AddressBook.h"

#include "platform/device/DeviceSupport.h"
#include "platform/device/FileChooser.h"
#include "platform/foundation/Logging.h"
#include "platform/foundation/Settings.h"

#include <QFile>
#include <QStandardPaths>
#include <QWidget>

namespace device {

namespace {

// Joins folded lines: a line break followed by a space or a tab continues the line.
QStringList unfoldedLines(const QByteArray &data) {
    QString text = QString::fromUtf8(data);
    // A byte order mark left here would stick to the first property name, so the first BEGIN would
    // not match and its card would be lost.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // CRLF must go first: replacing lone CRs first would make two breaks of each CRLF, and a
    // folded continuation would then join the empty line between them instead of its property.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines;
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        // The very first line has nothing to continue, so it is kept whole even when it starts
        // with a space. Only one blank is dropped from a continuation; further ones belong to the
        // value.
        if (!lines.isEmpty() && !raw.isEmpty() && (raw[0] == QLatin1Char(' ') || raw[0] == QLatin1Char('\t')))
            lines.last() += raw.mid(1);
        else
            lines << raw;
    }
    return lines;
}

struct Property {
    QString name;  // upper case, without its group
    QString value; // raw, escapes still in
};

// "item1.TEL;TYPE=\"cell,voice\":+86 …" -> TEL and the value; the first colon outside
// quotes ends the parameters.
std::optional<Property> parseLine(const QString &line) {
    bool quoted = false;
    int colon = -1;
    for (int i = 0; i < line.size(); ++i) {
        if (line[i] == QLatin1Char('"'))
            quoted = !quoted;
        else if (line[i] == QLatin1Char(':') && !quoted) {
            colon = i;
            break;
        }
    }
    // Covers both no colon (-1) and a colon at position 0, which leaves no property name.
    if (colon <= 0)
        return std::nullopt;
    QString name = line.left(colon).section(QLatin1Char(';'), 0, 0).trimmed().toUpper();
    if (const int dot = name.lastIndexOf(QLatin1Char('.')); dot >= 0)
        name = name.mid(dot + 1);
    return Property{name, line.mid(colon + 1)};
}

// Splits a structured value at unescaped ";" and undoes the escapes of each part.
QStringList components(const QString &value) {
    // Starting with one empty part keeps last() valid and makes an empty value yield one empty
    // part.
    QStringList parts{QString()};
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // The escaped character is consumed here, so it never reaches the separator test: "a\;b;c"
        // gives "a;b" and "c". A backslash at the very end has nothing to escape and is kept.
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar n = value[++i];
            parts.last() += (n == QLatin1Char('n') || n == QLatin1Char('N')) ? QChar(QLatin1Char('\n')) : n;
        } else if (c == QLatin1Char(';')) {
            parts << QString();
        } else {
            parts.last() += c;
        }
    }
    for (QString &p : parts)
        p = p.trimmed();
    return parts;
}

bool hasHan(const QString &s) {
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.script() == QChar::Script_Han; });
}

// A name from N (family; given; additional; prefixes; suffixes) when the card has no FN:
// Chinese names run family first without a space, others given name first.
QString nameFromParts(const QStringList &n) {
    // value() gives an empty string for a missing part, so a short N needs no length check.
    const QString family = n.value(0), given = n.value(1);
    if (hasHan(family) || hasHan(given))
        return family + given;
    // trimmed() removes the space that join leaves when either part is empty.
    return QStringList{given, family}.join(QLatin1Char(' ')).trimmed();
}

QString phoneValue(const QString &value) {
    // Splitting and rejoining only undoes the escapes; plain semicolons survive, so "tel:+1;ext=5"
    // ends as "+1;ext=5".
    QString v = components(value).join(QLatin1Char(';'));
    if (v.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive)) // vCard 4 writes phones as URIs
        v = v.mid(4);
    return v.trimmed();
}

} // namespace

QList<Contact> AddressBook::parseVCard(const QByteArray &text) {
    QList<Contact> contacts;
    // Holds a value only between an outer BEGIN and its END; a card still open when the text ends
    // is not added.
    std::optional<Contact> card;
    QString nameFromN;
    int depth = 0; // a card may carry another one (an AGENT); only the outer one counts
    for (const QString &line : unfoldedLines(text)) {
        const auto prop = parseLine(line);
        if (!prop)
            continue;
        if (prop->name == QLatin1String("BEGIN") &&
            prop->value.trimmed().compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0) {
            if (depth++ == 0) {
                card = Contact{};
                nameFromN.clear();
            }
            continue;
        }
        if (prop->name == QLatin1String("END") &&
            prop->value.trimmed().compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0) {
            // The depth test ignores a stray END. For BEGIN, BEGIN, END, END the depth goes 1, 2,
            // 1, 0, so one contact is stored, at the last END.
            if (depth > 0 && --depth == 0 && card) {
                // Settled at the end of the card, so FN wins over N whichever comes first.
                if (card->name.isEmpty())
                    card->name = nameFromN;
                card->recordId = int(contacts.size()) + 1;
                contacts << *card;
                card.reset();
            }
            continue;
        }
        if (!card || depth != 1)
            continue;
        // FN is one text, not a structured value, so the parts are joined again with their
        // semicolons.
        if (prop->name == QLatin1String("FN"))
            card->name = components(prop->value).join(QLatin1Char(';'));
        else if (prop->name == QLatin1String("N"))
            nameFromN = nameFromParts(components(prop->value));
        else if (prop->name == QLatin1String("TEL")) {
            const QString phone = phoneValue(prop->value);
            if (!phone.isEmpty())
                card->phones << phone;
        }
    }
    return contacts;
}

std::optional<QList<Contact>> AddressBook::readFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcUi) << "address book not readable:" << file.errorString();
        return std::nullopt;
    }
    // Checked before readAll so that an oversized file is never loaded; a file of exactly the
    // limit passes.
    if (file.size() > kMaxFileBytes) {
        qCWarning(lcUi) << "address book too large:" << file.size() << "bytes";
        return std::nullopt;
    }
    return parseVCard(file.readAll());
}

void AddressBook::requestContacts(QWidget *parent, std::function<void(bool, const QList<Contact> &)> completion) {
    // An empty list still counts as granted: a readable file without cards answers true, while
    // nullopt answers false with an empty list.
    auto answer = [completion = std::move(completion)](const std::optional<QList<Contact>> &contacts) {
        if (completion)
            completion(contacts.has_value(), contacts.value_or(QList<Contact>()));
    };
    const QString configured = platform::Settings::instance().value(QStringLiteral("device/addressBook")).trimmed();
    if (!configured.isEmpty()) {
        // Answer later, as a chosen file would.
        answerLater(parent, [configured, answer] { answer(readFile(configured)); });
        return;
    }
    FileChooser::Request request;
    request.caption = QStringLiteral("通讯录");
    request.nameFilter = QStringLiteral("vCard (*.vcf *.vcard)");
    request.directory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    FileChooser::choose(parent, request, [answer](const QStringList &files) {
        answer(files.isEmpty() ? std::nullopt : readFile(files.first()));
    });
}

} // namespace device
