#pragma once

#include "kits/im/IMKit.h"
#include "kits/im/ui/IMConversationListViewController.h"
#include "platform/ui/TabBarController.h"

#include <memory>

namespace kits {
class IMConversationListViewController;
}
class SPConversationPreviewing;

// A self-contained messaging front end: conversations ("消息"), contacts, tribes and
// the settings ("更多"), with the unread count on the first tab.
class SPTabBarViewController : public ui::TabBarController {
    Q_OBJECT
public:
    explicit SPTabBarViewController(QObject *parent = nullptr);
    ~SPTabBarViewController() override;

    kits::IMConversationListViewController *conversationList() const { return m_list; }
    // What selecting a conversation in the list does.
    void selectConversation(const kits::IMConversationPtr &conversation);
    // Asks the facade to add or update its custom conversation.
    void addCustomConversation();
    QString description() const;
    static inline const QString kQuestionsConversationId = QStringLiteral("imcustom008");

protected:
    void viewDidLoad() override;

private:
    QPointer<kits::IMConversationListViewController> m_list;
    std::unique_ptr<SPConversationPreviewing> m_previewing;
};
