#pragma once

#include "kits/im/IMKit.h"
#include "kits/im/ui/IMBubble.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace kits {

class IMInputView;

// The kit's conversation page: the messages as bubbles over an input view. Programs
// make their own bubbles through the hooks, add menu items to a message's long press
// and plug-ins to the input; subclasses add bar buttons and more.
class IMConversationViewController : public ui::ViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
    Q_OBJECT
public:
    using ModelHook = std::function<IMBubbleViewModel *(const IMMessagePtr &)>;
    using ViewHook = std::function<IMBubbleView *(IMBubbleViewModel *)>;
    using PrepareHook = std::function<IMBubbleView *(IMBubbleView *)>;
    struct MenuItem {
        QString title;
        // With "messageId" and "conversationId".
        std::function<void(const QVariantMap &info)> action;
    };
    using MenuHook = std::function<QList<MenuItem>(const IMMessagePtr &)>;

    // Input statuses: 0 none, 1 typing, 2 recording, 4 choosing.
    static constexpr int kMessagesPerLoad = 20;

    IMConversationViewController(const std::shared_ptr<IMKit> &kit, const IMConversationPtr &conversation,
                                 QObject *parent = nullptr);
    ~IMConversationViewController() override;

    IMKit *kit() const;
    std::shared_ptr<IMKit> kitObject() const { return m_kit.lock(); }
    IMConversationPtr conversation() const { return m_conversation; }
    QString conversationId() const { return m_conversation ? m_conversation->conversationId() : QString(); }

    // The kit's input view (null once another took its place) and the one showing.
    IMInputView *messageInputView() const;
    QWidget *inputView() const { return m_input; }
    // Another input view in the kit's place; the page owns it.
    void setInputView(QWidget *view, int height);
    void setInputViewHeight(int height);
    void setInputViewHidden(bool hidden, bool animated = false);
    bool isInputViewHidden() const { return m_inputHidden; }
    void setInputStatus(int status) { m_inputStatus = status; }
    int inputStatus() const { return m_inputStatus; }
    // The kit's plug-ins: photos, camera, location, emoticons.
    void addDefaultPlugins();

    // Rows measured before a hook came are measured again with it.
    void setBubbleViewModelHook(ModelHook hook);
    void setBubbleViewHook(ViewHook hook);
    void setPrepareForUseHook(PrepareHook hook);
    void setMessageMenuHook(MenuHook hook) { m_menuHook = std::move(hook); }

    // What a long press on the message offers, and showing it.
    QList<MenuItem> menuItemsFor(const IMMessagePtr &message) const;
    void showMenuForMessage(const IMMessagePtr &message);

    void sendText(const QString &text);
    void sendImage(const QImage &image);
    // Asks the user first ("发送"/"取消"), as a pasted picture is sent.
    void sendImageAfterConfirming(const QImage &image);
    void sendImageData(const QByteArray &data);
    void sendVoice(const QByteArray &data, int seconds);
    void sendLocation(double latitude, double longitude, const QString &name);
    void sendBody(const IMMessageBody &body, const QVariantMap &controlParameters = {},
                  std::function<void(const rx::Error &, const IMMessagePtr &)> completion = nullptr);

    ui::TableView *tableView() const { return m_table; }
    // The strip over the messages that says the line is down and being got back; hidden
    // while it stands.
    ui::Label *connectionBanner() const;
    static inline const QString kLineDownText = QStringLiteral("网络连接已断开，正在重新连接…");
    // The notice of a message the line failed: it goes again by itself once the line is
    // back, and its "!" sends it again at once.
    static inline const QString kSendFailedTitle = QStringLiteral("消息发送失败");
    static inline const QString kWillResendText = QStringLiteral("网络连接恢复后将自动重发，也可点击“!”重发");
    // The "!" beside a message that failed: a tap sends it again.
    QWidget *resendMarkFor(const QString &messageId) const;
    // Sends a failed message of the user's again (under its own client id).
    void resend(const IMMessagePtr &message);
    static constexpr int kBannerHeight = 28;
    // The bubble of a message on screen, if any.
    IMBubbleView *bubbleViewFor(const QString &messageId) const;
    QWidget *avatarViewFor(const QString &messageId) const;
    void scrollToBottom();
    // Who wrote a message of a tribe, shown over its bubble; empty where no name shows
    // (one-to-one chats, the user's own messages, notes).
    QString senderNameFor(const IMMessagePtr &message);

    // TableViewDataSource / TableViewDelegate
    int numberOfRows(ui::TableView *, int) override;
    ui::TableViewCell *cellForRow(ui::TableView *table, const ui::IndexPath &path) override;
    qreal heightForRow(ui::TableView *, const ui::IndexPath &path) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    friend class IMMessageCell;
    IMBubbleViewModel *makeModel(const IMMessagePtr &message) const;
    IMBubbleView *makeView(IMBubbleViewModel *model) const;
    void bubbleTapped(const IMMessagePtr &message, QWidget *from);
    void sendFailed(const rx::Error &error);
    void layoutContent();
    void followConversation();
    void followConnection();
    void connectionChanged(int status);
    QString followKey() const;
    void loadMore(bool toBottom);
    void bubblesChanged();
    QString nameOverBubble(IMBubbleViewModel *model);

    std::weak_ptr<IMKit> m_kit;
    IMConversationPtr m_conversation;
    QPointer<ui::TableView> m_table;
    QPointer<ui::Label> m_connectionBanner;
    QPointer<QWidget> m_input;
    QPointer<IMInputView> m_kitInput;
    int m_inputHeight = 0;
    bool m_inputHidden = false;
    int m_inputStatus = 0;
    ModelHook m_modelHook;
    ViewHook m_viewHook;
    PrepareHook m_prepareHook;
    MenuHook m_menuHook;
    mutable QHash<QString, int> m_heights;
    QSet<QString> m_askedNames;
    bool m_hasMore = true;
};

// The kit's page of its feedback conversation.
class IMFeedbackViewController : public IMConversationViewController {
    Q_OBJECT
public:
    IMFeedbackViewController(const std::shared_ptr<IMKit> &kit, const IMConversationPtr &conversation,
                             QObject *parent = nullptr);
};

} // namespace kits
