#pragma once

#include "account/JQXSmsForm.h"
#include "core/ui/kit/ViewModelBinding.h"
#include "core/ui/pages/JQXBaseViewController.h"
#include "core/ui/views/JQXCountDownButton.h"
#include "platform/foundation/Clock.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/TextField.h"

#include <QPointer>

class JQXForgotPasswordViewModel;

// Sets a new login password for a phone number proved by an SMS code, then returns
// to the login page.
class JQXForgotPassWordViewController : public JQXBaseViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("忘记密码");
    static inline const QString kSuccessTip = QStringLiteral("修改成功");
    // How long the success tip shows before the page goes back.
    static constexpr qint64 kBackDelayMs = 2000;

    explicit JQXForgotPassWordViewController(QObject *parent = nullptr);
    ~JQXForgotPassWordViewController() override;

    JQXForgotPasswordViewModel *viewModel() const;
    // Takes the view model; set by the opening page before the push.
    void setViewModel(JQXForgotPasswordViewModel *viewModel);

    // "确认修改".
    void clickSubButton();
    void popViewController();

    ui::TextField *userMobileTF() const { return m_fields.phone; }
    ui::TextField *messageCodeTF() const { return m_fields.code; }
    ui::TextField *passWordTF() const { return m_fields.password; }
    JQXCountDownButton *countDownButton() const { return m_countDownButton; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void createUI();
    ui::TextField *createBaceTextField(const QString &placeholder, QWidget *parent);
    void contentUpdated(const QVariant &tag);

    ViewModelBinding<JQXForgotPasswordViewModel> m_viewModel;
    QPointer<JQXCountDownButton> m_countDownButton;
    JQXSmsForm m_fields;
    platform::ScopedTimer m_backTimer;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
