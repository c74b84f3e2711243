#pragma once

#include "kits/common/KeyedHandlers.h"
#include "kits/im/IMChannel.h"
#include "kits/im/IMTypes.h"
#include "platform/foundation/LifeToken.h"

#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace ui {
class ViewController;
}

namespace kits {

class IMKit;
class IMStore;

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
    IMPerson currentPerson() const { return IMPerson(currentPersonId()); }
    // Asks the service whether a signed-in line still carries: one that stays silent is
    // cut, and kIMStatusNoConnection follows. Nothing without a signed-in line.
    virtual void checkConnection() {}

    KeyedHandlers<int> &connectionStatusHandlers() { return m_statusHandlers; }
    // Hear a sign-out the user asked for (not a lost connection).
    KeyedHandlers<> &logoutHandlers() { return m_logoutHandlers; }

protected:
    void reportConnectionStatus(int status) { m_statusHandlers.call(status); }
    void reportLogout() { m_logoutHandlers.call(); }

private:
    KeyedHandlers<int> m_statusHandlers;
    KeyedHandlers<> m_logoutHandlers;
};

enum class IMConversationType { P2P, Tribe, Custom, Feedback, ContactSystem, TribeSystem };

// A conversation and its loaded messages. The messages are a fetched-results source:
// the page reads them by index and hears each change through the four callbacks.
class IMConversation : public std::enable_shared_from_this<IMConversation> {
public:
    // Change kinds of objectDidChange.
    enum ChangeKind { Insert = 1, Delete = 2, Move = 3, Update = 4 };
    struct Callbacks {
        std::function<void()> didResetContent;
        std::function<void()> willChangeContent;
        // message, old index (-1 for an insert), kind, new index (-1 for a delete)
        std::function<void(const IMMessagePtr &, int, int, int)> objectDidChange;
        std::function<void()> didChangeContent;
        // The unread count, latest content or time changed.
        std::function<void()> summaryDidChange;
    };

    IMConversation(IMKit &kit, const QString &id, IMConversationType type);

    QString conversationId() const { return m_id; }
    IMConversationType type() const { return m_type; }
    bool isCustom() const { return m_type == IMConversationType::Custom; }
    IMPerson person() const { return m_person; }
    IMTribe tribe() const;

    int count() const { return int(m_messages.size()); }
    IMMessagePtr objectAt(int index) const { return m_messages.value(index); }
    QList<IMMessagePtr> fetchedObjects() const { return m_messages; }
    IMMessagePtr messageWithId(const QString &messageId) const;
    int indexOf(const QString &messageId) const;

    // Each observer keeps its own callbacks under a key of its own.
    Callbacks &callbacks(const QString &key = QString()) { return m_callbacks[key]; }
    void removeCallbacks(const QString &key) { m_callbacks.remove(key); }
    // Handlers that hear each delivery of new messages into this conversation.
    KeyedHandlers<const QList<IMMessagePtr> &> &newMessageHandlers() { return m_newMessages; }

    // Loads up to `count` earlier messages (the phone's, then the service's); the
    // completion says whether still earlier ones exist.
    void loadMoreMessages(int count, std::function<void(bool hasMore)> completion);

    int unreadCount() const { return m_unread; }
    QString latestContent() const { return m_latestContent; }
    qint64 latestTime() const { return m_latestTime; }
    // 0: not on top; otherwise when it was put there.
    qint64 onTopTime() const { return m_onTop; }
    // Custom conversations say what the list shows of them.
    void setUnreadCount(int count);
    void setLatestContent(const QString &content);
    void setLatestTime(qint64 ms);

    void markAsRead();
    void markOnTop(bool onTop, IMCompletion completion = nullptr);
    void removeAllLocalMessages();
    void removeLocalMessage(const QString &messageId);

    // Sends a message (or keeps it here only, with IMControl::localOnly()); the
    // completion has the error (code 0: sent) and runs once.
    void sendMessage(const IMMessageBody &body, const QVariantMap &controlParameters = {},
                     std::function<void(double)> progress = nullptr,
                     std::function<void(const rx::Error &, const IMMessagePtr &)> completion = nullptr);
    // Sends a failed message again under its own id: the service delivers it once even
    // when the first send reached it.
    void resendMessage(const QString &messageId, std::function<void(const rx::Error &)> completion = nullptr);
    // The service's late answer to a send that had failed for want of one: the message
    // is sent after all. False when no such failed message is here.
    bool acknowledgeLate(const QString &clientId, const QString &serviceId);

