#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace device {

// A switch of the settings file: "true", "on", "yes" or "1" (any case) is on, "false",
// "off", "no" or "0" is off, anything else (or nothing) is the fallback.
bool settingFlag(const QString &key, bool fallback);
// Writes a switch as an override of the settings (tests, the settings page).
void setSettingFlag(const QString &key, bool on);

// Whether the object that asked the device for something still wants the answer:
// always, when it gave none.
class OwnerGuard {
public:
    explicit OwnerGuard(QObject *owner) : m_owner(owner), m_hadOwner(owner != nullptr) {}
    bool wanted() const { return !m_hadOwner || m_owner; }

private:
    QPointer<QObject> m_owner;
    bool m_hadOwner;
};

// Runs fn on the next turn of the main queue, as a device answers, unless `owner` was
// given and is gone by then.
void answerLater(QObject *owner, std::function<void()> fn);

} // namespace device
