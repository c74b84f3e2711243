#pragma once

#include "account/JQXSmsForm.h"
#include "core/net/APIRequset.h"
#include "core/ui/kit/ViewModelBinding.h"
#include "core/ui/views/JQXCountDownButton.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

#include <QJsonObject>
#include <QPointer>

class JQXRegisterViewModel;

// Binds a phone number to an account that has none, right after its login: the SMS
// code, the login password and the signed "user/bindmobile". On success the held
// login answer becomes the session and the login gate closes.
class JQXBindingPhoneViewController : public ui::ViewController, public APIRequestDelegate {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("绑定手机号");

    explicit JQXBindingPhoneViewController(QObject *parent = nullptr);
    ~JQXBindingPhoneViewController() override;

    JQXRegisterViewModel *viewModel() const;
    // Takes the view model; set by the presenter.
    void setViewModel(JQXRegisterViewModel *viewModel);
    QString uid() const { return m_uid; }
    void setUid(const QString &uid) { m_uid = uid; }
    // The one-time key of the login that sent the account here; the binding shows it.
    void setBindingKey(const QString &key) { m_bindingKey = key; }

    // "确定": checks the fields, then sends the binding.
    void enterClick();
    void requestBinddingMobile(const QVariantMap &fields);
    // Back: the binding is given up and the login answer with it.
    void leftButtonClick();

    void getDataAndUrl(const QJsonValue &data, const QString &url) override;
    void getDataError() override;

    ui::TextField *phoneField() const { return m_fields.phone; }
    ui::TextField *codeField() const { return m_fields.code; }
    ui::TextField *pswField() const { return m_fields.password; }
    JQXCountDownButton *countDownButton() const { return m_countDownButton; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void setupNavigationBar();
    void setupUI();
    void askForCode(JQXCountDownButton *button);
    void bindingAnswered(const QJsonObject &answer);

    ViewModelBinding<JQXRegisterViewModel> m_viewModel;
    QString m_uid;
    QString m_bindingKey;
    JQXSmsForm m_fields;
    QPointer<JQXCountDownButton> m_countDownButton;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