    // Internal: the kit keeps these up to date.
    void setPerson(const IMPerson &person) { m_person = person; }
    void setTribeId(const QString &tribeId) { m_tribeId = tribeId; }
    void setOnTopTime(qint64 ms) { m_onTop = ms; }
    void setUnreadFromService(int count);
    // Adds a message that arrived or was sent; false when it is here already.
    bool insertMessage(const IMMessagePtr &message, bool countUnread);
    void updateMessage(const IMMessagePtr &message);
    void resetMessages(const QList<IMMessagePtr> &messages);
    void restore(const QJsonObject &saved);
    QJsonObject saved() const;
    // Where the service's history continues before the earliest message here.
    QString earliestServiceId() const;
    // The newest message of the service the user has here (0: none).
    qint64 latestServiceId() const;
    void setHistoryExhausted(bool done) { m_historyDone = done; }

private:
    void changed(const IMMessagePtr &message, int oldIndex, int kind, int newIndex);
    void reset();
    void summaryChanged();
    void transmit(const IMMessagePtr &message, const QJsonObject &where, std::function<void(const rx::Error &)> finish);
    void markSent(const IMMessagePtr &message, const QString &serviceId);

    IMKit &m_kit;
    std::weak_ptr<void> m_kitLife;
    QString m_id;
    IMConversationType m_type;
    IMPerson m_person;
    QString m_tribeId;
    QList<IMMessagePtr> m_messages;
    int m_unread = 0;
    QString m_latestContent;
    qint64 m_latestTime = 0;
    qint64 m_onTop = 0;
    bool m_historyDone = false;
    int m_storedLoaded = 0; // messages of the phone's store handed out so far
    QHash<QString, Callbacks> m_callbacks;
    KeyedHandlers<const QList<IMMessagePtr> &> m_newMessages;
};
using IMConversationPtr = std::shared_ptr<IMConversation>;

// Looks at each message the user is about to send; a message it answers replaces it.
class IMMessageLifeDelegate {
public:
    virtual ~IMMessageLifeDelegate() = default;
    virtual std::optional<IMMessage> messageLifeWillSend(const IMMessage &message) = 0;
    virtual void messageLifeDidSend(const IMMessage &, const QString & /*conversationId*/, const rx::Error &) {}
};

class IMConversationService {
public:
    explicit IMConversationService(IMKit &kit) : m_kit(kit) {}

    // Made when absent.
    IMConversationPtr conversationForPerson(const IMPerson &person);
    IMConversationPtr conversationForTribe(const IMTribe &tribe);
    IMConversationPtr customConversation(const QString &conversationId);
    // By id; null when there is none. Ids: "p2p:<person>", "tribe:<tribe>", or a custom id.
    IMConversationPtr fetchConversation(const QString &conversationId) const;
    // Makes the one-to-one or tribe conversation the id names when absent.
    IMConversationPtr conversationForId(const QString &conversationId);
    void removeConversation(const QString &conversationId, IMCompletion completion = nullptr);
    // The conversations the list shows: on top first, then the latest first.
    QList<IMConversationPtr> conversations() const;
    KeyedHandlers<> &listChangedHandlers() { return m_listChanged; }

    // New messages of every conversation.
    KeyedHandlers<const IMConversationPtr &, const QList<IMMessagePtr> &> &newMessageHandlers() {
        return m_newMessages;
    }
    // What arrives live and may call the user from outside the window: another's message,
    // a friend request, a tribe invitation.
    KeyedHandlers<const IMConversationPtr &, const IMMessagePtr &> &arrivalHandlers() { return m_arrivals; }
    void setMessageLifeDelegate(IMMessageLifeDelegate *delegate, int priority = 1);
    IMMessageLifeDelegate *messageLifeDelegate() const { return m_lifeDelegate; }

    void forwardMessage(const IMMessagePtr &message, const IMConversationPtr &to,
                        std::function<void(const rx::Error &)> completion = nullptr);
    // The picture of an image message, as sent.
    void fetchFullImage(const IMMessagePtr &message, std::function<void(const QByteArray &)> completion);

