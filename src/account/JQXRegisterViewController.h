#pragma once

#include "account/JQXCheckBoxButton.h"
#include "account/JQXSmsForm.h"
#include "core/ui/kit/ViewModelBinding.h"
#include "core/ui/pages/JQXBaseViewController.h"
#include "core/ui/views/JQXCountDownButton.h"
#include "platform/foundation/Clock.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <QPointer>

class JQXRegisterViewModel;

// Creates an account from a mobile number, an SMS code and a password, once the user
// agreement is accepted; then logs the new user in and closes the login gate.
class JQXRegisterViewController : public JQXBaseViewController, public JQXCheckBoxButtonDelegate {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("注册");
    static inline const QString kSuccessTip = QStringLiteral("注册成功!");
    // How long the success tip shows before the automatic login.
    static constexpr qint64 kLoginDelayMs = 1000;

    explicit JQXRegisterViewController(QObject *parent = nullptr);
    ~JQXRegisterViewController() override;

    JQXRegisterViewModel *viewModel() const;
    // Takes the view model; set by the pusher before the page loads.
    void setViewModel(JQXRegisterViewModel *viewModel);

    // "立即注册".
    void startRegister();
    // Opens the user agreement.
    void userAgreement();
    void didSelectedCheckBox(JQXCheckBoxButton *checkBox, bool checked) override;
    bool isEbleRegister() const { return m_isEbleRegister; }

    ui::View *textBackView() const { return m_textBackView; }
    ui::TextField *phoneField() const { return m_fields.phone; }
    ui::TextField *codeField() const { return m_fields.code; }
    ui::TextField *pswField() const { return m_fields.password; }
    JQXCountDownButton *countDownButton() const { return m_countDownButton; }
    ui::Button *registerButton() const { return m_registerButton; }
    JQXCheckBoxButton *checkBox() const { return m_checkBox; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void createLogoAndBackView();
    void createRegisterField();
    void createCountDownButton();
    void createCheckBoxAndButton();
    ui::Button *createBaceButton(const QString &title);
    ui::TextField *createBaceTextField(const QString &placeholder);
    void contentUpdated(const QVariant &tag);
    void requestFailed(const rx::Error &error);
    void loginAfterRegistering();
    void loginAnswered();

    ViewModelBinding<JQXRegisterViewModel> m_viewModel;
    QPointer<ui::View> m_textBackView;
    JQXSmsForm m_fields;
    QPointer<JQXCountDownButton> m_countDownButton;
    QPointer<ui::Button> m_registerButton;
    QPointer<JQXCheckBoxButton> m_checkBox;
    bool m_isEbleRegister = false;
    platform::ScopedTimer m_loginTimer;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
