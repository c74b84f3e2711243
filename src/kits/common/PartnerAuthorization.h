#pragma once

#include "platform/foundation/LifeToken.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace kits {

// What a partner (WeChat, QQ, Weibo, Taobao) gives its login page: the account's id
// with the partner and a one-time code that proves the user just logged in there.
struct PartnerProof {
    QString openId;
    QString code;
};

// The partners' login pages on this machine. Each partner knows this device's user by
// a secret credential kept in the keychain (made on first use); asking the partner's
// server ("kits/partnerHost" + "oauth/authorize") with it gives a fresh proof.
class PartnerAuthorization {
public:
    PartnerAuthorization();
    ~PartnerAuthorization();

    // `platform`: "wxsession", "qq", "sina" or "taobao". `done` gets the proof, or
    // nothing when the partner could not be asked or refused; once, on the main thread,
    // and never after this object is gone.
    void authorize(const QString &platform, std::function<void(std::optional<PartnerProof>)> done);

    static QString credential(const QString &platform);

private:
    std::unique_ptr<QNetworkAccessManager> m_network;
    platform::LifeToken m_life;
};

} // namespace kits