    int totalUnreadCount() const { return m_totalUnread; }
    // Called by the kit when messages arrive or are read.
    void setTotalUnreadCount(int count);
    KeyedHandlers<int> &totalUnreadChangedHandlers() { return m_unreadHandlers; }

    void setReadFlagEnabled(bool enabled) { m_readFlagEnabled = enabled; }
    bool readFlagEnabled() const { return m_readFlagEnabled; }

    // Internal.
    IMConversationPtr adopt(const QString &id, IMConversationType type);
    // A read mark goes to the service and is kept on the phone until the service took
    // it: one made offline (or lost on the way) goes again at the next sign-in, so the
    // service's counts do not bring back what the user read. `upTo` is the newest
    // message the user saw; later ones stay unread.
    void sendRead(const QString &conversationId, qint64 upTo);
    bool hasPendingRead(const QString &conversationId) const;
    void sendPendingReads();
    void recountUnread();
    void listChanged();
    void clear();
    const QHash<QString, IMConversationPtr> &all() const { return m_conversations; }

private:
    IMKit &m_kit;
    QHash<QString, IMConversationPtr> m_conversations;
    KeyedHandlers<> m_listChanged;
    KeyedHandlers<const IMConversationPtr &, const QList<IMMessagePtr> &> m_newMessages;
    KeyedHandlers<const IMConversationPtr &, const IMMessagePtr &> m_arrivals;
    IMMessageLifeDelegate *m_lifeDelegate = nullptr;
    int m_totalUnread = 0;
    bool m_readFlagEnabled = true;
    KeyedHandlers<int> m_unreadHandlers;
};

// The user's friends in index sections, kept current.
class IMFriendList {
public:
    struct Callbacks {
        std::function<void()> didChangeContent;
        std::function<void()> didResetContent;
    };
    int numberOfSections() const { return int(m_sections.size()); }
    int numberOfObjects(int section) const {
        return section >= 0 && section < m_sections.size() ? int(m_sections[section].size()) : 0;
    }
    IMPerson objectAt(int section, int row) const;
    QStringList sectionIndexTitles() const { return m_titles; }
    Callbacks &callbacks() { return m_callbacks; }

    // Internal.
    void rebuild(const QStringList &personIds, const std::function<QString(const QString &)> &keyOf);

private:
    QList<QList<IMPerson>> m_sections;
    QStringList m_titles;
    Callbacks m_callbacks;
};

class IMContactService {
public:
    // What an add-contact request ends in; any other code: sent, waiting for the other side.
    static constexpr int kAddContactAdded = 0;
    static constexpr int kAddContactFailed = 2;
    static constexpr int kAddContactSent = 1;
    using AddAnswer = std::function<void(int result)>;
    // The result and, for a refusal, the service's words ("对方拒绝了你的好友申请").
    using AddReply = std::function<void(int result, const QString &message)>;
    using AddHandler = std::function<void(const QString &personId, const QString &introduction, AddReply)>;

    explicit IMContactService(IMKit &kit) : m_kit(kit) {}

    void setContactOnlineStatusEnabled(bool enabled) { m_onlineStatus = enabled; }
    bool contactOnlineStatusEnabled() const { return m_onlineStatus; }
    bool isOnline(const QString &personId) const { return m_online.contains(personId); }

    // The people (by account id) the user is friends with here.
    bool isFriend(const QString &personId) const { return !personId.isEmpty() && m_friends.contains(personId); }
    void setFriends(const QStringList &personIds);
    QStringList friends() const { return m_friends; }
    // A live friend list (list mode 0).
    std::shared_ptr<IMFriendList> friendList();
    // The first letter a friend is filed under comes from this key of the display name.
    void setIndexKeyProvider(std::function<QString(const QString &)> provider) { m_indexKey = std::move(provider); }

    // Asks the person to become a friend; the answer comes later on the main thread.
    void addContact(const QString &personId, const QString &introduction, AddReply completion);
    void addContact(const QString &personId, const QString &introduction, AddAnswer completion);
    // Tests answer adding here instead of the service.
    void setAddContactHandler(AddHandler handler) { m_addHandler = std::move(handler); }
    void removeContact(const QString &personId, IMCompletion completion);

