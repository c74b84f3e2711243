#pragma once

#include "kits/im/ui/IMConversationViewController.h"

// A tribe's conversation page: a button that opens the tribe's profile, and it closes
// itself when the user is expelled or leaves, or the tribe is dissolved.
class SPTribeConversationViewController : public kits::IMConversationViewController {
    Q_OBJECT
public:
    SPTribeConversationViewController(const std::shared_ptr<kits::IMKit> &kit,
                                      const kits::IMConversationPtr &conversation, QObject *parent = nullptr);
    ~SPTribeConversationViewController() override;

    kits::IMConversationPtr tribeConversation() const;
    kits::IMTribe tribe() const;

    void addTribeCallbackBlocks();
    void removeTribeCallbackBlocks();
    void exitConversation();
    void tribeProfileBarButtonItemPressed();
    QString description() const;

protected:
    void viewDidLoad() override;

private:
    bool m_registered = false;
};
