#pragma once

#include <QString>

namespace kits {

// The vendor kits' keys and identities, settings of the build ([kits] in the settings
// file). Several of them are secrets: they go to the kits and never into a log.
struct KitSettings {
    QString mapApiKey;        // 32 hexadecimal digits, one key for map, navigation, location and search
    QString speechAppId;      // 8 hexadecimal characters
    QString shareAppKey;      // 24 hexadecimal digits
    QString weChatAppId;      // "wx" and 16 hexadecimal digits
    QString weChatAppSecret;  // 32 hexadecimal digits
    QString qqAppId;          // 10 decimal digits
    QString qqAppKey;         // 16 letters and digits
    QString shareRedirectUrl; // WeChat and QQ
    QString weiboRedirectUrl;
    QString imAppKey;      // messaging, environments 1 and 2
    QString imAppKeyOther; // messaging, every other environment

    static KitSettings load();

    // The messaging service's application key for an environment number.
    QString imAppKeyForEnvironment(int environment) const;
    // The speech kit's start parameters.
    QString speechUtilityParameters() const;
};

// The text form of a key for the logs: how long it is, never what it holds.
QString redacted(const QString &secret);

} // namespace kits
