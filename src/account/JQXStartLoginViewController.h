#pragma once

#include "account/JQXCheckBoxButton.h"
#include "core/net/APIRequset.h"
#include "core/ui/kit/ViewModelBinding.h"
#include "core/ui/pages/JQXBaseViewController.h"
#include "platform/rx/Disposable.h"

#include <QJsonObject>
#include <QPointer>
#include <QVariantMap>

class JQXStartLoginViewModel;
struct JQXLoginModel;
namespace ui {
class Button;
class ImageView;
class TextField;
} // namespace ui

// The login gate that every page presents, in a navigation controller, when it needs a
// user and finds no session: the account and password login, the partner-account
// logins (WeChat, Taobao, QQ, Weibo) and the links to registration and password
// reset. It can only be left by logging in: it closes itself whenever it is about to
// appear while a session is stored.
class JQXStartLoginViewController : public JQXBaseViewController,
                                    public APIRequestDelegate,
                                    public JQXCheckBoxButtonDelegate {
    Q_OBJECT
public:
    // The partner buttons by tag, left to right.
    enum Partner { kWeChat = 0, kTaobao = 1, kQQ = 2, kWeibo = 3 };
    static inline const QString kTitle = QStringLiteral("登录");
    static inline const QString kLoggedInTip = QStringLiteral("登录成功");

    explicit JQXStartLoginViewController(QObject *parent = nullptr);
    ~JQXStartLoginViewController() override;

    JQXStartLoginViewModel *viewModel() const;
    // Takes the view model; set by the presenting page.
    void setViewModel(JQXStartLoginViewModel *viewModel);

    ui::ImageView *textBackView() const { return m_textBackView; }
    ui::TextField *amountField() const { return m_amountField; }
    ui::TextField *psdField() const { return m_psdField; }
    ui::Button *loginButton() const { return m_loginButton; }
    bool isSaveInfo() const { return m_isSaveInfo; }

    // "登录": checks the fields, then starts the password login.
    void startLogin();
    void loginApp(const QString &account, const QString &password);
    // POST "public/getnonce" for the account; the login goes on with its answer.
    void reuqestNonce(const QString &account);

    void getDataAndUrl(const QJsonValue &data, const QString &url) override;
    void getDataError() override;

    void clickForgotPasswordButton();
    void clickRegisterButton();
    // A touch outside the fields ends editing.
    void touchesBegan();
    // The gate has no way back.
    void leftButtonClick() override {}
    // No box on this page calls it; the flag it sets is not read either.
    void didSelectedCheckBox(JQXCheckBoxButton *checkBox, bool checked) override;

    // A tap on a partner button: starts that partner's road.
    void shareInvite(ui::Button *button);
    // The signed POST "user/oauthlogin" of the partner-account fields.
    void requsetOauthLoginWithDict(const QVariantMap &fields);
    // The plain GET "user/oauthlogin" right after a fresh Taobao login.
    void thirdLoginSuccess(const QVariantMap &fields);

    ui::Button *createBaceButton(const QString &title);
    // The account pages' plain button: white, a red title, rounded corners.
    static ui::Button *makeBaceButton(const QString &title, QWidget *parent);
    ui::TextField *createBaceTextField(const QString &placeholder);

    // Dismisses the gate (and the navigation controller it was presented in); pushed
    // on a stack of its own making, it leaves that stack instead.
    void close();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void createLogoAndBackView();
    void createTextField();
    void createCheckBox();
    void createThirdLoginView();

    void nonceArrived(const QJsonObject &answer);
    void loginAnswerArrived();
    void oauthAnswerArrived(const QJsonObject &answer);
    // The road's common end: a login that still needs a check opens it, a finished one
    // signs in to messaging and closes the gate.
    void finishLogin(const JQXLoginModel &answer, bool showTip);
    void socialLogin(int tag, const QString &platformName, const QString &pushToken, const QString &deviceId);
    void taobaoLogin(const QString &pushToken, const QString &deviceId);
    void showTip(const QString &text);
    void showAlert(const QString &message);

    ViewModelBinding<JQXStartLoginViewModel> m_viewModel;
    ui::ImageView *m_textBackView = nullptr;
    ui::TextField *m_amountField = nullptr;
    ui::TextField *m_psdField = nullptr;
    ui::Button *m_loginButton = nullptr;
    ui::Button *m_forgotButton = nullptr;
    bool m_isSaveInfo = false;
    // What was typed at the last tap on "登录": the nonce answer completes that login,
    // not whatever the fields hold by then.
    QString m_pendingAccount;
    QString m_pendingPassword;
    rx::DisposeBag m_bag; // last: ends the subscriptions first
};
