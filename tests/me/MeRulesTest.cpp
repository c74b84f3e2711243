/*
 * Checks the text and number rules behind the personal centre's pages by calling static functions
 * directly, with no window and no server. Three tables of cases (credit to verdict, account id to
 * its masked form, typed nickname to the part kept) each drive one parameterised test, and every
 * row becomes a test of its own. A last test feeds parsed JSON answers to the two models and
 * compares the fields they fill. The cases share no state, so they can run in any order or alone.
 */
#include "me/JQXMyAccountViewModel.h"
#include "me/JQXMyInfoViewModel.h"
#include "me/JQXPersonModel.h"

#include "core/CommonUtls/CommUtls.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The name becomes the suffix of the generated test's name, so it has to be unique within its
// table and use only characters GoogleTest accepts there: letters and digits, no spaces or dashes.
struct VerdictCase {
    const char *name;
    QString credit;
    QString title;
    const char *colour;
};

class CreditVerdictTest : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(CreditVerdictTest, ChoosesTitleAndColour) {
    const VerdictCase &c = GetParam();
    const JQXCreditVerdict verdict = JQXCreditVerdict::forCredit(c.credit);
    // Title and colour are checked separately, so a band with the right words and the wrong
    // background still fails. The expected colour goes through the same hex parser the pages can
    // use, which keeps the table readable.
    EXPECT_EQ(verdict.title, c.title);
    EXPECT_EQ(verdict.background, CommUtls::colorWithHexString(QLatin1String(c.colour)));
}

const QString kGood = QStringLiteral("一个好人");
const QString kAstray = QStringLiteral("误入歧途");
const QString kPossessed = QStringLiteral("走火入魔");
const QString kHopeless = QStringLiteral("无药可救");

// Exactly 100 gives the first title, 80 to 99 the second, 50 to 79 the third. Everything else
// falls to the last one: lower numbers, 101, letters, no text, and a number too long for an
// integer. 85.9 lands in the 80 to 99 band. The rows sit on both sides of each border, so moving a
// limit by one breaks a case.
INSTANTIATE_TEST_SUITE_P(Credits, CreditVerdictTest,
                         ::testing::Values(VerdictCase{"hundred", QStringLiteral("100"), kGood, "#09ba07"},
                                           VerdictCase{"ninetyNine", QStringLiteral("99"), kAstray, "#ff9402"},
                                           VerdictCase{"eighty", QStringLiteral("80"), kAstray, "#ff9402"},
                                           VerdictCase{"seventyNine", QStringLiteral("79"), kPossessed, "#ed604f"},
                                           VerdictCase{"fifty", QStringLiteral("50"), kPossessed, "#ed604f"},
                                           VerdictCase{"fortyNine", QStringLiteral("49"), kHopeless, "#515151"},
                                           VerdictCase{"zero", QStringLiteral("0"), kHopeless, "#515151"},
                                           VerdictCase{"hundredAndOne", QStringLiteral("101"), kHopeless, "#515151"},
                                           VerdictCase{"letters", QStringLiteral("abc"), kHopeless, "#515151"},
                                           VerdictCase{"missing", QString(), kHopeless, "#515151"},
                                           VerdictCase{"fraction", QStringLiteral("85.9"), kAstray, "#ff9402"},
                                           VerdictCase{"hugeNumber", QStringLiteral("99999999999999999999100"),
                                                       kHopeless, "#515151"}),
                         [](const auto &info) { return std::string(info.param.name); });

struct MaskCase {
    const char *name;
    QString id;
    QString shown;
};

class AccountMaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(AccountMaskTest, HidesFourthToSeventh) {
    EXPECT_EQ(JQXMyInfoViewModel::maskAccountId(GetParam().id), GetParam().shown);
}

// "yunduo10001" keeps "yun", hides "duo1" and keeps "0001". A short id gets one star for each
// hidden character, so "12345" ends in two stars, its length is unchanged, and ids of up to three
// characters show as they are.
INSTANTIATE_TEST_SUITE_P(Ids, AccountMaskTest,
                         ::testing::Values(MaskCase{"long", QStringLiteral("yunduo10001"),
                                                    QStringLiteral("yun****0001")},
                                           MaskCase{"seven", QStringLiteral("1234567"), QStringLiteral("123****")},
                                           MaskCase{"five", QStringLiteral("12345"), QStringLiteral("123**")},
                                           MaskCase{"three", QStringLiteral("123"), QStringLiteral("123")},
                                           MaskCase{"one", QStringLiteral("1"), QStringLiteral("1")},
                                           MaskCase{"empty", QString(), QString()}),
                         [](const auto &info) { return std::string(info.param.name); });

