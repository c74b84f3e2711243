#pragma once

#include "platform/foundation/LifeToken.h"
#include "kits/im/IMKit.h"
#include "platform/rx/Observable.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

namespace ui {
class NavigationController;
class Window;
} // namespace ui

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
// status and hands over messaging pushes.
class SPKitFacade {
public:
    // The connection status before the kit has reported one.
    static constexpr quint32 kInitialConnectionStatus = kits::kIMStatusNoConnection;

    SPKitFacade();
    ~SPKitFacade();
    SPKitFacade(const SPKitFacade &) = delete;
    SPKitFacade &operator=(const SPKitFacade &) = delete;

    static SPKitFacade &sharedInstance();

    void callThisInDidFinishLaunching();
    // Returns at once; the blocks may be empty.
    void callThisAfterISVAccountLoginSuccessWithIMLoginId(const QString &loginId, const QString &password,
                                                         std::function<void()> preloginedBlock = {},
                                                         std::function<void()> successBlock = {},
                                                         std::function<void(const rx::Error &)> failedBlock = {});
    void callThisBeforeISVAccountLogout();

    quint32 lastConnectionStatus() const { return m_lastConnectionStatus.load(); }
    // Null when the kit did not start (or had been started already).
    kits::IMKit *imKit() const { return m_imKit.get(); }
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

    // What the messaging pages fill in: the kit's events they answer, the conversation
    // pages and the tribe picture. An empty hook is skipped.
    struct Hooks {
        std::function<void()> listenFeedbackNewMessage;
        std::function<void()> listenMyMessageLife;
        std::function<void()> listenNewMessage;
        std::function<void()> setNotificationBlock;
        std::function<void()> listenOnClickAvatar;
        std::function<void()> listenOnClickUrl;
        std::function<void()> listenOnPreviewImage;
        std::function<void()> listenTribeSystemMessagesUpdate;
        // Opens (fetching or making) a pushed one-to-one or tribe conversation in `nav`.
        std::function<void(const QString &conversationId, kits::IMConversationClass cls, ui::NavigationController *nav)>
            openConversation;
        std::function<QImage(const kits::IMTribe &)> avatarForTribe;
        std::function<void(const SPBarAppearance &)> applyBarAppearance;
        // The application delegate's window; the key window when not set.
        std::function<ui::Window *()> window;
    };
    Hooks &hooks() { return m_hooks; }

    // The custom conversation that stands for the kit's tribe-system conversation.
    static QString tribeSystemConversationId();
    static constexpr qint64 kLaunchPushDelayMs = 1300;
    static constexpr qint64 kTribeProfileDelayMs = 2000;

private:
    void handlePush(const kits::IMPushResult &result);
    void openPushedConversation(const kits::IMPushResult &result);
    void showStartFailure();
    static void run(const std::function<void()> &hook);

    std::shared_ptr<kits::IMKit> m_imKit;
    std::atomic<quint32> m_lastConnectionStatus{kInitialConnectionStatus};
    Hooks m_hooks;
    platform::LifeToken m_life; // last: callbacks stop before the rest ends
};
