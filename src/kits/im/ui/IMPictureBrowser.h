#pragma once

#include "kits/im/IMKit.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QVariantMap>

namespace ui {
class ImageView;
class NavigationController;
} // namespace ui

namespace kits {

// The kit's picture browser: a message's picture over the whole window, with the
// actions the program adds below it and "关闭".
class IMPictureBrowser : public ui::ViewController {
    Q_OBJECT
public:
    struct Action {
        QString title;
        // With "conversationId" and "messageId".
        std::function<void(const QVariantMap &info)> handler;
    };

    IMPictureBrowser(const IMMessagePtr &message, const IMConversationPtr &conversation, QList<Action> actions,
                     QObject *parent = nullptr);

    // Presents the browser over the navigation controller's page; `from` is the view
    // the picture was tapped in.
    static IMPictureBrowser *show(ui::NavigationController *nav, const IMMessagePtr &message,
                                  const IMConversationPtr &conversation, QWidget *from, QList<Action> actions);
    // The browser on screen, if any.
    static IMPictureBrowser *current();

    IMMessagePtr message() const { return m_message; }
    QStringList actionTitles() const;
    void runAction(const QString &title);
    void close();

protected:
    void viewDidLoad() override;

private:
    IMMessagePtr m_message;
    IMConversationPtr m_conversation;
    QList<Action> m_actions;
    QPointer<ui::ImageView> m_image;
};

} // namespace kits
