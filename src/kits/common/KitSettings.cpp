/*
 * Reads the vendor keys from the "kits/" settings into a plain struct and derives the values that
 * depend on them.
 */
#include "kits/common/KitSettings.h"

#include "platform/foundation/Settings.h"

namespace kits {

namespace {
QString setting(const char *name) {
    return platform::Settings::instance().value(QStringLiteral("kits/") + QLatin1String(name));
}
} // namespace

KitSettings KitSettings::load() {
    KitSettings s;
    s.mapApiKey = setting("mapApiKey");
    s.speechAppId = setting("speechAppId");
    s.shareAppKey = setting("shareAppKey");
    s.weChatAppId = setting("weChatAppId");
    s.weChatAppSecret = setting("weChatAppSecret");
    s.qqAppId = setting("qqAppId");
    s.qqAppKey = setting("qqAppKey");
    s.shareRedirectUrl = setting("shareRedirectUrl");
    s.weiboRedirectUrl = setting("weiboRedirectUrl");
    s.imAppKey = setting("imAppKey");
    s.imAppKeyOther = setting("imAppKeyOther");
    return s;
}

// Environments 1 and 2 share a key; 0, negative and unknown numbers fall to the other one.
QString KitSettings::imAppKeyForEnvironment(int environment) const {
    return (environment == 1 || environment == 2) ? imAppKey : imAppKeyOther;
}

// An id of "ab12cd34" gives "appid=ab12cd34,timeout=20000".
QString KitSettings::speechUtilityParameters() const {
    return QStringLiteral("appid=%1,timeout=%2").arg(speechAppId, QStringLiteral("20000"));
}

QString redacted(const QString &secret) {
    return secret.isEmpty() ? QStringLiteral("<none>") : QStringLiteral("<%1 chars>").arg(secret.size());
}

} // namespace kits