    // Profiles: what the phone keeps, and a request that refreshes entries older than
    // `expireSeconds`.
    std::optional<IMProfileItem> cachedProfile(const QString &personId) const;
    void getProfile(const IMPerson &person, qint64 expireSeconds, std::function<void(const IMProfileItem &)> progress,
                    std::function<void(bool success, const IMProfileItem &)> completion);
    void setCachedProfile(const IMProfileItem &item);

    // Friend requests to the user: the kit's own conversation of them.
    IMConversationPtr contactSystemConversation();
    void answerRequest(const IMPerson &person, bool accept, const QString &message, IMCompletion completion);

    void fetchBlackList(std::function<void(const rx::Error &, const QList<IMPerson> &)> completion);
    bool isBlackContact(const QString &personId) const { return m_black.contains(personId); }
    void addBlackContact(const QString &personId, IMCompletion completion);
    void removeBlackContact(const QString &personId, IMCompletion completion);

    QString remark(const QString &personId) const { return m_remarks.value(personId); }
    void setRemark(const QString &personId, const QString &remark, IMCompletion completion);

    // Internal.
    void readFriends(const QJsonArray &friends);
    void readRequests(const QJsonArray &requests);
    // Answers the request when it is new.
    IMMessagePtr readRequest(const QJsonObject &request);
    void setOnline(const QString &personId, bool online);
    void refresh();
    void restore();
    void clear();
    QString displayNameFor(const QString &personId) const;

private:
    void rebuildLists();
    void save();

    IMKit &m_kit;
    bool m_onlineStatus = false;
    QStringList m_friends;
    QHash<QString, QString> m_remarks;
    QSet<QString> m_online;
    QSet<QString> m_black;
    QHash<QString, IMProfileItem> m_profiles;
    QHash<QString, qint64> m_profileTimes;
    QList<std::weak_ptr<IMFriendList>> m_lists;
    std::function<QString(const QString &)> m_indexKey;
    AddHandler m_addHandler;
};

// Tribe events, each with an information map: "tribeId", "person" (the person's id),
// and by event "role", "tribeName", "tribeNotice".
enum class IMTribeEvent { MemberExpelled, MemberJoined, MemberLeft, Dissolved, InfoUpdated, RoleChanged };

class IMTribeService {
public:
    using TribeAnswer = std::function<void(const rx::Error &, const IMTribe &)>;
    using TribesAnswer = std::function<void(const rx::Error &, const QList<IMTribe> &)>;
    using MembersAnswer = std::function<void(const rx::Error &, const QList<IMTribeMember> &)>;

    explicit IMTribeService(IMKit &kit) : m_kit(kit) {}

    // What the phone keeps.
    QList<IMTribe> allTribes() const { return m_tribes; }
    std::optional<IMTribe> tribeById(const QString &tribeId) const;
    QList<IMTribeMember> cachedMembers(const QString &tribeId) const { return m_members.value(tribeId); }
    std::optional<IMTribeMember> memberRecord(const IMPerson &person, const QString &tribeId) const;

    // From the service.
    void requestAllTribes(TribesAnswer completion);
    void requestTribe(const QString &tribeId, TribeAnswer completion);
    void requestMembers(const QString &tribeId, MembersAnswer completion);
    void join(const IMTribe &tribe, IMCompletion completion);
    void quit(const QString &tribeId, IMCompletion completion);
    void dissolve(const QString &tribeId, IMCompletion completion);
    void create(const IMTribeDescription &description, TribeAnswer completion);
    // An absent name or notice stays as it is.
    void modify(const QString &tribeId, const std::optional<QString> &name, const std::optional<QString> &notice,
                IMCompletion completion);
    void modifyNickname(const QString &nickname, const IMTribeMember &member, const QString &tribeId,
                        std::function<void(const rx::Error &, const IMTribeMember &)> completion);
    void expel(const QString &tribeId, const IMPerson &person,
               std::function<void(const rx::Error &, const IMPerson &)> completion);
    void setRole(const QString &tribeId, const IMPerson &person, int role,
                 std::function<void(const rx::Error &, const IMPerson &, int)> completion);
    void invite(const QString &tribeId, const QList<IMPerson> &persons,
                std::function<void(const rx::Error &, const QList<IMPerson> &)> completion);

    KeyedHandlers<const QVariantMap &> &eventHandlers(IMTribeEvent event) { return m_events[int(event)]; }

