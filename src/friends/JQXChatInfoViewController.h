#pragma once

#include "kits/im/IMKit.h"
#include "messaging/JQXIMRootViewController.h"

#include <QPointer>

namespace ui {
class ImageView;
class Label;
class Switch;
} // namespace ui

// The chat settings of a one-to-one conversation (the least the conversation page
// needs; the friends work builds the rest): the person, their profile, the push
// switch and clearing the chat.
class JQXChatInfoViewController : public JQXIMRootViewController {
    Q_OBJECT
public:
    JQXChatInfoViewController(const kits::IMPerson &contact, const std::shared_ptr<kits::IMKit> &kit, QObject *parent = nullptr);

    kits::IMPerson contact() const { return m_contact; }
    void openProfile();
    void clearHistory();

protected:
    void viewDidLoad() override;

private:
    kits::IMPerson m_contact;
    std::weak_ptr<kits::IMKit> m_kit;
    QPointer<ui::Switch> m_push;
};
