#pragma once

#include "kits/common/AnswerLater.h"
#include "kits/common/PartnerAuthorization.h"
#include "kits/ecommerce/ECommerceKit.h"
#include "kits/ecommerce/LocalECMediaStore.h"

namespace kits {

// The Taobao account of this machine: the login page asks Taobao's server
// (PartnerAuthorization) and answers with the account and its one-time proof. As the
// proof is good once, no session is kept: every login asks anew.
class LocalECLoginService : public ECLoginService {
public:
    bool isLogin() const override { return false; }
    ECUser sessionUser() const override { return {}; }
    void showLogin(std::function<void(const ECLoginResult &)> done) override;
    void logout() override {}

private:
    PartnerAuthorization m_partner;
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
