#pragma once

#include "platform/ui/ViewController.h"

#include <QPointer>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// Another user's profile page (the least the messaging pages need; the friends work
// builds the rest): the person, and buttons by the entry kind and the friendship.
class JQXPersonMaterialViewController : public ui::ViewController {
    Q_OBJECT
public:
    explicit JQXPersonMaterialViewController(QObject *parent = nullptr);

    // The person's account id, which is also the messaging person id.
    QString accountId() const { return m_accountId; }
    void setAccountId(const QString &accountId) { m_accountId = accountId; }
    // Whether the person is a messaging friend.
    bool isfriend() const { return m_isfriend; }
    void setIsfriend(bool isFriend) { m_isfriend = isFriend; }
    // "1" the communities, "2" the contact list and the friend circle, "3" the contact
    // search, "4" an avatar in a conversation.
    QString type() const { return m_type; }
    void setType(const QString &type) { m_type = type; }

    // The titles of the buttons it shows.
    QStringList buttonTitles() const;
    void sendMessage();
    void deleteFriend();
    void addFriend();

protected:
    void viewDidLoad() override;

private:
    void showPerson();
    void addButton(const QString &title, const QString &objectName, std::function<void()> action, bool primary);

    QString m_accountId;
    bool m_isfriend = false;
    QString m_type;
    QPointer<ui::ImageView> m_avatar;
    QPointer<ui::Label> m_name;
    QPointer<ui::Label> m_account;
    QList<QPointer<ui::Button>> m_buttons;
};
