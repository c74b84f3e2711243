/*
 * Keeps the session's user fields in the user defaults, encrypted except for the avatar address,
 * while keys that SessionSecrets claims go there instead. readDecrypted(), writeEncrypted() and
 * remove() pick the place by key, and the read, save and remove methods are built on them.
 * loginSuccessfulSaveData() writes a whole login answer by walking kLoginFields, secrets first,
 * because the key from SessionSecrets::valueKey() depends on where those went.
 * removeAllLoginData() clears the session again.
 */
#include "core/session/JQXUserInfoManagerShared.h"

#include "core/session/JQXAESCryptTool.h"
#include "core/session/JQXLoginModel.h"
#include "core/session/SessionSecrets.h"
#include "platform/foundation/UserDefaults.h"

#include <QList>
#include <QVariant>

#include <array>
#include <utility>

namespace {

platform::UserDefaults &defaults() {
    return platform::UserDefaults::standard();
}

// A secret comes back as SessionSecrets gives it; any other value is read from the defaults and
// decrypted with valueKey(). A value that does not decrypt reads as the empty string, so a caller
// cannot tell it from one never saved.
QString readDecrypted(const QString &key) {
    SessionSecrets &secrets = SessionSecrets::instance();
    if (SessionSecrets::isSecret(key))
        return secrets.secret(key);
    const QString stored = defaults().stringForKey(key);
    if (stored.isEmpty())
        return QString();
    return JQXAESCryptTool::decrypt(stored, secrets.valueKey()).value_or(QString());
}

// Uses the same isSecret() test as reading and writing, so a value is removed from the place where
// those look for it.
void remove(const QString &key) {
    if (SessionSecrets::isSecret(key))
        SessionSecrets::instance().removeSecret(key);
    else
        defaults().removeObjectForKey(key);
}

// Stores the text unencrypted, and an empty value removes the key instead of leaving an empty
// entry.
void savePlain(const QString &key, const QString &value) {
    if (value.isEmpty())
        remove(key);
    else
        defaults().setString(value, key);
}

// Login answer fields in the order they are written.
using Field = QString JQXLoginModel::*;
// Pairs each storage key with the answer field saved under it; the names differ in places, as
// kAmount takes mobile. loginStatue has no row and is not stored. A new row needs the array count
// raised, and its key added to the separate list in removeAllLoginData() if it should go at the
// end of the session.
const std::array<std::pair<QLatin1String, Field>, 21> kLoginFields{{
    {session_key::kUserId, &JQXLoginModel::userId},
    {session_key::kAccessToken, &JQXLoginModel::accessToken},
    {session_key::kAmount, &JQXLoginModel::mobile},
    {session_key::kNickName, &JQXLoginModel::nickName},
    {session_key::kHeaderUrl, &JQXLoginModel::imgUrl},
    {session_key::kMoney, &JQXLoginModel::money},
    {session_key::kType, &JQXLoginModel::type},
    {session_key::kPwd, &JQXLoginModel::passwd},
    {session_key::kAccountId, &JQXLoginModel::accountId},
    {session_key::kSex, &JQXLoginModel::sex},
    {session_key::kGrade, &JQXLoginModel::grade},
    {session_key::kScore, &JQXLoginModel::score},
    {session_key::kCity, &JQXLoginModel::city},
    {session_key::kCityId, &JQXLoginModel::cityId},
    {session_key::kCountry, &JQXLoginModel::country},
    {session_key::kCountryId, &JQXLoginModel::countryId},
    {session_key::kProvince, &JQXLoginModel::province},
    {session_key::kProvinceId, &JQXLoginModel::provinceId},
    {session_key::kBind, &JQXLoginModel::bind},
    {session_key::kCredit, &JQXLoginModel::credit},
    {session_key::kMemberType, &JQXLoginModel::memberType},
}};

} // namespace

JQXUserInfoManagerShared &JQXUserInfoManagerShared::sharedInstance() {
    static JQXUserInfoManagerShared store;
    return store;
}

// Outside the secrets an empty value does not delete the key: it is stored as one encrypted block
// and reads back as empty, just as a missing one does.
void JQXUserInfoManagerShared::writeEncrypted(const QString &key, const QString &value) {
    SessionSecrets &secrets = SessionSecrets::instance();
    if (SessionSecrets::isSecret(key))
        secrets.setSecret(key, value);
    else
        defaults().setString(JQXAESCryptTool::encrypt(value, secrets.valueKey()), key);
}

