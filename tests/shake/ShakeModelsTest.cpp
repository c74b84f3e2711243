/*
 * Feeds hand-written JSON answers to the shake models and checks what each fromJson keeps, then
 * checks how leadingInteger reads a number from text. The models take code and message from the
 * top of an answer and the rest from resultCode. They accept numbers and texts for one another,
 * and a part of the wrong shape leaves its defaults, with a flag where absence matters.
 */
#include "AppTest.h"

#include "core/net/TextNumber.h"
#include "shake/JQXShakeModels.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Text that is not valid JSON also ends as Null, so a slip in a literal looks like an answer that
// is no object.
QJsonValue parse(const char *json) {
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json));
    if (doc.isObject())
        return doc.object();
    if (doc.isArray())
        return doc.array();
    return QJsonValue(QJsonValue::Null);
}

TEST(ShakeBoxInfoModel, MissWithEmptyPayloadKeepsDefaults) {
    const auto m = JQXShakeBoxInfoModel::fromJson(parse(R"({"code":50000,"message":"没有摇到","resultCode":""})"));
    // Mapped only means that the answer was an object; the empty text in place of a payload does
    // not change that.
    EXPECT_TRUE(m.mapped);
    EXPECT_EQ(m.code, 50000);
    EXPECT_EQ(m.isOk, 0);
    EXPECT_EQ(m.flag, 0);
    EXPECT_TRUE(m.url.isEmpty());
    EXPECT_TRUE(m.packetId.isEmpty());
}

TEST(ShakeBoxInfoModel, ReadsTheBoxIdTwoLevelsDeep) {
    const auto found = JQXShakeBoxInfoModel::fromJson(
        parse(R"({"code":10000,"resultCode":{"status":true,"isOk":"1","flag":1,"url":"u","result":{"packetId":7}}})"));
    // The id comes as the number 7 and is kept as text, while isOk comes as the text "1" and is
    // kept as a number.
    EXPECT_EQ(found.packetId, QStringLiteral("7"));
    EXPECT_TRUE(found.status);
    EXPECT_EQ(found.isOk, 1);
    EXPECT_EQ(found.flag, 1);
    EXPECT_EQ(found.url, QStringLiteral("u"));

    // An id directly under resultCode does not count: it is read from resultCode.result alone.
    const auto flat = JQXShakeBoxInfoModel::fromJson(parse(R"({"code":10000,"resultCode":{"packetId":7}})"));
    EXPECT_TRUE(flat.packetId.isEmpty());
}

TEST(ShakeBoxInfoModel, AnswerThatIsNoObjectIsUnmapped) {
    EXPECT_FALSE(JQXShakeBoxInfoModel::fromJson(QJsonValue(QJsonValue::Null)).mapped);
    EXPECT_FALSE(JQXShakeBoxInfoModel::fromJson(parse("[1,2]")).mapped);
}

TEST(ProvinceModel, KeepsTheEnvelopeAtTheTop) {
    const auto m = JQXProvinceModel::fromJson(parse(
        R"({"code":10000,"message":"ok","resultCode":{"region_id":500103,"parent_id":"500100","region_name":"渝中区"}})"));
    EXPECT_EQ(m.code, 10000);
    EXPECT_EQ(m.message, QStringLiteral("ok"));
    // A number in the JSON, unlike parent_id, yet both end up as text.
    EXPECT_EQ(m.region_id, QStringLiteral("500103"));
    EXPECT_EQ(m.parent_id, QStringLiteral("500100"));
    EXPECT_EQ(m.region_name, QStringLiteral("渝中区"));
}

TEST(ShakeRankModel, PartsOfTheWrongShapeStayAbsent) {
    const auto full = JQXShakeRankModel::fromJson(parse(
        R"({"code":10000,"resultCode":{"mysort":{"rank":"3","nickname":"a","count":12,"pic":"p"},"allsort":[{"rank":1},{"rank":2}]}})"));
    ASSERT_TRUE(full.hasRankModel);
    // Here the conversion goes both ways: the rank "3" becomes 3 and the count 12 becomes "12".
    EXPECT_EQ(full.rankModel.rank, 3);
    EXPECT_EQ(full.rankModel.count, QStringLiteral("12"));
    ASSERT_TRUE(full.hasAllsort);
    EXPECT_EQ(full.allsort.size(), 2);

    const auto odd =
        JQXShakeRankModel::fromJson(parse(R"({"code":10000,"resultCode":{"mysort":null,"allsort":{"rank":1}}})"));
    // The flags tell a missing part from one that is present but empty, which the default values
    // alone cannot.
    EXPECT_FALSE(odd.hasRankModel);
    EXPECT_FALSE(odd.hasAllsort);
    EXPECT_TRUE(odd.allsort.isEmpty());
}

struct LeadingCase {
    const char *name;
    const char *text;
    qint64 value;
};
void PrintTo(const LeadingCase &c, std::ostream *os) {
    *os << c.name;
}

class LeadingIntegerTest : public ::testing::TestWithParam<LeadingCase> {};

TEST_P(LeadingIntegerTest, ReadsTheLeadingWholeNumber) {
    EXPECT_EQ(json::leadingInteger(QString::fromUtf8(GetParam().text)), GetParam().value);
}

// "  -42x" shows the whole rule: blanks are skipped, the sign is taken and reading stops at the
// first other character. Twenty nines exceed 64 bits and give the largest value instead of
// wrapping round.
INSTANTIATE_TEST_SUITE_P(Texts, LeadingIntegerTest,
                         ::testing::Values(LeadingCase{"Digits", "12", 12}, LeadingCase{"TrailingLetters", "12abc", 12},
                                           LeadingCase{"Fraction", "0.5", 0}, LeadingCase{"Empty", "", 0},
                                           LeadingCase{"LeadingZeros", "007", 7}, LeadingCase{"Blanks", "  -42x", -42},
                                           LeadingCase{"Letters", "abc", 0},
                                           LeadingCase{"TooLong", "99999999999999999999", 9223372036854775807LL}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
