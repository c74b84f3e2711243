#pragma once

#include "platform/rx/Observable.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace kits {

// Errors of the kit's requests: every request ends, with one of these when it could
// not reach the service, or with the service's own refusal code.
inline const QString kIMErrorDomain = QStringLiteral("kits.im");
inline constexpr int kIMErrorNotStarted = 10;  // no kit object
inline constexpr int kIMErrorNotSignedIn = 11; // nobody signed in
inline constexpr int kIMErrorCutOff = 12;      // the connection ended before the answer
inline constexpr int kIMErrorTimedOut = 13;
inline constexpr int kIMErrorRejected = 7; // the receiver has the sender on its black list
rx::Error imError(int code, const QString &message = QString());

// The application key of the kit's own demo persons, whose names and pictures come
// from sample tables rather than the service.
inline const QString kIMReservedAppKey = QStringLiteral("imdemo");

// A person of the messaging service, by account id.
struct IMPerson {
    QString personId;
    QString appKey;  // empty: this application's persons
    QString groupId; // customer-service group, for customer-service persons
    bool eService = false;

    IMPerson() = default;
    explicit IMPerson(const QString &id, const QString &key = QString()) : personId(id), appKey(key) {}
    static IMPerson eServicePerson(const QString &id, const QString &group = QString());

    bool isValid() const { return !personId.isEmpty(); }
    // The id of the one-to-one conversation with the person.
    QString longId() const { return QStringLiteral("p2p:") + personId; }
    friend bool operator==(const IMPerson &a, const IMPerson &b) {
        return a.personId == b.personId && a.appKey == b.appKey;
    }
};

// A tribe (chat group). Type 0 ordinary, 1 multi-chat.
struct IMTribe {
    QString tribeId;
    QString name;
    QString notice;
    int type = 0;
    int memberCount = 0;

    bool isValid() const { return !tribeId.isEmpty(); }
    QString conversationId() const { return QStringLiteral("tribe:") + tribeId; }
    static IMTribe fromJson(const QJsonObject &o);
    QJsonObject toJson() const;
};

// Roles: 1 owner, 2 manager, 3 member.
struct IMTribeMember {
    IMPerson person;
    QString nickname;
    int role = 3;
    static IMTribeMember fromJson(const QJsonObject &o);
};

// What creating a tribe takes.
struct IMTribeDescription {
    QString name;
    QString notice;
    int type = 1;
    QStringList members;
};

// One display item that a profile provider or the profile cache answers for a person,
// tribe or conversation.
struct IMProfileItem {
    QString personId;
    QString tribeId;
    QString conversationId;
    QString displayName;
    QString avatarName; // a picture of the resources
    QString avatarUrl;  // a picture on the image host
    QImage avatar;      // a picture at hand
    IMPerson person() const { return IMPerson(personId); }
};

enum class IMBodyType { Text, Image, Custom, SystemNote, ContactSystem, TribeSystem, Voice, Location };

// A message's content. Which fields count depends on the type.
struct IMMessageBody {
    IMBodyType type = IMBodyType::Text;
    QString text;    // text, note, custom summary, tribe-system description, place name
    QString content; // custom: the JSON text handed over byte for byte
    bool transparent = false;
    QByteArray data;      // picture (JPEG or PNG) or voice
    int fullSizeType = 0; // pictures: 0 the original was sent
    int duration = 0;     // voice, in seconds
    double latitude = 0;
    double longitude = 0;
    int status = 0;   // contact-system: the request's state; tribe-system: the notice's
    QVariantMap info; // tribe-system: "tribeName", "status", "tribeId", "noticeId"

    static IMMessageBody makeText(const QString &text);
    static IMMessageBody makeImage(const QByteArray &data, int fullSizeType = 0);
    static IMMessageBody makeImage(const QImage &image);
    static IMMessageBody makeCustom(const QString &content, const QString &summary, bool transparent = false);
    static IMMessageBody makeSystemNote(const QString &text);
    static IMMessageBody makeVoice(const QByteArray &data, int seconds);
    static IMMessageBody makeLocation(double latitude, double longitude, const QString &name);

    // What a conversation list shows for it.
    QString summary() const;
    QJsonObject toJson() const;
    static IMMessageBody fromJson(const QJsonObject &o);
};

// The control parameters the kit reads from a message it is given to send.
namespace IMControl {
// Saved on the phone only, never sent.
QVariantMap localOnly();
bool isLocalOnly(const QVariantMap &controlParameters);
// The push title of the message for an absent receiver.
QVariantMap pushTitle(const QString &title);
} // namespace IMControl

struct IMMessage {
    enum class Status { Sending, Sent, Failed };
    QString messageId; // the service's id; local-only messages have "local-<n>"
    QString conversationId;
    IMPerson author;
    IMMessageBody body;
    qint64 time = 0; // ms since the epoch
    bool outgoing = false;
    Status status = Status::Sent;
    QVariantMap controlParameters;

    bool isLocalOnly() const { return messageId.startsWith(QLatin1String("local-")); }
    QJsonObject toJson() const;
    static IMMessage fromJson(const QJsonObject &o);
};
using IMMessagePtr = std::shared_ptr<IMMessage>;

// A connection-status handler, a will-send hook and the like all run on the main
// thread, as do every completion of the kit.
using IMCompletion = std::function<void(const rx::Error &error)>;

} // namespace kits
