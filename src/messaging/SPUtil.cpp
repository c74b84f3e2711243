/*
 * Looks up names and avatars, draws avatars, and runs one shared waiting overlay. A profile
 * request takes one of two paths: persons with the reserved app key are answered from local sample
 * data on timers, all others go to the kit's contact service, and both end in the same callback
 * types. Callers use the single shared object, because the overlay, its set of keys and the parsed
 * sample table live in it. Work that is answered later passes through m_life, since the callbacks
 * capture this object or belong to its callers.
 */
#include "messaging/SPUtil.h"

#include "kits/im/ui/IMTopToast.h"
#include "messaging/SPKitFacade.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Resources.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {

// One demo person; personId is compared with the whole id, and avatar is a picture name for
// SPUtil::picture, not an address.
struct SampleRow {
    const char *personId;
    const char *nickname;
    const char *avatar;
};

// Persons of the kit's own demo application.
constexpr SampleRow kSamples[] = {
    {"云朵", "云朵", "demo_head_120"}, {"蟠桃", "蟠桃", "demo_head_120"}, {"老乡", "老乡", "demo_head_120"},
    {"山城", "山城", "demo_head_120"}, {"蓉城", "蓉城", "demo_head_120"}, {"西湖", "西湖", "demo_head_120"},
};

SPAvatar avatarOf(const kits::IMProfileItem &item) {
    SPAvatar a;
    a.image = item.avatar;
    a.url = item.avatarUrl;
    // A picture already in the item wins, and the named one is read only when that is null. The
    // address is kept in either case, so showAvatar can still load it if no picture was found.
    if (a.image.isNull() && !item.avatarName.isEmpty())
        a.image = SPUtil::picture(item.avatarName);
    return a;
}

} // namespace

QString SPUtil::customerServicePersonId() {
    // Read from the settings on each call, so a changed value takes effect at the next lookup.
    return platform::Settings::instance().value(QStringLiteral("messaging/customerService"),
                                                QStringLiteral("yunduokefu"));
}

SPUtil::SPUtil() = default;

SPUtil &SPUtil::sharedInstance() {
    static SPUtil *util = new SPUtil; // lives for the process, like the kit it serves
    return *util;
}

QImage SPUtil::picture(const QString &name) {
    const QString path = platform::Resources::imagePath(name);
    // An unknown name gives a null image, which callers can test with isNull; it is not an error.
    return path.isEmpty() ? QImage() : QImage(path);
}

void SPUtil::showAvatar(ui::ImageView *view, const SPAvatar &avatar, const QString &placeholder) {
    if (!view)
        return;
    const QPixmap fallback = QPixmap::fromImage(picture(placeholder));
    // The order matters: a picture at hand needs no loading, an address shows the placeholder
    // meanwhile, and an avatar with neither keeps the placeholder for good.
    if (!avatar.image.isNull())
        view->setImage(avatar.image);
    else if (!avatar.url.isEmpty())
        view->setImageUrl(avatar.url, fallback);
    else
        view->setImage(fallback);
}

// The page and the type are ignored: the banner is the same whichever page asks.
void SPUtil::showNotificationInViewController(ui::ViewController *, const QString &title, const QString &subtitle,
                                              int) {
    kits::IMTopToast::show(title, subtitle, 1.0);
}

void SPUtil::syncGetCachedProfileIfExists(const kits::IMPerson &person, const ProfileDone &completion) const {
    if (!completion)
        return;
    kits::IMKit *kit = SPKitFacade::sharedInstance().imKit();
    // Without a kit, or without a cached profile, the item is empty and the completion still runs,
    // before this method returns, with found false.
    const auto item = kit ? kit->contactService().cachedProfile(person.personId) : std::nullopt;
    const SPAvatar avatar = item ? avatarOf(*item) : SPAvatar{};
    const QString name = item ? item->displayName : QString();
    // A cached profile with neither name nor avatar counts as not found, so callers don't show a
    // blank person as a success.
    const bool found = !name.isEmpty() || !avatar.isNull();
    completion(found, person, found ? name : QString(), found ? avatar : SPAvatar{});
}

