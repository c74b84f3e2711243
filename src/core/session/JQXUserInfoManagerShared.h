#pragma once

#include <QByteArray>
#include <QLatin1String>
#include <QString>

struct JQXLoginModel;

// The user-defaults keys of the session. All hold JQXAESCryptTool text except the
// avatar path, which is plain.
namespace session_key {
inline constexpr QLatin1String kUserId{"jqx_login_userId"};
inline constexpr QLatin1String kAccessToken{"jqx_login_accessToken"};
inline constexpr QLatin1String kAmount{"jqx_login_Amount"}; // the remembered login account
inline constexpr QLatin1String kNickName{"jqx_login_nickName"};
inline constexpr QLatin1String kHeaderUrl{"jqx_login_headerUrl"};
inline constexpr QLatin1String kMoney{"jqx_login_money"};
inline constexpr QLatin1String kType{"jqx_login_type"};
inline constexpr QLatin1String kPwd{"jqx_login_pwd"};
inline constexpr QLatin1String kAccountId{"jqx_login_accountId"};
inline constexpr QLatin1String kSex{"jqx_login_sex"};
inline constexpr QLatin1String kGrade{"jqx_login_grade"};
inline constexpr QLatin1String kScore{"jqx_login_score"};
inline constexpr QLatin1String kProvince{"jqx_login_province"};
inline constexpr QLatin1String kProvinceId{"jqx_login_provinceId"};
inline constexpr QLatin1String kCity{"jqx_login_city"};
inline constexpr QLatin1String kCityId{"jqx_login_cityId"};
inline constexpr QLatin1String kCountry{"jqx_login_country"};
inline constexpr QLatin1String kCountryId{"jqx_login_countryId"};
inline constexpr QLatin1String kBind{"jqx_login_bind"};
inline constexpr QLatin1String kCredit{"jqx_login_credit"};
inline constexpr QLatin1String kMemberType{"jqx_login_memberType"};
inline constexpr QLatin1String kDeviceToken{"jqx_login_deviceToken"};
// The values kept encrypted besides the two secrets (the token and the password, which
// SessionSecrets keeps): everything but the plain avatar path.
inline constexpr QLatin1String kEncryptedValues[] = {
    kUserId,     kAmount, kNickName, kMoney,   kType,      kAccountId, kSex,    kGrade,      kScore,       kProvince,
    kProvinceId, kCity,   kCityId,   kCountry, kCountryId, kBind,      kCredit, kMemberType, kDeviceToken,
};
} // namespace session_key

// The one logged-in user, kept across launches in the user defaults. Holds no
// session state itself: every read goes to the store, every write goes through.
class JQXUserInfoManagerShared {
public:
    static JQXUserInfoManagerShared &sharedInstance();

    // Writes the whole session from a login answer; a field the answer lacks reads
    // back empty, and a missing avatar removes the stored one.
    void loginSuccessfulSaveData(const JQXLoginModel &model);
    // Ends the session; only the remembered account survives.
    void removeAllLoginData();
    bool checkUserIsLogin() const; // a non-empty token is stored
    bool checkUserIsBind() const;  // any non-empty bind value, "0" included

    // For the login roads that write single keys themselves: stores the value the
    // way the savers do, so the readers read it back.
    static void writeEncrypted(const QString &key, const QString &value);

    QString readUid() const;
    QString readToken() const;

    QString readAmount() const;
    void loginSaveAmount(const QString &account);
    void removeAmount();

    QString readNickName() const;
    void saveNickName(const QString &nickName);

    QString readHeaderUrl() const;
    void saveHeaderUrl(const QString &url); // plain; the empty text removes it

    QString readLoginType() const;
    QString readLoginPwd() const;
    QString readAccountId() const;

    QString readSex() const; // "男" for "1", "女" for any other stored value
    void saveSex(const QString &sex);
    // A login answer's sex code as the session keeps it: the service's "0" (never
    // chosen) keeps none, so the account shows neither "男" nor "女".
    static QString chosenSex(const QString &serviceCode);
    void removeSex();

    QString readGrade() const;
    void saveGrade(const QString &grade);
    QString readScore() const;
    void saveScore(const QString &score);

    QString readProvince() const;
    void saveProvince(const QString &province);
    void removeProvince();
    QString readProvinceId() const;
    void saveProvinceId(const QString &provinceId);
    void removeProvinceId();
    QString readCity() const;
    void saveCity(const QString &city);
    void removeCity();
    QString readCityId() const;
    void saveCityId(const QString &cityId);
    void removeCityId();
    QString readCountry() const;
    void saveCountry(const QString &country);
    void removeCountry();
    QString readCountryId() const;
    void saveCountryId(const QString &countryId);
    void removeCountryId();

    QString readBind() const;
    void saveBind(const QString &bind);
    QString readCredit() const;
    QString readMemberType() const;

    QString readDeviceToken() const;
    void saveDeviceToken(const QString &token);
    // The push channel hands the token as raw bytes; they are kept as lower-case hex,
    // since they are not text.
    void saveDeviceToken(const QByteArray &token);

    // The identity lives in the keychain (UUID); kept for the callers that still ask.
    void saveUUID() {}

    // In-memory flags shared by the list pages, the cell-height adjustment and the
    // photo browser; never persisted.
    static void CellAutoLayout();
    bool cellAutoLayout() const { return m_cellAutoLayout; }
    void setCellAutoLayout(bool on) { m_cellAutoLayout = on; }
    bool isDismiss() const { return m_isDismiss; }
    void setIsDismiss(bool on) { m_isDismiss = on; }

    JQXUserInfoManagerShared(const JQXUserInfoManagerShared &) = delete;
    JQXUserInfoManagerShared &operator=(const JQXUserInfoManagerShared &) = delete;

private:
    JQXUserInfoManagerShared() = default;

    bool m_cellAutoLayout = false;
    bool m_isDismiss = false;
};
