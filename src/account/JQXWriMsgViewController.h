#pragma once

#include "core/net/APIRequset.h"
#include "core/ui/kit/ViewModelBinding.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

#include <QJsonObject>
#include <QPointer>

class JQXRegisterViewModel;

// The code page of the new-device check: has a code sent to the number, takes it and
// sends the signed "user/verifylogin". On success the held login answer becomes the
// session with the new token and the login gate closes.
class JQXWriMsgViewController : public ui::ViewController, public APIRequestDelegate {
    Q_OBJECT
public:
    static constexpr int kCodePurpose = 4;

    explicit JQXWriMsgViewController(QObject *parent = nullptr);
    ~JQXWriMsgViewController() override;

    QString phone() const { return m_phone; }
    void setPhone(const QString &phone) { m_phone = phone; }
    JQXRegisterViewModel *viewModel() const;
    // Takes the view model; set before the page loads.
    void setViewModel(JQXRegisterViewModel *viewModel);

    // "提交".
    void tiBtnClick();
    void requestBindPhone();
    // "重新获取验证码".
    void choBtnClick();
    // Back to the notice page.
    void leftButtonClick();

    void getDataAndUrl(const QJsonValue &data, const QString &url) override;
    void getDataError() override;

    ui::TextField *codeStrField() const { return m_codeStrField; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void setupNavigationBar();
    void setupUI();
    void askForCode();

    QString m_phone;
    ViewModelBinding<JQXRegisterViewModel> m_viewModel;
    QPointer<ui::TextField> m_codeStrField;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