// Replaces the stored login fields by those of the answer. A field the answer lacks does not keep
// its old value but is overwritten, so data of an earlier account is not mixed with the new one.
void JQXUserInfoManagerShared::loginSuccessfulSaveData(const JQXLoginModel &model) {
    // The secrets first: where they go decides the key of the other values.
    SessionSecrets &secrets = SessionSecrets::instance();
    for (const auto &[key, field] : kLoginFields) {
        if (SessionSecrets::isSecret(key))
            secrets.setSecret(key, model.has(field) ? model.*field : QString());
    }
    // Taken only now, since a key fetched before the loop above could differ from the one
    // readDecrypted() asks for later.
    const QByteArray cipherKey = secrets.valueKey();
    // One write to storage for the other values rather than one per key.
    QList<std::pair<QString, QVariant>> entries;
    entries.reserve(qsizetype(kLoginFields.size()));
    for (const auto &[key, field] : kLoginFields) {
        // Stays invalid only when the avatar is absent or empty; the other values appended are
        // strings, empty ones for absent fields.
        QVariant value;
        if (SessionSecrets::isSecret(key)) {
            continue;
        } else if (key == session_key::kHeaderUrl) {
            // plain; no avatar in the answer removes the stored one
            if (model.has(field) && !(model.*field).isEmpty())
                value = model.*field;
        } else if (key == session_key::kSex) {
            value = model.has(field) ? JQXAESCryptTool::encrypt(chosenSex(model.*field)) : QString();
        } else {
            // An absent field stores a bare empty string, while an empty one that was sent stores
            // an encrypted block; readDecrypted() gives the empty string for both.
            value = model.has(field) ? JQXAESCryptTool::encrypt(model.*field, cipherKey) : QString();
        }
        entries.append({key, value});
    }
    defaults().setObjects(entries);
}

void JQXUserInfoManagerShared::removeAllLoginData() {
    // Everything but the remembered account, which pre-fills the login page.
    using namespace session_key;
    // Compared with kLoginFields this list leaves out kAmount and adds kDeviceToken, which no
    // login answer brings, so the device token has to be saved again after a removal.
    constexpr QLatin1String kSessionKeys[] = {
        kAccessToken, kNickName,  kHeaderUrl, kMoney,      kUserId, kDeviceToken, kType,
        kPwd,         kAccountId, kSex,       kGrade,      kScore,  kCity,        kCityId,
        kCountry,     kCountryId, kProvince,  kProvinceId, kBind,   kCredit,      kMemberType,
    };
    // The list may mix secrets and plain defaults, as remove() sorts each key to its place.
    for (const QLatin1String key : kSessionKeys)
        remove(key);
}

// Tests only that a token can be read and asks no service, so a token the service has since
// refused still counts until it is removed.
bool JQXUserInfoManagerShared::checkUserIsLogin() const {
    return !readToken().isEmpty();
}

// Tests for any non-empty text, not for a particular value.
bool JQXUserInfoManagerShared::checkUserIsBind() const {
    return !readBind().isEmpty();
}

// The flag lives in memory on the shared store and is not written to the defaults, so it has to be
// set in each run.
void JQXUserInfoManagerShared::CellAutoLayout() {
    sharedInstance().m_cellAutoLayout = true;
}

QString JQXUserInfoManagerShared::readUid() const {
    return readDecrypted(session_key::kUserId);
}
QString JQXUserInfoManagerShared::readToken() const {
    return readDecrypted(session_key::kAccessToken);
}

// The remembered account: a login stores the mobile number here, loginSaveAmount() whatever text
// it is given.
QString JQXUserInfoManagerShared::readAmount() const {
    return readDecrypted(session_key::kAmount);
}
void JQXUserInfoManagerShared::loginSaveAmount(const QString &account) {
    writeEncrypted(session_key::kAmount, account);
}
void JQXUserInfoManagerShared::removeAmount() {
    remove(session_key::kAmount);
}

QString JQXUserInfoManagerShared::readNickName() const {
    return readDecrypted(session_key::kNickName);
}
void JQXUserInfoManagerShared::saveNickName(const QString &v) {
    writeEncrypted(session_key::kNickName, v);
}

// Read straight from the defaults because the address is stored as clear text; readDecrypted()
// would try to decrypt it.
QString JQXUserInfoManagerShared::readHeaderUrl() const {
    return defaults().stringForKey(session_key::kHeaderUrl);
}
void JQXUserInfoManagerShared::saveHeaderUrl(const QString &url) {
    savePlain(session_key::kHeaderUrl, url);
}

QString JQXUserInfoManagerShared::readLoginType() const {
    return readDecrypted(session_key::kType);
}
QString JQXUserInfoManagerShared::readLoginPwd() const {
    return readDecrypted(session_key::kPwd);
}
QString JQXUserInfoManagerShared::readAccountId() const {
    return readDecrypted(session_key::kAccountId);
}

