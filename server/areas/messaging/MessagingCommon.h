#pragma once

// What the messaging service's files share: the store's codes and the frames' small
// helpers. Private to the messaging area.
#include "server/OneTimeValues.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace server::im {

inline const QString kP2P = QStringLiteral("p2p");
inline const QString kTribe = QStringLiteral("tribe");
// A tribe member's role.
inline constexpr int kOwner = 1;
inline constexpr int kManager = 2;
inline constexpr int kMember = 3;
// A notice's status.
inline constexpr int kInvitation = 3; // while the invitation waits
inline constexpr int kAccepted = 1;
inline constexpr int kIgnored = 2;
// A friend request's state.
inline constexpr int kRequestOpen = 0;
inline constexpr int kRequestAccepted = 2;
inline constexpr int kRequestRefused = 3;
inline constexpr int kHistoryMax = 100;

inline QString str(const QJsonObject &o, const char *key) {
    return o.value(QLatin1String(key)).toString();
}

inline qint64 nowMs() {
    return now().toMSecsSinceEpoch();
}

inline QStringList textList(const QJsonValue &value) {
    QStringList out;
    for (const QJsonValue &v : value.toArray())
        if (v.isString() && !v.toString().isEmpty() && !out.contains(v.toString()))
            out << v.toString();
    return out;
}

// The bodies a client may send; notes and system bodies are the kit's own.
inline bool sendableBody(const QJsonObject &body) {
    static const QStringList kinds = {QStringLiteral("text"), QStringLiteral("image"), QStringLiteral("custom"),
                                      QStringLiteral("voice"), QStringLiteral("location")};
    return kinds.contains(str(body, "type"));
}

inline QJsonObject event(const QString &name, QJsonObject fields = {}) {
    fields.insert(QStringLiteral("event"), name);
    return fields;
}

} // namespace server::im
