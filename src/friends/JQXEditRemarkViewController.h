/*
 * Declares a form page that gets its account id and current remark through setters and offers the
 * typed name back through nickName().
 */
#pragma once

#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

// "修改备注": the remark name the messaging contacts keep for a person.
class JQXEditRemarkViewController : public ui::ViewController {
    Q_OBJECT
public:
    explicit JQXEditRemarkViewController(QObject *parent = nullptr);

    QString accountId() const { return m_accountId; }
    void setAccountId(const QString &accountId) { m_accountId = accountId; }
    QString markName() const { return m_markName; }
    void setMarkName(const QString &markName) { m_markName = markName; }
    QString nickName() const { return m_nickName; }

    ui::TextField *textField() const { return m_textField; }
    void buttonClick();

protected:
    void viewDidLoad() override;

private:
    void initSubViews();

    QString m_accountId;
    QString m_markName;
    // Last text taken by Return or the save button, empty before that. It is set before the
    // contacts answer, so it does not prove the change succeeded.
    QString m_nickName;
    QPointer<ui::TextField> m_textField;
};