    // The kit's conversation of tribe notices (invitations and others).
    IMConversationPtr tribeSystemConversation();
    // Answers an invitation: status 1 accepts, 2 ignores.
    void processSystemMessage(const IMMessageBody &body, int status, IMCompletion completion);
    // Takes every tribe notice away, here and on the service.
    void clearSystemMessages(IMCompletion completion = nullptr);
    // The user read these notices: a waiting invitation among them no longer counts as
    // unread when the service lists it again.
    void noticesSeen(const QList<IMMessagePtr> &notices);

    // Internal.
    void readTribes(const QJsonArray &tribes);
    void readNotices(const QJsonArray &notices);
    // Answers the notice when it is a new invitation waiting for the user.
    IMMessagePtr readNotice(const QJsonObject &notice);
    void handleEvent(const QString &name, const QJsonObject &event);
    void refresh();
    void restore();
    void clear();

private:
    void setTribe(const IMTribe &tribe);
    void dropTribe(const QString &tribeId);
    void save();
    void fire(IMTribeEvent event, const QVariantMap &info);

    IMKit &m_kit;
    QList<IMTribe> m_tribes;
    QHash<QString, QList<IMTribeMember>> m_members;
    KeyedHandlers<const QVariantMap &> m_events[6];
};

class IMSettingService {
public:
    explicit IMSettingService(IMKit &kit) : m_kit(kit) {}

    // 0 blocked, 1 received without push, 2 received and pushed.
    int tribeReceiveSetting(const QString &tribeId) const { return m_receive.value(tribeId, 2); }
    void setTribeReceiveSetting(const QString &tribeId, int setting, IMCompletion completion);
    bool tribeAtFlag(const QString &tribeId) const { return m_at.value(tribeId, true); }
    void setTribeAtFlag(const QString &tribeId, bool on, IMCompletion completion);
    bool personPush(const QString &personId) const { return m_push.value(personId, true); }
    void setPersonPush(const QString &personId, bool on, IMCompletion completion);

    void read(const QJsonObject &settings);
    void clear();

private:
    IMKit &m_kit;
    QHash<QString, int> m_receive;
    QHash<QString, bool> m_at;
    QHash<QString, bool> m_push;
};

// The service's feedback desk, a conversation of its own.
class IMFeedbackService {
public:
    explicit IMFeedbackService(IMKit &kit) : m_kit(kit) {}
    // Hears new feedback messages: (launching, application state).
    void setNewMessageHandler(std::function<void(bool, int)> handler) { m_handler = std::move(handler); }
    void setExtraInfo(const QVariantMap &info) { m_extra = info; }
    QVariantMap extraInfo() const { return m_extra; }
    void makeFeedbackConversation(std::function<void(const IMConversationPtr &, const rx::Error &)> completion);
    void getUnreadCount(std::function<void(int)> completion);
    QString deskPersonId() const;

    // Internal: a message from the desk arrived.
    void deskSpoke(int applicationState);

private:
    IMKit &m_kit;
    std::function<void(bool, int)> m_handler;
    QVariantMap m_extra;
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

using IMProfileAnswer = std::function<void(bool success, const IMProfileItem &item)>;

// Where the kit's pages get names and pictures it does not know itself; a provider
// that never answers leaves the kit's own display.
struct IMProfileProviders {
    std::function<void(const QString &personId, const IMProfileAnswer &)> customerService;
    std::function<void(const IMTribe &tribe, const IMProfileAnswer &)> tribe;
    std::function<void(const QString &conversationId, const IMProfileAnswer &)> customConversation;
};

// What the kit's pages hand to the program: taps on avatars, links and pictures, and
// the kit's wish to show a notice.
struct IMUIHooks {
    std::function<void(const IMPerson &, ui::ViewController *page)> onClickAvatar;
    std::function<void(const QString &link, ui::ViewController *page)> onClickUrl;
    std::function<void(const IMMessagePtr &, const IMConversationPtr &, ui::ViewController *page, QWidget *from)>
        onPreviewImage;
    std::function<void(ui::ViewController *page, const QString &title, const QString &subtitle, int type)> notification;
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
// service hangs from it. It keeps the signed-in person's conversations, contacts and
// tribes in a store of its own and follows the service's events.
class IMKit {
public:
    // `storeDir`: where each person's store goes; empty keeps it in memory.
    IMKit(std::unique_ptr<IMLoginService> login, std::unique_ptr<IMChannel> channel,
          const QString &storeDir = QString());
    virtual ~IMKit();
    IMKit(const IMKit &) = delete;
    IMKit &operator=(const IMKit &) = delete;