struct NickCase {
    const char *name;
    QString text;
    QString kept;
};

class NickNameLimitTest : public ::testing::TestWithParam<NickCase> {};

TEST_P(NickNameLimitTest, KeepsEightWholeCharacters) {
    EXPECT_EQ(JQXMyInfoViewModel::limitNickName(GetParam().text), GetParam().kept);
}

// The limit counts characters as a reader sees them, not QString units. Seven digits and one emoji
// make 9 units but 8 characters, and stay whole. The family emoji alone is 8 units joined into one
// character, so it also counts as the eighth, and the "x" after it is the ninth and goes.
INSTANTIATE_TEST_SUITE_P(
    Texts, NickNameLimitTest,
    ::testing::Values(NickCase{"underLimit", QStringLiteral("云朵狸"), QStringLiteral("云朵狸")},
                      NickCase{"exactlyEight", QStringLiteral("12345678"), QStringLiteral("12345678")},
                      NickCase{"ninthTyped", QStringLiteral("123456789"), QStringLiteral("12345678")},
                      // Five pasted into the middle of six: the edit stands where the cursor was.
                      NickCase{"pasteInMiddle", QStringLiteral("123abcde456"), QStringLiteral("123abcde")},
                      NickCase{"emojiAtLimit", QStringLiteral("1234567\U0001F600"),
                               QStringLiteral("1234567\U0001F600")},
                      NickCase{"emojiPastLimit", QStringLiteral("12345678\U0001F600"), QStringLiteral("12345678")},
                      NickCase{"familyEmojiWhole", QStringLiteral("1234567\U0001F468\u200D\U0001F469\u200D\U0001F467x"),
                               QStringLiteral("1234567\U0001F468\u200D\U0001F469\u200D\U0001F467")}),
    [](const auto &info) { return std::string(info.param.name); });

// The answer models read their fields under "resultCode", numbers as text; anything but
// an object leaves them empty.
TEST(MeAnswerModels, ReadTheirFieldsUnderTheResultCode) {
    // The uid is a JSON number here and the account id is text; both must come out as text. The
    // code is read from the outer object, beside "resultCode" and not inside it.
    const QJsonValue info =
        QJsonDocument::fromJson(
            R"({"code":10000,"message":"ok","resultCode":{"uid":10001,"accountId":"yunduo10001","sayState":"0"}})")
            .object();
    const JQXMyAccountModel account = JQXMyAccountModel::fromJson(info);
    EXPECT_EQ(account.uid, QStringLiteral("10001"));
    EXPECT_EQ(account.accountId, QStringLiteral("yunduo10001"));
    EXPECT_EQ(account.code, 10000);

    const QJsonValue person =
        QJsonDocument::fromJson(
            R"({"code":10000,"message":"ok","resultCode":{"id":7,"nickname":"桃","accountId":"a7","pic":"p.jpg","url":"u"}})")
            .object();
    // The "id" key fills userId, and the numeric 7 becomes the text "7". The mapped flag tells a
    // read answer from one that could not be read.
    const JQXPersonModel m = JQXPersonModel::fromJson(person);
    EXPECT_TRUE(m.mapped);
    EXPECT_EQ(m.code, 10000);
    EXPECT_EQ(m.message, QStringLiteral("ok"));
    EXPECT_EQ(m.userId, QStringLiteral("7"));
    EXPECT_EQ(m.nickname, QStringLiteral("桃"));
    EXPECT_EQ(m.accountId, QStringLiteral("a7"));
    EXPECT_EQ(m.pic, QStringLiteral("p.jpg"));
    EXPECT_EQ(m.url, QStringLiteral("u"));

    // Null, text and an array are the shapes that are not objects. They must give an unmapped
    // model with empty fields and no crash.
    for (const QJsonValue &other : {QJsonValue(), QJsonValue(QStringLiteral("")), QJsonValue(QJsonArray())}) {
        const JQXPersonModel empty = JQXPersonModel::fromJson(other);
        EXPECT_FALSE(empty.mapped);
        EXPECT_TRUE(empty.userId.isEmpty());
    }
    // An object with a code but no "resultCode" is a different case from the loop's: the fields
    // have nowhere to be read from, so the user id stays empty.
    EXPECT_TRUE(JQXPersonModel::fromJson(QJsonObject{{QStringLiteral("code"), 10000}}).userId.isEmpty());
}

} // namespace
