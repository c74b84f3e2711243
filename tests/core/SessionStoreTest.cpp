/*
 * Checks the session store from a login answer down to the settings on disk and back. An answer
 * becomes a JQXLoginModel, loginSuccessfulSaveData writes its fields into UserDefaults, encrypted
 * except for the avatar address, and the readers decrypt them again. The tests look at both ends,
 * through the store's readers and straight at the raw defaults, because a reader's empty text does
 * not tell a missing key from an empty or undecryptable value. Tables of member pointers put many
 * fields through the same steps, so a new field usually needs just a new row.
 */
#include "core/session/JQXAESCryptTool.h"
#include "core/session/JQXLoginModel.h"
#include "core/session/JQXUserInfoManagerShared.h"

#include "AppTest.h"
#include "OpensslCli.h"
#include "TableRows.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>

namespace {

using Store = JQXUserInfoManagerShared;
using Reader = QString (Store::*)() const;
using Saver = void (Store::*)(const QString &);
using Remover = void (Store::*)();

// Fetched anew on each call, like the defaults below, so no test holds a reference across
// resetForTesting.
Store &store() {
    return Store::sharedInstance();
}
platform::UserDefaults &defaults() {
    return platform::UserDefaults::standard();
}

// Numbers and texts are mixed on purpose of coverage: id, type, grade, score, countryId and credit
// come as JSON numbers and must still be stored as text, for example 99.5 as "99.5". The
// loginStatue field has no row in the table below.
const char *const kFullAnswer = R"({
  "code": 10000, "message": "登录成功",
  "resultCode": {
    "token": "tok-abc/+=", "id": 1001, "nickName": "小明", "mobile": "13800000000",
    "imgUrl": "http://127.0.0.1:8642/images/a.png", "money": "12.50", "type": 2, "passwd": "p@ss/word",
    "accountId": "acc_1001", "sex": "1", "grade": 3, "score": 250, "city": "杭州", "cityId": "330100",
    "country": "西湖区", "countryId": 330106, "province": "浙江", "provinceId": "330000", "bind": "1",
    "credit": 99.5, "memberType": "0", "loginStatue": "0"
  }
})";