    IMLoginService &loginService() { return *m_login; }
    IMConversationService &conversationService() { return m_conversations; }
    IMContactService &contactService() { return m_contacts; }
    IMTribeService &tribeService() { return m_tribes; }
    IMSettingService &settingService() { return m_settings; }
    IMFeedbackService &feedbackService() { return m_feedback; }
    IMUISettings &uiSettings() { return m_ui; }
    IMUIHooks &uiHooks() { return m_hooks; }
    IMChannel &channel() { return *m_channel; }
    // The signed-in person's store; one in memory before anybody signed in, opened at its
    // first use (the database driver is no part of start-up).
    IMStore &store() const;

    void setProfileProviders(IMProfileProviders providers) { m_profiles = std::move(providers); }
    const IMProfileProviders &profileProviders() const { return m_profiles; }

    // The signed-in person's id, empty when none.
    QString me() const { return m_login->currentPersonId(); }
    bool isSignedIn() const { return m_login->isCurrentLogined(); }

    // The address of a picture path on the image host.
    static QString pictureUrl(const QString &path);
    // The build dates of the kit's core and its pages.
    static QString coreCompileDate();
    static QString kitCompileDate();
    // The application's state as the feedback desk reports it (0 active).
    void setApplicationState(int state) { m_appState = state; }

    // A request to the service; the answer comes later, on the main thread, also when
    // nobody is signed in (kIMErrorNotSignedIn).
    void request(const QString &op, const QJsonObject &args, IMChannel::Reply reply);
    // The same for requests whose answer only says yes or no: `applied` runs on success,
    // then the completion hears the error.
    void requestThen(const QString &op, const QJsonObject &args, std::function<void()> applied,
                     IMCompletion completion);
    // Runs fn later on the main thread while the kit lives.
    void later(std::function<void()> fn);
    std::weak_ptr<void> life() const { return m_life.weak(); }
    // A fresh id for a message kept on the phone only.
    QString nextLocalId();
    // A send that timed out: its late answer ("message.sent") marks it sent.
    void awaitLateAnswer(const QString &clientId, const QString &conversationId) {
        m_lateAnswers.insert(clientId, conversationId);
    }
    // A send the line failed (no answer, cut, not signed in): it goes again, under its
    // client id, once the line is back; the service takes a client id once.
    void resendWhenBack(const QString &clientId, const QString &conversationId) {
        m_resends.insert(clientId, conversationId);
    }
    // Whether an error is the line's (the message may go again), not the service's word.
    static bool lineFailure(const rx::Error &error) {
        return error.code == kIMErrorTimedOut || error.code == kIMErrorCutOff || error.code == kIMErrorNotSignedIn;
    }

private:
    void statusChanged(int status);
    void signedIn();
    void signedOut();
    void handleEvent(const QJsonObject &event);
    // A message of the service; a live one is acknowledged and announced.
    void receiveMessage(const QJsonObject &message, bool live = true);
    void readConversations(const QJsonArray &summaries);

    std::unique_ptr<IMLoginService> m_login;
    std::unique_ptr<IMChannel> m_channel;
    QString m_storeDir;
    mutable std::unique_ptr<IMStore> m_store;
    QString m_storePerson;
    IMConversationService m_conversations{*this};
    IMContactService m_contacts{*this};
    IMTribeService m_tribes{*this};
    IMSettingService m_settings{*this};
    IMFeedbackService m_feedback{*this};
    IMUISettings m_ui;
    IMUIHooks m_hooks;
    IMProfileProviders m_profiles;
    int m_appState = 0;
    quint64 m_localIds = 0;
    QHash<QString, QString> m_lateAnswers; // client id -> conversation id
    QHash<QString, QString> m_resends;     // client id -> conversation id
    platform::LifeToken m_life;            // last: late answers stop first
};

// The messaging kit as the program installs it.
class IMService {
public:
    virtual ~IMService() = default;

    virtual void setLogEnabled(bool enabled) = 0;
    virtual void setEnvironment(int environment) = 0;
    virtual int currentEnvironment() const = 0;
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