// Gives a word for display, not the stored code: "1" reads as "男", any other non-empty value as
// "女". The result must not go back into saveSex(), since a stored "男" is not "1" and would read as
// "女".
QString JQXUserInfoManagerShared::readSex() const {
    const QString sex = readDecrypted(session_key::kSex);
    if (sex.isEmpty())
        return QString();
    return sex == QLatin1String("1") ? QStringLiteral("男") : QStringLiteral("女");
}
// Turns the code "0", with or without blanks around it, into the empty string, which readSex()
// treats as no choice; left as it is, "0" would read as "女". Other codes pass unchanged.
QString JQXUserInfoManagerShared::chosenSex(const QString &serviceCode) {
    return serviceCode.trimmed() == QLatin1String("0") ? QString() : serviceCode;
}
// Stores the text as given, without passing it through chosenSex().
void JQXUserInfoManagerShared::saveSex(const QString &v) {
    writeEncrypted(session_key::kSex, v);
}
void JQXUserInfoManagerShared::removeSex() {
    remove(session_key::kSex);
}

QString JQXUserInfoManagerShared::readGrade() const {
    return readDecrypted(session_key::kGrade);
}
void JQXUserInfoManagerShared::saveGrade(const QString &v) {
    writeEncrypted(session_key::kGrade, v);
}
QString JQXUserInfoManagerShared::readScore() const {
    return readDecrypted(session_key::kScore);
}
void JQXUserInfoManagerShared::saveScore(const QString &v) {
    writeEncrypted(session_key::kScore, v);
}

// The name and the id of a place are separate keys, here and for city and country. Saving or
// removing one leaves the other, so a caller has to change both to keep them matching.
QString JQXUserInfoManagerShared::readProvince() const {
    return readDecrypted(session_key::kProvince);
}
void JQXUserInfoManagerShared::saveProvince(const QString &v) {
    writeEncrypted(session_key::kProvince, v);
}
void JQXUserInfoManagerShared::removeProvince() {
    remove(session_key::kProvince);
}
QString JQXUserInfoManagerShared::readProvinceId() const {
    return readDecrypted(session_key::kProvinceId);
}
void JQXUserInfoManagerShared::saveProvinceId(const QString &v) {
    writeEncrypted(session_key::kProvinceId, v);
}
void JQXUserInfoManagerShared::removeProvinceId() {
    remove(session_key::kProvinceId);
}
QString JQXUserInfoManagerShared::readCity() const {
    return readDecrypted(session_key::kCity);
}
void JQXUserInfoManagerShared::saveCity(const QString &v) {
    writeEncrypted(session_key::kCity, v);
}
void JQXUserInfoManagerShared::removeCity() {
    remove(session_key::kCity);
}
QString JQXUserInfoManagerShared::readCityId() const {
    return readDecrypted(session_key::kCityId);
}
void JQXUserInfoManagerShared::saveCityId(const QString &v) {
    writeEncrypted(session_key::kCityId, v);
}
void JQXUserInfoManagerShared::removeCityId() {
    remove(session_key::kCityId);
}
QString JQXUserInfoManagerShared::readCountry() const {
    return readDecrypted(session_key::kCountry);
}
void JQXUserInfoManagerShared::saveCountry(const QString &v) {
    writeEncrypted(session_key::kCountry, v);
}
// Does not reach down to the province or city, which keep their values until removed themselves.
void JQXUserInfoManagerShared::removeCountry() {
    remove(session_key::kCountry);
}
QString JQXUserInfoManagerShared::readCountryId() const {
    return readDecrypted(session_key::kCountryId);
}
void JQXUserInfoManagerShared::saveCountryId(const QString &v) {
    writeEncrypted(session_key::kCountryId, v);
}
void JQXUserInfoManagerShared::removeCountryId() {
    remove(session_key::kCountryId);
}

QString JQXUserInfoManagerShared::readBind() const {
    return readDecrypted(session_key::kBind);
}
void JQXUserInfoManagerShared::saveBind(const QString &v) {
    writeEncrypted(session_key::kBind, v);
}
// Has no save method beside it; the value comes from the login answer, as the member type does.
QString JQXUserInfoManagerShared::readCredit() const {
    return readDecrypted(session_key::kCredit);
}
QString JQXUserInfoManagerShared::readMemberType() const {
    return readDecrypted(session_key::kMemberType);
}

QString JQXUserInfoManagerShared::readDeviceToken() const {
    return readDecrypted(session_key::kDeviceToken);
}
void JQXUserInfoManagerShared::saveDeviceToken(const QString &v) {
    writeEncrypted(session_key::kDeviceToken, v);
}
// Takes the raw bytes and stores them as lower-case hex, two digits a byte: the bytes 0x0A 0xFF
// become "0aff".
void JQXUserInfoManagerShared::saveDeviceToken(const QByteArray &token) {
    saveDeviceToken(QString::fromLatin1(token.toHex()));
}
