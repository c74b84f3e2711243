#pragma once

#include "platform/ui/ViewController.h"

#include <QPointer>

namespace ui {
class Label;
}

// The notice of a login from a device the service does not trust yet: shows the
// account's phone number masked and, once the user confirms it, opens the code page.
// Backing out gives the login up.
class JQXReqMsgViewController : public ui::ViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("短信验证");

    explicit JQXReqMsgViewController(QObject *parent = nullptr);
    ~JQXReqMsgViewController() override;

    QString mobile() const { return m_mobile; }
    // The number to verify, unmasked; set before the page loads.
    void setMobile(const QString &mobile) { m_mobile = mobile; }

    // "通过短信验证身份": asks to confirm the number.
    void sureBtnClick();
    // Back: signs out of messaging, removes any session and closes the check.
    void leftButtonClick();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void openCodePage();

    QString m_mobile;
};
