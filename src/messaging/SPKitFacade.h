#pragma once

#include "kits/im/IMKit.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/LifeToken.h"
#include "platform/rx/Observable.h"

#include <QColor>
#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace ui {
class NavigationController;
class ViewController;
class Window;
} // namespace ui

namespace kits {
class IMConversationListViewController;
class IMConversationViewController;
} // namespace kits

// The program-wide look of navigation bars and tab bars while the messaging service
// runs.
struct SPBarAppearance {
    bool translucent = false;
    QColor barTintColor;
    QColor titleColor;
    QColor tintColor;
    QColor tabBarTintColor;
};

// The one way into the messaging kit: starts it with the program, signs the user in
// after the program's own login and out before its logout, keeps the connection
// status, opens conversations with the program's additions and answers the kit's
// events.
class SPKitFacade : public kits::IMMessageLifeDelegate {
public:
    // The connection status before the kit has reported one.
    static constexpr quint32 kInitialConnectionStatus = kits::kIMStatusNoConnection;

    SPKitFacade();
    ~SPKitFacade() override;
    SPKitFacade(const SPKitFacade &) = delete;
    SPKitFacade &operator=(const SPKitFacade &) = delete;

    static SPKitFacade &sharedInstance();

    void callThisInDidFinishLaunching();
    // Starts the kit and sets up what hangs on it; false when it did not start.
    bool startKit();
    // Returns at once; the blocks may be empty.
    void callThisAfterISVAccountLoginSuccessWithIMLoginId(const QString &loginId, const QString &password,
                                                          std::function<void()> preloginedBlock = {},
                                                          std::function<void()> successBlock = {},
                                                          std::function<void(const rx::Error &)> failedBlock = {});
    void callThisBeforeISVAccountLogout();

    quint32 lastConnectionStatus() const { return m_lastConnectionStatus.load(); }
    // The keep-alive's look at a signed-in line (a ping; silence cuts it).
    void checkConnection();
    // A lost line is signed in again after kFirstReconnectMs, then twice as long after
    // each failure, at most kMaxReconnectMs apart, until it stands or the user signs out.
    static constexpr qint64 kFirstReconnectMs = 1'000;
    static constexpr qint64 kMaxReconnectMs = 16'000;
    bool isReconnecting() const { return m_reconnectDelayMs > 0; }
    // The next try of the back-off is waiting on its timer.
    bool reconnectScheduled() const { return m_reconnect.isActive(); }
    // Null when the kit did not start (or had been started already).
    kits::IMKit *imKit() const { return m_imKit.get(); }
    std::shared_ptr<kits::IMKit> imKitObject() const { return m_imKit; }
    // "lastEnvironment" of the user defaults, 1 when absent.
    int lastEnvironment() const;
    // The key under which the facade registers its handlers with the kit.
    QString description() const;

    // Where conversations opened from pushes go.
    ui::Window *rootWindow() const;
    ui::NavigationController *conversationNavigationController() const;
    // Whether the main tab frame shows.
    bool exampleIsPreLogined() const;

    // The steps, also callable by themselves.
    bool exampleInit();
    void examplePreLoginWithLoginId(const QString &loginId, std::function<void()> successBlock);
    void exampleLoginWithUserID(const QString &loginId, const QString &password, std::function<void()> successBlock,
                                std::function<void(const rx::Error &)> failedBlock);
    void exampleLogout();
    void exampleListenConnectionStatus();
    void exampleSetAudioCategory();
    void exampleSetAvatarStyle();
    void exampleSetProfile();
    void exampleSetMaxBubbleWidth();
    void exampleCustomUISkin();
    void exampleEnableTribeAtMessage();
    void exampleEnableReadFlag();
    void exampleCustomGlobleNavigationBar();
    void exampleHandleAPNSPush();

