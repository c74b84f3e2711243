#pragma once

#include "kits/common/KeyedHandlers.h"
#include "platform/rx/Observable.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace kits {

// Connection statuses the messaging kit reports.
inline constexpr int kIMStatusOnline = 1000;
inline constexpr int kIMStatusConnecting = 1001;
inline constexpr int kIMStatusNoConnection = 1002; // also while the network is unreachable
inline constexpr int kIMStatusLoginCompleted = 1004;
inline constexpr int kIMStatusAutoLoginFailed = 1007;

// Start results.
inline constexpr int kIMStartOk = 0;
inline constexpr int kIMStartAlreadyStarted = 100;
inline constexpr int kIMStartNoAppKey = 1;

// Errors of signing in; code 2: no login id or password was given.
inline const QString kIMLoginErrorDomain = QStringLiteral("kits.im.login");
inline constexpr int kIMLoginErrorEmptyCredentials = 2;
inline constexpr int kIMLoginErrorRefused = 3;

// What the login-information provider answers when the kit asks for the credentials.
struct IMLoginInfo {
    bool success = false;
    QString loginId;
    QString password;
    QString extraInfo;
    QString extraToken;
};

class IMLoginService {
public:
    virtual ~IMLoginService() = default;

    // Prepares the kit for this person before the credentials arrive.
    virtual bool preLogin(const QString &personId) = 0;
    virtual void setLoginInfoProvider(std::function<IMLoginInfo()> provider) = 0;
    // Signs in with what the provider answers; the completion gets an error whose code
    // is 0 on success.
    virtual void asyncLogin(std::function<void(const rx::Error &)> completion) = 0;
    virtual void asyncLogout(std::function<void()> completion = nullptr) = 0;
    virtual bool isCurrentLogined() const = 0;
    // The signed-in person's id, empty when nobody is signed in.
    virtual QString currentPersonId() const = 0;

    KeyedHandlers<int> &connectionStatusHandlers() { return m_statusHandlers; }

protected:
    void reportConnectionStatus(int status) { m_statusHandlers.call(status); }

private:
    KeyedHandlers<int> m_statusHandlers;
};

class IMConversationService {
public:
    int totalUnreadCount() const { return m_totalUnread; }
    // Called by the kit when messages arrive or are read.
    void setTotalUnreadCount(int count);
    KeyedHandlers<int> &totalUnreadChangedHandlers() { return m_unreadHandlers; }

    void setReadFlagEnabled(bool enabled) { m_readFlagEnabled = enabled; }
    bool readFlagEnabled() const { return m_readFlagEnabled; }

private:
    int m_totalUnread = 0;
    bool m_readFlagEnabled = true;
    KeyedHandlers<int> m_unreadHandlers;
};

class IMContactService {
public:
    // What an add-contact request ends in; any other code: sent, waiting for the other side.
    static constexpr int kAddContactAdded = 0;
    static constexpr int kAddContactFailed = 2;
    static constexpr int kAddContactSent = 1;
    using AddAnswer = std::function<void(int result)>;
    using AddHandler = std::function<void(const QString &personId, const QString &introduction, AddAnswer)>;

    void setContactOnlineStatusEnabled(bool enabled) { m_onlineStatus = enabled; }
    bool contactOnlineStatusEnabled() const { return m_onlineStatus; }

    // The people (by account id) the user is friends with here.
    bool isFriend(const QString &personId) const { return !personId.isEmpty() && m_friends.contains(personId); }
    void setFriends(const QStringList &personIds) { m_friends = personIds; }
    QStringList friends() const { return m_friends; }

    // Asks the person to become a friend; the answer comes later on the main thread.
    // Without a handler of the kit's own the request counts as sent.
    void addContact(const QString &personId, const QString &introduction, AddAnswer completion);
    void setAddContactHandler(AddHandler handler) { m_addHandler = std::move(handler); }

private:
    bool m_onlineStatus = false;
    QStringList m_friends;
    AddHandler m_addHandler;
};

// The look of the kit's own pages, kept until set again.
struct IMUISettings {
    QString audioCategory;
    qreal avatarCornerRadius = 0;
    int avatarContentMode = 0;
    int maxBubbleWidth = 0;
    QString customizedUIResources;
    bool tribeAtMessageDisabled = false;
};

struct IMTribe {
    QString tribeId;
    QString name;
    QString notice;
    int type = 0; // 0 ordinary, 1 multi-chat
};

// One display item that a profile provider answers for a person, tribe or conversation.
struct IMProfileItem {
    QString personId;
    QString tribeId;
    QString conversationId;
    QString displayName;
    QString avatarName; // a picture of the resources
    QImage avatar;      // or a picture made on the fly
};
using IMProfileAnswer = std::function<void(bool success, const IMProfileItem &item)>;

// Where the kit's pages get names and pictures it does not know itself; a provider
// that never answers leaves the kit's own display.
struct IMProfileProviders {
    std::function<void(const QString &personId, const IMProfileAnswer &)> customerService;
    std::function<void(const IMTribe &tribe, const IMProfileAnswer &)> tribe;
    std::function<void(const QString &conversationId, const IMProfileAnswer &)> customConversation;
};

enum class IMConversationClass { None, P2P, Tribe, Other };

// A push that names a conversation, as the kit hands it to its push handlers.
struct IMPushResult {
    bool isLaunching = false;
    int applicationState = 0; // 0 active, 1 inactive, 2 background
    QString conversationId;
    IMConversationClass conversationClass = IMConversationClass::None;
};

class IMPushService {
public:
    KeyedHandlers<const IMPushResult &> &handlers() { return m_handlers; }
    void deliver(const IMPushResult &result) const { m_handlers.call(result); }

    // The push payload keys the messaging service uses.
    static QString conversationIdKey() { return QStringLiteral("imConversationId"); }
    static QString conversationTypeKey() { return QStringLiteral("imConversationType"); }
    // A push result from a remote-notification payload; None class when it names none.
    static IMPushResult fromPayload(const QVariantMap &payload, bool launching, int applicationState);

private:
    KeyedHandlers<const IMPushResult &> m_handlers;
};

// The kit object for this application: everything the program does with the messaging
// service hangs from it.
class IMKit {
public:
    explicit IMKit(std::unique_ptr<IMLoginService> login) : m_login(std::move(login)) {}
    virtual ~IMKit() = default;

    IMLoginService &loginService() { return *m_login; }
    IMConversationService &conversationService() { return m_conversations; }
    IMContactService &contactService() { return m_contacts; }
    IMUISettings &uiSettings() { return m_ui; }

    void setProfileProviders(IMProfileProviders providers) { m_profiles = std::move(providers); }
    const IMProfileProviders &profileProviders() const { return m_profiles; }

private:
    std::unique_ptr<IMLoginService> m_login;
    IMConversationService m_conversations;
    IMContactService m_contacts;
    IMUISettings m_ui;
    IMProfileProviders m_profiles;
};

// The messaging kit as the program installs it.
class IMService {
public:
    virtual ~IMService() = default;

    virtual void setLogEnabled(bool enabled) = 0;
    virtual void setEnvironment(int environment) = 0;
    // Starts the kit synchronously: code 0 started, 100 already started, anything else
    // failed.
    virtual rx::Error syncInit(const QString &appKey) = 0;
    // The kit object after a start with code 0; nullptr before.
    virtual std::shared_ptr<IMKit> kitForApp() = 0;

    // The push service works without a kit object.
    IMPushService &pushService() { return m_push; }

private:
    IMPushService m_push;
};

} // namespace kits
