/*
 * Builds the values the messaging kit passes around and turns tribes, members, message bodies and
 * whole messages into and out of JSON. The make functions fill only the fields their body type
 * uses, and the type then decides which of them toJson() writes. Reading is lenient: a missing or
 * mistyped key falls back to a default instead of failing, so callers get a value in any case.
 * IMMessage nests its body through IMMessageBody's own pair of functions, which makes the key
 * names here a format that writer and reader must keep in step.
 */
#include "kits/im/IMTypes.h"

#include <QBuffer>
#include <QJsonArray>

namespace kits {

namespace {

// In pixels, for the longer side. A picture with both sides at or below this is encoded at its own
// size.
constexpr int kMaxPictureSide = 1280;

// These strings are the "type" key of a body's JSON. Renaming one makes bodies written earlier
// read back as Text, because typeFrom() compares against this same table.
QString typeName(IMBodyType type) {
    switch (type) {
    case IMBodyType::Text:
        return QStringLiteral("text");
    case IMBodyType::Image:
        return QStringLiteral("image");
    case IMBodyType::Custom:
        return QStringLiteral("custom");
    case IMBodyType::SystemNote:
        return QStringLiteral("note");
    case IMBodyType::ContactSystem:
        return QStringLiteral("contact");
    case IMBodyType::TribeSystem:
        return QStringLiteral("tribe");
    case IMBodyType::Voice:
        return QStringLiteral("voice");
    case IMBodyType::Location:
        return QStringLiteral("location");
    }
    return QStringLiteral("text");
}

// Inverts typeName() by trying each listed type, so the two cannot disagree on spelling. A new
// enum value must be added to this list as well, or it is written correctly but read back as Text,
// the result for an unknown or empty name.
IMBodyType typeFrom(const QString &name) {
    for (IMBodyType t : {IMBodyType::Text, IMBodyType::Image, IMBodyType::Custom, IMBodyType::SystemNote,
                         IMBodyType::ContactSystem, IMBodyType::TribeSystem, IMBodyType::Voice, IMBodyType::Location})
        if (typeName(t) == name)
            return t;
    return IMBodyType::Text;
}

} // namespace

// Puts the code in the kit's own error domain. Code 0 means success to the code that checks these
// errors, so a failure needs another number.
rx::Error imError(int code, const QString &message) {
    return rx::Error{kIMErrorDomain, code, message};
}

// appKey stays empty. Equality looks at personId and appKey only, so this person equals an
// ordinary one with the same id, whatever the group.
IMPerson IMPerson::eServicePerson(const QString &id, const QString &group) {
    IMPerson p(id);
    p.groupId = group;
    p.eService = true;
    return p;
}

IMTribe IMTribe::fromJson(const QJsonObject &o) {
    IMTribe t;
    const QJsonValue id = o.value(QStringLiteral("id"));
    // The id may come as a string or a number. Going through qint64 prints 12345678 as "12345678",
    // where a double could print in exponent form. Anything else gives an empty id, for which
    // isValid() is false.
    t.tribeId = id.isString() ? id.toString() : (id.isDouble() ? QString::number(qint64(id.toDouble())) : QString());
    t.name = o.value(QStringLiteral("name")).toString();
    t.notice = o.value(QStringLiteral("notice")).toString();
    t.type = o.value(QStringLiteral("type")).toInt();
    t.memberCount = o.value(QStringLiteral("memberCount")).toInt();
    return t;
}

QJsonObject IMTribe::toJson() const {
    return {{QStringLiteral("id"), tribeId},
            {QStringLiteral("name"), name},
            {QStringLiteral("notice"), notice},
            {QStringLiteral("type"), type},
            {QStringLiteral("memberCount"), memberCount}};
}

IMTribeMember IMTribeMember::fromJson(const QJsonObject &o) {
    IMTribeMember m;
    m.person = IMPerson(o.value(QStringLiteral("id")).toString());
    m.nickname = o.value(QStringLiteral("nickname")).toString();
    // A missing or non-numeric role counts as 3, an ordinary member, so incomplete data never
    // grants more.
    m.role = o.value(QStringLiteral("role")).toInt(3);
    return m;
}

IMMessageBody IMMessageBody::makeText(const QString &text) {
    IMMessageBody b;
    b.type = IMBodyType::Text;
    b.text = text;
    return b;
}

IMMessageBody IMMessageBody::makeImage(const QByteArray &data, int fullSizeType) {
    IMMessageBody b;
    b.type = IMBodyType::Image;
    b.data = data;
    b.fullSizeType = fullSizeType;
    return b;
}

IMMessageBody IMMessageBody::makeImage(const QImage &image) {
    // Pictures travel as JPEG no larger than a phone screen shows them.
    QImage scaled = image;
    // The aspect ratio is kept: 4000 by 3000 becomes 1280 by 960. The test also keeps small
    // pictures from being enlarged, since scaled() would stretch them to the limit.
    if (image.width() > kMaxPictureSide || image.height() > kMaxPictureSide)
        scaled = image.scaled(kMaxPictureSide, kMaxPictureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // save() needs a device open for writing. A null image writes nothing, which leaves the body's
    // data empty.
    buffer.open(QIODevice::WriteOnly);
    scaled.save(&buffer, "JPEG", 85);
    return makeImage(bytes, 0);
}

IMMessageBody IMMessageBody::makeCustom(const QString &content, const QString &summary, bool transparent) {
    IMMessageBody b;
    b.type = IMBodyType::Custom;
    b.content = content;
    // The summary shares the text field, so summary() can show it directly; in JSON it goes under
    // "summary" instead of "text".
    b.text = summary;
    b.transparent = transparent;
    return b;
}

IMMessageBody IMMessageBody::makeSystemNote(const QString &text) {
    IMMessageBody b;
    b.type = IMBodyType::SystemNote;
    b.text = text;
    return b;
}

IMMessageBody IMMessageBody::makeVoice(const QByteArray &data, int seconds) {
    IMMessageBody b;
    b.type = IMBodyType::Voice;
    b.data = data;
    b.duration = seconds;
    return b;
}

IMMessageBody IMMessageBody::makeLocation(double latitude, double longitude, const QString &name) {
    IMMessageBody b;
    b.type = IMBodyType::Location;
    b.latitude = latitude;
    b.longitude = longitude;
    b.text = name;
    return b;
}

QString IMMessageBody::summary() const {
    switch (type) {
    case IMBodyType::Text:
    case IMBodyType::SystemNote:
    case IMBodyType::TribeSystem:
        return text;
    case IMBodyType::Custom:
        // Without a summary the list shows a fixed label, never the raw content.
        return text.isEmpty() ? QStringLiteral("[自定义消息]") : text;
    case IMBodyType::Image:
        return QStringLiteral("[图片]");
    case IMBodyType::Voice:
        return QStringLiteral("[语音]");
    case IMBodyType::Location:
        return QStringLiteral("[位置]");
    case IMBodyType::ContactSystem:
        return QStringLiteral("请求添加为亲友");
    }
    return text;
}

QJsonObject IMMessageBody::toJson() const {
    QJsonObject o{{QStringLiteral("type"), typeName(type)}};
    switch (type) {
    case IMBodyType::Text:
    case IMBodyType::SystemNote:
        o.insert(QStringLiteral("text"), text);
        break;
    case IMBodyType::Image:
        // JSON strings cannot hold arbitrary bytes, so binary data travels as Base64, about a
        // third larger; fromJson() decodes it.
        o.insert(QStringLiteral("data"), QString::fromLatin1(data.toBase64()));
        o.insert(QStringLiteral("fullSizeType"), fullSizeType);
        break;
    case IMBodyType::Custom:
        o.insert(QStringLiteral("content"), content);
        o.insert(QStringLiteral("summary"), text);
        if (transparent)
            o.insert(QStringLiteral("transparent"), true);
        break;
    case IMBodyType::Voice:
        o.insert(QStringLiteral("data"), QString::fromLatin1(data.toBase64()));
        o.insert(QStringLiteral("duration"), duration);
        break;
    case IMBodyType::Location:
        o.insert(QStringLiteral("lat"), latitude);
        o.insert(QStringLiteral("lon"), longitude);
        o.insert(QStringLiteral("text"), text);
        break;
    case IMBodyType::ContactSystem:
    case IMBodyType::TribeSystem:
        o.insert(QStringLiteral("text"), text);
        o.insert(QStringLiteral("status"), status);
        o.insert(QStringLiteral("info"), QJsonObject::fromVariantMap(info));
        break;
    }
    return o;
}

// Reads every key whatever the type, since those toJson() left out simply yield the defaults. The
// type has to be read first because it selects the key for text.
IMMessageBody IMMessageBody::fromJson(const QJsonObject &o) {
    IMMessageBody b;
    b.type = typeFrom(o.value(QStringLiteral("type")).toString());
    b.text = o.value(b.type == IMBodyType::Custom ? QStringLiteral("summary") : QStringLiteral("text")).toString();
    b.content = o.value(QStringLiteral("content")).toString();
    b.transparent = o.value(QStringLiteral("transparent")).toBool();
    b.data = QByteArray::fromBase64(o.value(QStringLiteral("data")).toString().toLatin1());
    b.fullSizeType = o.value(QStringLiteral("fullSizeType")).toInt();
    b.duration = o.value(QStringLiteral("duration")).toInt();
    b.latitude = o.value(QStringLiteral("lat")).toDouble();
    b.longitude = o.value(QStringLiteral("lon")).toDouble();
    b.status = o.value(QStringLiteral("status")).toInt();
    b.info = o.value(QStringLiteral("info")).toObject().toVariantMap();
    return b;
}

namespace IMControl {

QVariantMap localOnly() {
    return {{QStringLiteral("saveLocalOnly"), true}};
}

bool isLocalOnly(const QVariantMap &controlParameters) {
    return controlParameters.value(QStringLiteral("saveLocalOnly")).toBool();
}

// The title sits two levels deep: "xpush" holds "info", which holds "title".
QVariantMap pushTitle(const QString &title) {
    return {{QStringLiteral("xpush"),
             QVariantMap{{QStringLiteral("info"), QVariantMap{{QStringLiteral("title"), title}}}}}};
}

} // namespace IMControl

// Of the author only personId is written, and controlParameters are left out, so a message read
// back has an empty appKey and no control parameters.
QJsonObject IMMessage::toJson() const {
    return {{QStringLiteral("id"), messageId},           {QStringLiteral("conversation"), conversationId},
            {QStringLiteral("sender"), author.personId}, {QStringLiteral("time"), time},
            {QStringLiteral("outgoing"), outgoing},      {QStringLiteral("status"), int(status)},
            {QStringLiteral("body"), body.toJson()}};
}

IMMessage IMMessage::fromJson(const QJsonObject &o) {
    IMMessage m;
    m.messageId = o.value(QStringLiteral("id")).toString();
    m.conversationId = o.value(QStringLiteral("conversation")).toString();
    m.author = IMPerson(o.value(QStringLiteral("sender")).toString());
    m.time = qint64(o.value(QStringLiteral("time")).toDouble());
    m.outgoing = o.value(QStringLiteral("outgoing")).toBool();
    // A message without a status counts as Sent. A stored 0 (Sending) becomes 2 (Failed) below.
    const int status = o.value(QStringLiteral("status")).toInt(int(Status::Sent));
    // A message that was on its way when the program ended did not go.
    m.status = status == int(Status::Sending) ? Status::Failed : Status(status);
    m.body = IMMessageBody::fromJson(o.value(QStringLiteral("body")).toObject());
    return m;
}

} // namespace kits
