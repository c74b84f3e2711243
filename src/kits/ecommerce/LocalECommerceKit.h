#pragma once

#include "kits/common/AnswerLater.h"
#include "kits/ecommerce/ECommerceKit.h"
#include "kits/ecommerce/LocalECMediaStore.h"

namespace kits {

// A Taobao account made on this machine: the login page answers at once with it.
class LocalECLoginService : public ECLoginService {
public:
    bool isLogin() const override { return m_loggedIn; }
    ECUser sessionUser() const override;
    void showLogin(std::function<void(const ECLoginResult &)> done) override;
    void logout() override { m_loggedIn = false; }

private:
    bool m_loggedIn = false;
    platform::LifeToken m_life;
};

class LocalECommerceKit : public ECommerceKit {
public:
    void asyncInit() override;
    void setEnvironment(int environment) override { m_environment = environment; }
    void setCloudPushEnabled(bool enabled) override { m_pushEnabled = enabled; }
    void asyncInit(std::function<void()> success, std::function<void(const rx::Error &)> failure) override;
    QString cloudPushDeviceId() const override { return m_pushDeviceId; }
    bool handleOpenURL(const QUrl &url) override;
    ECLoginService &loginService() override { return m_login; }
    ECMediaStore &mediaStore() override { return m_media; }

private:
    int m_environment = 0;
    bool m_pushEnabled = false;
    QString m_pushDeviceId;
    LocalECLoginService m_login;
    LocalECMediaStore m_media;
    platform::LifeToken m_life;
};

} // namespace kits
