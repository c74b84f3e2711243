#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

namespace ui {
class Button;
class TextField;
class View;
} // namespace ui

// Signs in to the messaging service with a messaging account and password of its own
// and then shows the messaging tab bar. No page opens it; it stands ready.
class SPLoginController : public ui::ViewController {
    Q_OBJECT
public:
    explicit SPLoginController(QObject *parent = nullptr);
    ~SPLoginController() override;

    static QString lastUserID();
    static void setLastUserID(const QString &id);
    // Kept in the keychain; one an earlier build left in the user defaults moves there.
    static QString lastPassword();
    static void setLastPassword(const QString &password);
    static void getLastUserID(QString *userID, QString *password);

    // A guest id ("visitor" and 1 to 1000) and the guest password, a setting that is
    // empty unless the service has guest accounts.
    static void _getVisitorUserID(QString *userID, QString *password);

    ui::TextField *textFieldUserID() const { return m_id; }
    ui::TextField *textFieldPassword() const { return m_password; }

    void actionLogin();
    void actionBackground();
    void actionVisitor();
    void actionOpenFeedback();
    void _tryLogin();
    void _pushMainControllerAnimated(bool animated);
    QString description() const;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void showGuestSheet();

    QPointer<ui::View> m_operator;
    QPointer<ui::View> m_input;
    QPointer<ui::TextField> m_id;
    QPointer<ui::TextField> m_password;
    QPointer<ui::Button> m_login;
    QPointer<ui::Button> m_feedback;
};
