#pragma once

#include <QString>

// Names of the program-wide notifications, as posted.
namespace notifications {
inline const QString kLogout = QStringLiteral("NOTIFICATION_LOGOUT");
inline const QString kLocation = QStringLiteral("NOTIFICATION_LOCATION");
// The city under the user default "city" changed (the located one); the object is its name.
inline const QString kCityStored = QStringLiteral("NOTIFICATION_CITY_STORED");
inline const QString kShake = QStringLiteral("NOTIFICATION_SHAKE");
inline const QString kChangeBox = QStringLiteral("NOTIFICATION_CHANGE_BOX");
inline const QString kSendFlower = QStringLiteral("NOTIFICATION_SENDFLOWER");
inline const QString kNetChanged = QStringLiteral("com.yunduoli.NetChanged");
} // namespace notifications
