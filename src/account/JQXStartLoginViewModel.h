#pragma once

#include "account/JQXLoginService.h"
#include "core/net/BaseViewModel.h"
#include "core/session/JQXLoginModel.h"

#include <memory>

// The login gate's view model: the password login and the plain partner login go
// through it. updatedContentSignal carries nil once loginModel holds a new answer;
// errorSignal carries transport failures.
class JQXStartLoginViewModel : public BaseViewModel {
    Q_OBJECT
public:
    explicit JQXStartLoginViewModel(QObject *parent = nullptr);
    ~JQXStartLoginViewModel() override;

    // The last login answer.
    const JQXLoginModel &loginModel() const { return m_loginModel; }
    JQXLoginService &loginService() { return *m_loginService; }

    // 1 when a forced or chosen logout presents the gate; nothing reads it.
    int returnType() const { return m_returnType; }
    void setReturnType(int returnType) { m_returnType = returnType; }

    // POST "user/login" with the signed form; a finished login is stored as the session
    // before the answer arrives here.
    void requestLogin(const QVariantMap &params, bool isSaveInfo);
    // GET "user/oauthlogin" with the plain fields of a fresh Taobao login.
    void requestThirdLogin(const QVariantMap &params);

private:
    void loginArrived(const JQXLoginModel &answer);

    JQXLoginModel m_loginModel;
    int m_returnType = 0;
    std::unique_ptr<JQXLoginService> m_loginService = std::make_unique<JQXLoginService>();
};
