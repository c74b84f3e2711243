#pragma once

#include "kits/im/IMKit.h"
#include "platform/foundation/LifeToken.h"

#include <QImage>
#include <QJsonArray>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace ui {
class ImageView;
class View;
class ViewController;
} // namespace ui

// A person's avatar: a picture at hand, or the address to load it from.
struct SPAvatar {
    QImage image;
    QString url;
    bool isNull() const { return image.isNull() && url.isEmpty(); }
};

// What the messaging pages share about persons and tribes: display names and
// avatars (the kit's profile cache, or fetched with a one-day expiry), the tribe head
// image, the top banner and the full-window waiting indicator that several callers
// hold under keys of their own.
class SPUtil : public QObject {
    Q_OBJECT
public:
    using ProfileReport = std::function<void(const kits::IMPerson &, const QString &name, const SPAvatar &avatar)>;
    using ProfileDone =
        std::function<void(bool success, const kits::IMPerson &, const QString &name, const SPAvatar &avatar)>;

    static SPUtil &sharedInstance();
    static constexpr qint64 kProfileExpirySeconds = 86400;
    static constexpr qint64 kSampleDelayMs = 1000;

    void showNotificationInViewController(ui::ViewController *page, const QString &title, const QString &subtitle,
                                          int type);

    // At once, from the profile the kit holds: found when a name or an avatar exists.
    void syncGetCachedProfileIfExists(const kits::IMPerson &person, const ProfileDone &completion) const;
    void asyncGetProfileWithPerson(const kits::IMPerson &person, ProfileReport progress, ProfileDone completion);
    void getProfileWithPerson(const kits::IMPerson &person, qint64 expireSeconds,
                              std::function<void(const kits::IMProfileItem &)> progress,
                              std::function<void(bool, const kits::IMProfileItem &)> completion);

    QImage avatarForTribe(const kits::IMTribe &tribe) const;
    // An avatar in an image view, with the picture of that name until it loads.
    static void showAvatar(ui::ImageView *view, const SPAvatar &avatar,
                           const QString &placeholder = QStringLiteral("demo_head_120"));
    static QImage picture(const QString &name);

    void setWaitingIndicatorShown(bool shown, const QString &key);
    QSet<QString> waitingIndicatorKeys() const { return m_keys; }
    bool isWaitingIndicatorShown() const;
    ui::View *waitingIndicator() const { return m_waiting; }

    // The sample lookups for the kit's own demo persons.
    void _getPersonDisplayName(QString *name, QString *avatarName, const kits::IMPerson &person);
    int _profileIndexOfPerson(const kits::IMPerson &person);
    static QString _md5OfString(const QString &text);
    QJsonArray arrayProfileDictionaries();

    // The customer-service row of the samples.
    static QString customerServicePersonId();

private:
    SPUtil();
    void makeIndicator();

    QSet<QString> m_keys;
    QPointer<ui::View> m_waiting;
    std::optional<QJsonArray> m_profiles;
    platform::LifeToken m_life;
};