void SPUtil::asyncGetProfileWithPerson(const kits::IMPerson &person, ProfileReport progress, ProfileDone completion) {
    // Demo persons never reach the kit. The name is reported after 1000 ms; the second timer
    // starts inside the first, so the avatar and the completion follow at about 2000 ms.
    if (person.appKey == kits::kIMReservedAppKey) {
        platform::Clock::current().after(kSampleDelayMs, m_life.guard([this, person, progress, completion] {
            QString name;
            _getPersonDisplayName(&name, nullptr, person);
            if (progress)
                progress(person, name, SPAvatar{});
            platform::Clock::current().after(kSampleDelayMs, m_life.guard([this, person, name, completion] {
                QString avatarName;
                _getPersonDisplayName(nullptr, &avatarName, person);
                if (completion)
                    completion(true, person, name, SPAvatar{picture(avatarName), QString()});
            }));
        }));
        return;
    }
    getProfileWithPerson(
        person, kProfileExpirySeconds,
        [progress](const kits::IMProfileItem &item) {
            if (progress)
                progress(item.person(), item.displayName, avatarOf(item));
        },
        [person, completion](bool ok, const kits::IMProfileItem &item) {
            // An answer may carry an item without an id, for instance on failure; the person asked
            // for is then passed on, so the caller can still match the answer to its request.
            if (completion)
                completion(ok, item.personId.isEmpty() ? person : item.person(), item.displayName, avatarOf(item));
        });
}

void SPUtil::getProfileWithPerson(const kits::IMPerson &person, qint64 expireSeconds,
                                  std::function<void(const kits::IMProfileItem &)> progress,
                                  std::function<void(bool, const kits::IMProfileItem &)> completion) {
    kits::IMKit *kit = SPKitFacade::sharedInstance().imKit();
    if (!kit) {
        // Without a kit object no answer would ever come: say so at once.
        platform::dispatchMain(m_life.guard([person, completion] {
            // The item carries only the id asked for; name and avatar stay empty, and false marks
            // the failure.
            kits::IMProfileItem item;
            item.personId = person.personId;
            if (completion)
                completion(false, item);
        }));
        return;
    }
    kit->contactService().getProfile(person, expireSeconds, std::move(progress), std::move(completion));
}

QImage SPUtil::avatarForTribe(const kits::IMTribe &) const {
    return picture(QStringLiteral("IMTribeHread"));
}

// Waiting indicator

void SPUtil::makeIndicator() {
    // With no root window nothing is built and m_waiting stays null. The keys are kept, so the
    // next call of setWaitingIndicatorShown tries again.
    ui::Window *window = SPKitFacade::sharedInstance().rootWindow();
    if (!window)
        return;
    auto *control = new ui::View(window);
    control->setObjectName(QStringLiteral("waitingIndicatorView"));
    control->setUserInteractionEnabled(true); // takes every touch while shown
    auto *box = new ui::View(control);
    box->setObjectName(QStringLiteral("waitingIndicatorBox"));
    box->setBackgroundColor(QColor(0, 0, 0, 204));
    box->setCornerRadius(3);
    box->resize(50, 50);
    auto *spinner = new ui::ActivityIndicator(ui::ActivityIndicator::Style::White, box);
    spinner->setGeometry(0, 0, 50, 50);
    spinner->startAnimating();
    control->hide();
    m_waiting = control;
}

