#pragma once

#include "platform/ui/ViewController.h"

// Another user's profile page; the friends work builds it.
class JQXPersonMaterialViewController : public ui::ViewController {
    Q_OBJECT
public:
    explicit JQXPersonMaterialViewController(QObject *parent = nullptr);

    QString accountId() const { return m_accountId; }
    void setAccountId(const QString &accountId) { m_accountId = accountId; }
    // Whether the person is a messaging friend.
    bool isfriend() const { return m_isfriend; }
    void setIsfriend(bool isFriend) { m_isfriend = isFriend; }
    // "1" from the community pages, "2" from the friend circle.
    QString type() const { return m_type; }
    void setType(const QString &type) { m_type = type; }

protected:
    void viewDidLoad() override;

private:
    QString m_accountId;
    bool m_isfriend = false;
    QString m_type;
};