// Text that does not parse gives an empty object, not an error, so a typing slip in a test's JSON
// shows up as missing fields.
QJsonObject answerForSessionStore(const char *json) {
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Inside this function the name answerForSessionStore means the parameter, which hides the
// function above.
void login(const QJsonObject &answerForSessionStore) {
    store().loginSuccessfulSaveData(JQXLoginModel::fromJson(answerForSessionStore));
}

// Every key a login writes: the clear value stored for the full answerForSessionStore and what its
// reader answers (money has no reader).
struct LoginField {
    QLatin1String key;
    // Null for a field without a reader; loops that call it must test it first.
    Reader reader;
    // The clear text in UTF-8 before encryption. It differs from what the reader answers only for
    // sex, where "1" is stored and the reader gives a word.
    const char *stored;
    const char *read;
};

// The keys do not always follow the names in the answer: kAmount holds the mobile number, while
// the answer's money goes to kMoney.
const LoginField kLoginFields[] = {
    {session_key::kUserId, &Store::readUid, "1001", "1001"},
    {session_key::kAccessToken, &Store::readToken, "tok-abc/+=", "tok-abc/+="},
    {session_key::kAmount, &Store::readAmount, "13800000000", "13800000000"},
    {session_key::kNickName, &Store::readNickName, "小明", "小明"},
    {session_key::kHeaderUrl, &Store::readHeaderUrl, "http://127.0.0.1:8642/images/a.png",
     "http://127.0.0.1:8642/images/a.png"},
    {session_key::kMoney, nullptr, "12.50", nullptr},
    {session_key::kType, &Store::readLoginType, "2", "2"},
    {session_key::kPwd, &Store::readLoginPwd, "p@ss/word", "p@ss/word"},
    {session_key::kAccountId, &Store::readAccountId, "acc_1001", "acc_1001"},
    {session_key::kSex, &Store::readSex, "1", "男"},
    {session_key::kGrade, &Store::readGrade, "3", "3"},
    {session_key::kScore, &Store::readScore, "250", "250"},
    {session_key::kCity, &Store::readCity, "杭州", "杭州"},
    {session_key::kCityId, &Store::readCityId, "330100", "330100"},
    {session_key::kCountry, &Store::readCountry, "西湖区", "西湖区"},
    {session_key::kCountryId, &Store::readCountryId, "330106", "330106"},
    {session_key::kProvince, &Store::readProvince, "浙江", "浙江"},
    {session_key::kProvinceId, &Store::readProvinceId, "330000", "330000"},
    {session_key::kBind, &Store::readBind, "1", "1"},
    {session_key::kCredit, &Store::readCredit, "99.5", "99.5"},
    {session_key::kMemberType, &Store::readMemberType, "0", "0"},
};

// These tests need no server: the answers are JSON texts written here.
class SessionStore : public test::AppTest {};

TEST_F(SessionStore, NothingStoredReadsEmptyAndNobodyIsLoggedIn) {
    for (const LoginField &f : kLoginFields) {
        if (f.reader) {
            EXPECT_EQ((store().*f.reader)(), QString()) << f.key.data();
        }
    }
    EXPECT_EQ(store().readDeviceToken(), QString());
    EXPECT_FALSE(store().checkUserIsLogin());
    EXPECT_FALSE(store().checkUserIsBind());
}

TEST_F(SessionStore, FullLoginAnswerReadsBackAfterARestart) {
    // Saved before the login to show that a login leaves the device token alone.
    store().saveDeviceToken(QStringLiteral("0a1b2c3d"));
    login(answerForSessionStore(kFullAnswer));
    platform::UserDefaults::resetForTesting(); // what a new launch sees is what was written through

    for (const LoginField &f : kLoginFields) {
        if (f.reader) {
            EXPECT_EQ((store().*f.reader)(), QString::fromUtf8(f.read)) << f.key.data();
        }
    }
    EXPECT_TRUE(store().checkUserIsLogin());
    EXPECT_EQ(store().readDeviceToken(), QStringLiteral("0a1b2c3d"));
}

TEST_F(SessionStore, StoredValuesAreCipherTextThatTheStandardToolDecrypts) {
    YD_REQUIRE_OPENSSL();
    login(answerForSessionStore(kFullAnswer));
    const QString phrase = platform::Settings::instance().value(QStringLiteral("crypto/localPassPhrase"));
    // The key is the SHA-256 hash of the pass phrase, whose 32 bytes are exactly the key length of
    // AES-256.
    const QByteArray key = QCryptographicHash::hash(phrase.toUtf8(), QCryptographicHash::Sha256);

    for (const LoginField &f : kLoginFields) {
        const QString raw = defaults().stringForKey(f.key);
        const QByteArray clear(f.stored);
        if (f.key == session_key::kHeaderUrl) {
            EXPECT_EQ(raw, QString::fromUtf8(clear)); // the avatar path is kept plain
            continue;
        }
        // Checked apart from the decryption, so a value stored in clear is reported as just that.
        EXPECT_NE(raw, QString::fromUtf8(clear)) << f.key.data();
        // The expected value is an optional, so a decryption that yields nothing fails the
        // comparison instead of passing for empty text.
        EXPECT_EQ(test::opensslEnc(test::opensslCipherArgs("aes-256-cbc", key, true), raw.toLatin1()),
                  std::optional<QByteArray>(clear))
            << f.key.data();
    }
    const QString file = defaults().filePath();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Searches the whole file, not single keys, so a clear copy under any other key would be found
    // too. The fragments stop before the slash in both values, so a file format that escapes
    // slashes could not hide them.
    const QByteArray onDisk = f.readAll();
    EXPECT_FALSE(onDisk.contains("tok-abc")) << "token in clear on disk";
    EXPECT_FALSE(onDisk.contains("p@ss")) << "password in clear on disk";
}

// Old values are stored first, because the point is what a login does to them when its answer
// lacks the field: the avatar key goes away, while the nickname is overwritten with empty text.
TEST_F(SessionStore, LoginWithoutSomeFieldsStoresEmptyTextAndDropsTheOldAvatar) {
    store().saveHeaderUrl(QStringLiteral("old.png"));
    store().saveNickName(QStringLiteral("旧名"));
    login(answerForSessionStore(R"({"code":10000,"resultCode":{"token":"t1","id":"7","mobile":"13900000000"}})"));

    EXPECT_FALSE(defaults().contains(session_key::kHeaderUrl));
    EXPECT_EQ(store().readHeaderUrl(), QString());
    // The key is still there although its reader answers empty text; only contains can tell this
    // from a removed key.
    EXPECT_TRUE(defaults().contains(session_key::kNickName));
    EXPECT_EQ(store().readNickName(), QString());
    EXPECT_EQ(store().readSex(), QString());
    EXPECT_EQ(store().readToken(), QStringLiteral("t1"));
}

struct AvatarCase {
    const char *name;
    const char *resultCode;
    const char *expected; // nullptr: the key is removed
};

// Runs each form that imgUrl can take in an answer against a store that already holds an avatar.
class AvatarFromLogin : public test::AppTest, public ::testing::WithParamInterface<AvatarCase> {};

TEST_P(AvatarFromLogin, KeepsAPathOrRemovesTheKey) {
    store().saveHeaderUrl(QStringLiteral("old.png"));
    // Puts the case's raw JSON in place of resultCode, so a case can also make it something other
    // than an object. The "path" case gives {"code":10000,"resultCode":{"imgUrl":"new.png"}}.
    login(answerForSessionStore(
        (QByteArray(R"({"code":10000,"resultCode":)") + GetParam().resultCode + "}").constData()));
    EXPECT_EQ(defaults().contains(session_key::kHeaderUrl), GetParam().expected != nullptr);
    // A null pointer turns into a null QString, which equals empty text, so removed keys need no
    // branch of their own.
    EXPECT_EQ(store().readHeaderUrl(), QString::fromUtf8(GetParam().expected));
}

// Only a text that is not empty keeps the key. Null, an object, an empty text and a resultCode
// that is no object all end like an absent field.
INSTANTIATE_TEST_SUITE_P(Answers, AvatarFromLogin,
                         ::testing::Values(AvatarCase{"path", R"({"imgUrl":"new.png"})", "new.png"},
                                           AvatarCase{"absent", R"({"token":"t"})", nullptr},
                                           AvatarCase{"null", R"({"imgUrl":null})", nullptr},
                                           AvatarCase{"object", R"({"imgUrl":{"url":"x.png"}})", nullptr},
                                           AvatarCase{"emptyText", R"({"imgUrl":""})", nullptr},
                                           AvatarCase{"resultCodeIsText", R"("")", nullptr}),
                         test::RowName());

// Shared by two suites: in SexReading the saved value goes straight into the store, in SexAtLogin
// it arrives as the sex field of an answer.
struct SexCase {
    const char *name;
    const char *saved; // nullptr: nothing saved
    const char *read;
};

class SexReading : public test::AppTest, public ::testing::WithParamInterface<SexCase> {};

// The comparison is exact: " 1" with a leading space reads as female, and so does the word for
// male itself. Only empty or missing text gives no sex.
TEST_P(SexReading, OneIsMaleAnyOtherValueFemale) {
    if (GetParam().saved)
        store().saveSex(QString::fromUtf8(GetParam().saved));
    EXPECT_EQ(store().readSex(), QString::fromUtf8(GetParam().read));
}

INSTANTIATE_TEST_SUITE_P(Values, SexReading,
                         ::testing::Values(SexCase{"one", "1", "男"}, SexCase{"two", "2", "女"},
                                           SexCase{"zero", "0", "女"}, SexCase{"word", "男", "女"},
                                           SexCase{"oneWithSpace", " 1", "女"}, SexCase{"emptyText", "", ""},
                                           SexCase{"nothingSaved", nullptr, ""}),
                         test::RowName());

class SexAtLogin : public test::AppTest, public ::testing::WithParamInterface<SexCase> {};

// The service answers "0" for an account that never chose: the session keeps no sex,
// and the profile shows neither.
TEST_P(SexAtLogin, TheServicesUnchosenSexShowsNeither) {
    QJsonObject record{{QStringLiteral("id"), 7}, {QStringLiteral("accessToken"), QStringLiteral("t")}};
    // A null case leaves the field out of the answer altogether, which differs from sending it
    // empty.
    if (GetParam().saved)
        record.insert(QStringLiteral("sex"), QString::fromUtf8(GetParam().saved));
    store().loginSuccessfulSaveData(
        JQXLoginModel::fromJson(QJsonObject{{QStringLiteral("code"), 10000}, {QStringLiteral("resultCode"), record}}));
    EXPECT_EQ(store().readSex(), QString::fromUtf8(GetParam().read));
}

// "0" reads as empty here but as female in SexReading, so it is the login that drops the value and
// not the reader.
INSTANTIATE_TEST_SUITE_P(Answers, SexAtLogin,
                         ::testing::Values(SexCase{"male", "1", "男"}, SexCase{"female", "2", "女"},
                                           SexCase{"neverChosen", "0", ""}, SexCase{"absent", nullptr, ""}),
                         test::RowName());

TEST_F(SessionStore, UndecryptableValuesReadEmpty) {
    // Written straight into the defaults, past the store's encryption. Note the order of the
    // arguments: setString takes the value first, writeEncrypted the key first.
    defaults().setString(QStringLiteral("not-cipher-text"), session_key::kSex);
    defaults().setString(QStringLiteral("MTOnGNG1Uzq4FQBfObA3Jr=="), session_key::kAccessToken);
    EXPECT_EQ(store().readSex(), QString());
    EXPECT_EQ(store().readToken(), QString());
    // A token that cannot be decrypted counts like no token at all, so the user has to log in
    // again.
    EXPECT_FALSE(store().checkUserIsLogin());
}

TEST_F(SessionStore, RemoveAllLoginDataKeepsOnlyTheRememberedAccount) {
    store().saveDeviceToken(QStringLiteral("0a1b2c3d"));
    login(answerForSessionStore(kFullAnswer));
    store().removeAllLoginData();

    for (const LoginField &f : kLoginFields)
        EXPECT_EQ(defaults().contains(f.key), f.key == session_key::kAmount) << f.key.data();
    // Unlike a login, this removal takes the device token along.
    EXPECT_FALSE(defaults().contains(session_key::kDeviceToken));
    EXPECT_EQ(store().readAmount(), QStringLiteral("13800000000"));
    EXPECT_FALSE(store().checkUserIsLogin());
}

TEST_F(SessionStore, DirectWritesOfTheLoginRoadsReadBack) {
    Store::writeEncrypted(session_key::kAccessToken, QStringLiteral("social-token"));
    Store::writeEncrypted(session_key::kAccountId, QStringLiteral("acc_9"));
    // Shows that the static writer encrypts as well; the readers below would not notice the
    // difference between its keys and those of a login.
    EXPECT_NE(defaults().stringForKey(session_key::kAccessToken), QStringLiteral("social-token"));
    EXPECT_EQ(store().readToken(), QStringLiteral("social-token"));
    EXPECT_EQ(store().readAccountId(), QStringLiteral("acc_9"));
    EXPECT_TRUE(store().checkUserIsLogin());
}

struct BindCase {
    const char *name;
    const char *saved;
    bool bound;
};

class BindCheck : public test::AppTest, public ::testing::WithParamInterface<BindCase> {};

// Only emptiness is tested, not the value: even "0" counts as bound.
TEST_P(BindCheck, AnyNonEmptyValueCountsAsBound) {
    if (GetParam().saved)
        store().saveBind(QString::fromUtf8(GetParam().saved));
    EXPECT_EQ(store().checkUserIsBind(), GetParam().bound);
}

INSTANTIATE_TEST_SUITE_P(Values, BindCheck,
                         ::testing::Values(BindCase{"zero", "0", true}, BindCase{"one", "1", true},
                                           BindCase{"emptyText", "", false}, BindCase{"nothingSaved", nullptr, false}),
                         test::RowName());

// Each saver, reader and remover must meet at the same key.
struct FieldAccess {
    const char *name;
    QLatin1String key;
    Saver save;
    Reader read;
    Remover remove; // nullptr: the field has no remover
};

class FieldSaverReader : public test::AppTest, public ::testing::WithParamInterface<FieldAccess> {};

TEST_P(FieldSaverReader, SaveReplacesAndRemoveForgets) {
    const FieldAccess &f = GetParam();
    (store().*f.save)(QStringLiteral("第一"));
    (store().*f.save)(QStringLiteral("second/+="));
    // The second save must win, and its / + = characters must come back unchanged.
    EXPECT_EQ((store().*f.read)(), QStringLiteral("second/+="));
    // Looks at the expected key itself. A saver and a reader that agreed on a wrong key would
    // still pass the check above.
    const QString raw = defaults().stringForKey(f.key);
    if (f.key == session_key::kHeaderUrl) {
        EXPECT_EQ(raw, QStringLiteral("second/+="));
    } else {
        EXPECT_EQ(JQXAESCryptTool::decrypt(raw), std::optional<QString>(QStringLiteral("second/+=")));
    }
    // Fields without a remover end here, having shown only that saving and reading match.
    if (f.remove) {
        (store().*f.remove)();
        EXPECT_FALSE(defaults().contains(f.key));
        EXPECT_EQ((store().*f.read)(), QString());
    }
}

// saveDeviceToken also has a form that takes raw bytes; the type of the save member picks the one
// that takes text. Sex is not in this table because its reader answers a word and not the saved
// value.
INSTANTIATE_TEST_SUITE_P(
    Fields, FieldSaverReader,
    ::testing::Values(
        FieldAccess{"amount", session_key::kAmount, &Store::loginSaveAmount, &Store::readAmount, &Store::removeAmount},
        FieldAccess{"nickName", session_key::kNickName, &Store::saveNickName, &Store::readNickName, nullptr},
        FieldAccess{"headerUrl", session_key::kHeaderUrl, &Store::saveHeaderUrl, &Store::readHeaderUrl, nullptr},
        FieldAccess{"grade", session_key::kGrade, &Store::saveGrade, &Store::readGrade, nullptr},
        FieldAccess{"score", session_key::kScore, &Store::saveScore, &Store::readScore, nullptr},
        FieldAccess{"province", session_key::kProvince, &Store::saveProvince, &Store::readProvince,
                    &Store::removeProvince},
        FieldAccess{"provinceId", session_key::kProvinceId, &Store::saveProvinceId, &Store::readProvinceId,
                    &Store::removeProvinceId},
        FieldAccess{"city", session_key::kCity, &Store::saveCity, &Store::readCity, &Store::removeCity},
        FieldAccess{"cityId", session_key::kCityId, &Store::saveCityId, &Store::readCityId, &Store::removeCityId},
        FieldAccess{"country", session_key::kCountry, &Store::saveCountry, &Store::readCountry, &Store::removeCountry},
        FieldAccess{"countryId", session_key::kCountryId, &Store::saveCountryId, &Store::readCountryId,
                    &Store::removeCountryId},
        FieldAccess{"bind", session_key::kBind, &Store::saveBind, &Store::readBind, nullptr},
        FieldAccess{"deviceToken", session_key::kDeviceToken, &Store::saveDeviceToken, &Store::readDeviceToken,
                    nullptr}),
    test::RowName());

TEST_F(SessionStore, RemovingSexForgetsIt) {
    store().saveSex(QStringLiteral("1"));
    store().removeSex();
    EXPECT_FALSE(defaults().contains(session_key::kSex));
    EXPECT_EQ(store().readSex(), QString());
}

TEST_F(SessionStore, RawDeviceTokenIsKeptAsLowerCaseHex) {
    // The length is given because the constructor would otherwise stop at the zero byte. Each byte
    // becomes two digits, so the five bytes give the ten characters 0aff00c328.
    store().saveDeviceToken(QByteArray("\x0a\xff\x00\xc3\x28", 5)); // not UTF-8, holds a zero byte
    EXPECT_EQ(store().readDeviceToken(), QStringLiteral("0aff00c328"));
}

TEST_F(SessionStore, SavingNoAvatarRemovesTheKey) {
    store().saveHeaderUrl(QStringLiteral("a.png"));
    // A null text acts as a removal, which matters because the avatar has no remover of its own.
    store().saveHeaderUrl(QString());
    EXPECT_FALSE(defaults().contains(session_key::kHeaderUrl));
}

} // namespace
