/*
 * Declares the page that sends the two account requests: its creator sets the states, a row's tap
 * leads to liftBan or requestJieFeng, and the answer comes back through the request delegate's
 * overrides.
 */
#pragma once

#include "core/net/APIRequset.h"
#include "core/ui/pages/JQXBaseViewController.h"
#include "core/ui/views/JQXRowsView.h"

#include <QPointer>
#include <memory>

// "账号": lift a chat ban (200 家乡豆) or ask for the account to be unlocked.
class JQXAccountIDViewController : public JQXBaseViewController, public APIRequestDelegate {
    Q_OBJECT
public:
    static inline const QString kLiftPath = QStringLiteral("credit/solvetosay");
    static inline const QString kUnlockPath = QStringLiteral("credit/unlockaccount");
    static inline const QString kConfirm = QStringLiteral("禁言解禁需要200个家乡豆，你确定要解禁？");
    static inline const QString kNotBanned = QStringLiteral("目前您的账户没被禁言");

    explicit JQXAccountIDViewController(QObject *parent = nullptr);
    ~JQXAccountIDViewController() override;

    void setSayState(const QString &state) { m_sayState = state; }
    void setAccountState(const QString &state) { m_accountState = state; }
    JQXRowsView *liftRow() const { return m_liftRow; }
    JQXRowsView *unlockRow() const { return m_unlockRow; }

    void liftBan();
    void requestJieJin() { send(kLiftPath); }
    void requestJieFeng() { send(kUnlockPath); }

    void getDataAndUrl(const QJsonValue &data, const QString &url) override;
    void getDataError() override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void createSubViews();
    void send(const QString &path);
    void setBusy(bool busy);

    // Read when the lift row is tapped, not when the view loads, so it may be set at any time
    // before the tap.
    QString m_sayState;
    QString m_accountState;
    // Null until createSubViews runs, and again once the row is destroyed.
    QPointer<JQXRowsView> m_liftRow;
    QPointer<JQXRowsView> m_unlockRow;
    // Kept so that the destructor can cancel it; a finished request stays here until the next send
    // replaces it.
    std::shared_ptr<APIRequset> m_request;
};