void SPUtil::setWaitingIndicatorShown(bool shown, const QString &key) {
    if (key.isEmpty())
        return;
    // A set, not a counter: showing twice under one key needs only one hide. With keys "a" and "b"
    // held, hiding "a" leaves the overlay up until "b" is removed too.
    if (shown)
        m_keys.insert(key);
    else
        m_keys.remove(key);
    ui::Window *window = SPKitFacade::sharedInstance().rootWindow();
    // The overlay is a child of the window it was built for. When the root window has changed, it
    // is dropped and, if keys remain, rebuilt in the new one.
    if (m_waiting && window && m_waiting->parentWidget() != window) {
        m_waiting->deleteLater();
        m_waiting = nullptr;
    }
    // Nothing is built merely to be hidden, so a hide without an earlier show costs nothing.
    if (!m_waiting && !m_keys.isEmpty())
        makeIndicator();
    if (!m_waiting)
        return;
    if (m_keys.isEmpty()) {
        m_waiting->hide();
        return;
    }
    // Size and position are taken afresh on each call that leaves a key held, as the window may
    // have changed size. In a window of 320 by 480 the box lands at (135, 215).
    m_waiting->setGeometry(window->rect());
    if (auto *box = m_waiting->findChild<ui::View *>(QStringLiteral("waitingIndicatorBox")))
        box->move((window->width() - 50) / 2, (window->height() - 50) / 2);
    window->addOverlay(m_waiting);
    m_waiting->show();
    m_waiting->raise();
}

bool SPUtil::isWaitingIndicatorShown() const {
    // Asks the widget, not the keys: keys may be held while no window exists, and a child of a
    // hidden window is not visible either.
    return m_waiting && m_waiting->isVisible();
}

// Samples

QJsonArray SPUtil::arrayProfileDictionaries() {
    // Filled only after a successful parse and then kept for the life of the object; even an empty
    // array counts as loaded.
    if (m_profiles)
        return *m_profiles;
    QFile file(QStringLiteral(":/profile.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isArray())
        return {}; // tried again next time
    m_profiles = doc.array();
    return *m_profiles;
}

QString SPUtil::_md5OfString(const QString &text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
}

int SPUtil::_profileIndexOfPerson(const kits::IMPerson &person) {
    static const QRegularExpression digits(QStringLiteral("[1-9]\\d*"), QRegularExpression::CaseInsensitiveOption);
    quint64 number = 0;
    auto it = digits.globalMatch(person.personId);
    // The last number in the id wins and leading zeros are skipped: "a12b034" gives 34, which in a
    // table of 10 is index 4. An id without digits 1 to 9, or with a number too large for 64 bits,
    // gives 0.
    while (it.hasNext())
        number = it.next().captured(0).toULongLong();
    const QJsonArray table = arrayProfileDictionaries();
    return table.isEmpty() ? 0 : int(number % quint64(table.size()));
}

// Either output may be null when the caller wants just the other. An empty id leaves both
// untouched; any other id overwrites them, with empty strings when nothing matches and the table
// is empty.
void SPUtil::_getPersonDisplayName(QString *name, QString *avatarName, const kits::IMPerson &person) {
    const QString id = person.personId;
    if (id.isEmpty())
        return;
    QString foundName, foundAvatar;
    const QString service = customerServicePersonId();
    // Matches the service id itself or the id followed by a colon and a suffix. With "yunduokefu",
    // the id "yunduokefu:3" becomes "云朵狸客服:3", while "yunduokefu2" falls through to the samples.
    if (id == service || id.startsWith(service + QLatin1Char(':'))) {
        foundName = QString(id).replace(service, QStringLiteral("云朵狸客服"));
        foundAvatar = QStringLiteral("IMCustomerService");
    } else {
        bool matched = false;
        for (const SampleRow &row : kSamples) {
            if (id == QString::fromUtf8(row.personId)) {
                foundName = QString::fromUtf8(row.nickname);
                foundAvatar = QString::fromUtf8(row.avatar);
                matched = true;
                break;
            }
        }
        const QJsonArray table = arrayProfileDictionaries();
        if (!matched && !table.isEmpty()) {
            const QJsonObject entry = table.at(_profileIndexOfPerson(person)).toObject();
            // Appends the last two hex digits of the id's hash and the id, so persons sharing a
            // table row still differ: row name "A" and id "t7" give "A_", two digits, then "_t7".
            // Both values go into one arg call, so a percent sign in the id is not taken for a
            // placeholder.
            foundName = entry.value(QStringLiteral("name")).toString() +
                        QStringLiteral("_%1_%2").arg(_md5OfString(id).right(2), id);
            foundAvatar = entry.value(QStringLiteral("avatar")).toString();
        }
    }
    if (name)
        *name = foundName;
    if (avatarName)
        *avatarName = foundAvatar;
}
