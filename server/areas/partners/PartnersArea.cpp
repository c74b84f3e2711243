// The partners behind the social logins. A partner's login page (the local kits) asks
// "partner/oauth/authorize" with the secret credential its user holds on this device;
// the partner answers the account's id and a one-time code, and "user/oauthlogin"
// accepts a partner account only with such a code, so knowing an id is not enough.
#include "server/Area.h"
#include "server/OneTimeValues.h"
#include "server/Random.h"
#include "server/Routes.h"
#include "server/ServerState.h"
#include "server/areas/partners/PartnerProofs.h"

#include <QCryptographicHash>
#include <QHash>
#include <QJsonObject>

namespace server {

namespace partners {

namespace {

constexpr qint64 kCodeLifetimeSecs = 5 * 60;
constexpr qsizetype kMinCredential = 16;
constexpr qsizetype kMaxCredential = 128;

struct PartnerState {
    // Held by "<platform>|<open id>".
    OneTimeBook codes{kCodeLifetimeSecs};
};

QString codeHolder(const QString &platform, const QString &openId) {
    return platform + QLatin1Char('|') + openId;
}

bool knownPlatform(const QString &platform) {
    for (const QString &type : {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")}) {
        if (platformOfType(type) == platform)
            return true;
    }
    return false;
}

// "platform" and "credential": the partner knows its user by the credential; the
// account's id is the partner's own, the same for the same credential every time.
Reply authorize(Call &call) {
    const QString platform = call.text(QStringLiteral("platform"));
    const QString credential = call.text(QStringLiteral("credential"));
    if (!knownPlatform(platform) || credential.size() < kMinCredential || credential.size() > kMaxCredential)
        return badParameter();
    const QString openId = QString::fromLatin1(
        QCryptographicHash::hash((platform + QLatin1Char('|') + credential).toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(24));
    return secretReply(success(QJsonObject{{QStringLiteral("openid"), openId},
                                           {QStringLiteral("code"), issueCode(call.state, platform, openId)}}));
}

} // namespace

QString platformOfType(const QString &oauthType) {
    if (oauthType == QLatin1String("2"))
        return QStringLiteral("wxsession");
    if (oauthType == QLatin1String("3"))
        return QStringLiteral("taobao");
    if (oauthType == QLatin1String("4"))
        return QStringLiteral("qq");
    if (oauthType == QLatin1String("5"))
        return QStringLiteral("sina");
    return QString();
}

QString issueCode(ServerState &state, const QString &platform, const QString &openId) {
    OneTimeBook &codes = state.area<PartnerState>().codes;
    codes.setPerHolder(qsizetype(state.options.maxCodesPerName));
    const QString code = state.random.hex(16);
    codes.add(code, codeHolder(platform, openId));
    return code;
}

bool redeemCode(ServerState &state, const QString &platform, const QString &openId, const QString &code) {
    return !code.isEmpty() && state.area<PartnerState>().codes.take(code) == codeHolder(platform, openId);
}

} // namespace partners

Area partnersArea() {
    Area area{
        "partners",
        {},
        {},
        [](RouteTable &routes) {
            routes.add(QStringLiteral("partner/oauth/authorize"), Post, Access::Public, partners::authorize);
        },
        nullptr,
    };
    area.forTesting.partnerCode = partners::issueCode;
    return area;
}

} // namespace server