    // Conversations: opening, making and their utilities.
    void exampleOpenConversationViewControllerWithConversation(const kits::IMConversationPtr &conversation,
                                                               ui::NavigationController *nav);
    void exampleOpenConversationViewControllerWithPerson(const kits::IMPerson &person, ui::NavigationController *nav);
    void exampleOpenConversationViewControllerWithTribe(const kits::IMTribe &tribe, ui::NavigationController *nav);
    void exampleOpenEServiceConversationWithPersonId(const QString &personId, ui::NavigationController *nav);
    kits::IMPerson exampleFetchEServicePersonWithPersonId(const QString &personId, const QString &groupId);
    ui::ViewController *
    exampleMakeConversationViewControllerWithConversation(const kits::IMConversationPtr &conversation);
    kits::IMConversationListViewController *exampleMakeConversationListControllerWithSelectItemBlock(
        std::function<void(const kits::IMConversationPtr &)> block);
    void exampleAddInputViewPluginToConversationController(kits::IMConversationViewController *page);
    void exampleShowCustomEmotionWithConversationController(kits::IMConversationViewController *page);
    void exampleShowCustomMessageWithConversationController(kits::IMConversationViewController *page);
    void exampleSetMessageMenuToConversationController(kits::IMConversationViewController *page);
    // The photo album's report after "保存".
    void imageDidFinishSaving(const rx::Error &error);
    void exampleAddOrUpdateCustomConversation();
    void exampleMarkConversationOnTop(const kits::IMConversationPtr &conversation, bool onTop);
    void exampleAddHighPriorityCustomConversation() {}
    void exampleSendTransparentCommand(const QString &content, const kits::IMConversationPtr &conversation,
                                       kits::IMCompletion completion);
    void exampleInsertLocalMessageBody(const kits::IMMessageBody &body, const kits::IMConversationPtr &conversation);
    void opeConversationVC(ui::ViewController *page, const kits::IMConversationPtr &conversation);

    // The kit's events.
    void exampleListenNewMessage();
    void exampleListenMyMessageLife();
    void exampleSetNotificationBlock();
    void exampleListenOnClickAvatar();
    void exampleListenOnClickUrl();
    void exampleListenOnPreviewImage();
    void exampleListenTribeSystemMessagesUpdate();
    void exampleListenFeedbackNewMessage();
    void exampleOpenFeedbackViewController(bool anonymous, ui::ViewController *from);
    void exampleGetFeedbackUnreadCount(bool anonymous, ui::ViewController *from);
    kits::IMConversationPtr tribeSystemConversation() const { return m_tribeSystemConversation; }
    // What a tap on a link in a conversation does.
    void openLink(const QString &link, ui::ViewController *page);

    // IMMessageLifeDelegate
    std::optional<kits::IMMessage> messageLifeWillSend(const kits::IMMessage &message) override;

    // What the program fills in: the window and the bar look.
    struct Hooks {
        std::function<void(const SPBarAppearance &)> applyBarAppearance;
        // The application delegate's window; the key window when not set.
        std::function<ui::Window *()> window;
    };
    Hooks &hooks() { return m_hooks; }
    // Hear the kit start after it had not: a sign-in tries the start again.
    kits::KeyedHandlers<> &kitStartedHandlers() { return m_kitStarted; }

    // The custom conversation that stands for the kit's tribe-system conversation.
    static QString tribeSystemConversationId();
    static QString customConversationId() { return QStringLiteral("imcustom007"); }
    static inline const QString kBannedWord = QStringLiteral("法轮功");
    static inline const QString kBannedNote = QStringLiteral("消息包含违禁词语");
    static constexpr qint64 kLaunchPushDelayMs = 1300;
    static constexpr qint64 kTribeProfileDelayMs = 2000;
    static constexpr int kCallAlertTag = 2046;
    // Where the program's handlers stand among the kit's event handlers.
    static constexpr int kHandlerPriority = 1;
    static constexpr int kMorePanelHeight = 100;
    // The sounds of new messages: the system's 1022 and the vibration's 4095.
    static inline const QString kMessageSound = QStringLiteral("im_message.wav");
    static inline const QString kVibrationSound = QStringLiteral("im_vibrate.wav");
    // Where "保存" puts pictures: the desktop's pictures folder, else this one (tests).
    static void setPicturesFolderForTesting(const QString &folder);
    static QString picturesFolder();

private:
    void handlePush(const kits::IMPushResult &result);
    void openPushedConversation(const kits::IMPushResult &result);
    void showStartFailure();
    void tribeSystemChanged();
    QString tribeNoticeText(const kits::IMMessagePtr &notice);
    void forwardMessage(const QVariantMap &info, ui::ViewController *from);
    void saveImageOfMessage(const QVariantMap &info, ui::ViewController *page);
    void connectionStatusChanged(int status);
    void scheduleReconnect();
    void stopReconnecting();

    std::shared_ptr<kits::IMKit> m_imKit;
    std::atomic<quint32> m_lastConnectionStatus{kInitialConnectionStatus};
    kits::IMConversationPtr m_tribeSystemConversation;
    QStringList m_customConversationTexts;
    QSet<QString> m_askedNoticeSenders;
    Hooks m_hooks;
    kits::KeyedHandlers<> m_kitStarted;
    qint64 m_reconnectDelayMs = 0; // 0: not reconnecting
    platform::ScopedTimer m_reconnect;
    platform::LifeToken m_life; // last: callbacks stop before the rest ends
};
