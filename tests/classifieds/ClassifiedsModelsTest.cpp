// The classifieds' item models, built by hand from one dictionary of an answer.
#include "classifieds/JQXJobDetail.h"
#include "classifieds/JQXSecondDetail.h"
#include "classifieds/JQXSecondHandModel.h"
#include "classifieds/JQXSeekWorkModel.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A JSON document has an array or an object at its top, so the text is wrapped in brackets and the
// first element taken: 12 is read as [12] and gives the number 12. This lets the tables below hold
// bare numbers, texts and null.
QJsonValue parse(const char *json) {
    return QJsonDocument::fromJson(QByteArray("[") + json + "]").array().at(0);
}

// The same value is put under both keys, so one row checks the price and the id of a model
// together.
struct TextRow {
    const char *name;
    const char *json; // the value of "price" and "id"
    QString text;
};

class NumberTexts : public ::testing::TestWithParam<TextRow> {};

// Numbers are kept as their decimal text, texts unchanged.
TEST_P(NumberTexts, AreKeptByEveryModel) {
    // Models with a price are checked on both fields, the two job models on their id alone.
    const QJsonValue v = parse(GetParam().json);
    const QJsonObject o{{"price", v}, {"id", v}};
    const auto offer = JQXSecondHandModel::getSecondhandmodelWithdictionary(o);
    EXPECT_EQ(offer.price, GetParam().text);
    EXPECT_EQ(offer.aid, GetParam().text);
    const auto record = JQXSecondDetail::getsecondDetailmodelWithdictionary(o);
    EXPECT_EQ(record.price, GetParam().text);
    EXPECT_EQ(record.aid, GetParam().text);
    EXPECT_EQ(JQXSeekWorkModel::getSeekWorkmodelWithdictionary(o).aid, GetParam().text);
    EXPECT_EQ(JQXJobDetail::getjobDetailmodelWithdictionary(o).aid, GetParam().text);
}

// 12 must not turn into "12.0", and 12.5 keeps its fraction. A text loses only its JSON quotes.
// Null and an object have no text form and give an empty text.
INSTANTIATE_TEST_SUITE_P(Values, NumberTexts,
                         ::testing::Values(TextRow{"wholeNumber", "12", "12"}, TextRow{"fraction", "12.5", "12.5"},
                                           TextRow{"id", "211", "211"}, TextRow{"text", "\"30\"", "30"},
                                           TextRow{"nullValue", "null", ""}, TextRow{"object", "{}", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

// The pictures may come as a list or as one text with commas; both must end in the same
// QStringList.
struct PicturesRow {
    const char *name;
    const char *json; // the object's text
    QStringList pictures;
};

class Pictures : public ::testing::TestWithParam<PicturesRow> {};

TEST_P(Pictures, ComeAsAListOrAsOneJoinedText) {
    // The whole object is parsed, so a missing picUrls key can be tested as well as one of the
    // wrong type.
    const QJsonValue o = parse(GetParam().json);
    // Both detail models take the field by the same rules, so each row is run through the two of
    // them.
    EXPECT_EQ(JQXSecondDetail::getsecondDetailmodelWithdictionary(o).picUrls, GetParam().pictures);
    EXPECT_EQ(JQXJobDetail::getjobDetailmodelWithdictionary(o).picUrls, GetParam().pictures);
}

// The joined text is split at its commas, the space after a comma is trimmed, and the empty piece
// behind the last comma is dropped, which leaves two addresses. In the mixed list 7, null and the
// blank text are dropped and only the first address stays.
INSTANTIATE_TEST_SUITE_P(
    Values, Pictures,
    ::testing::Values(
        PicturesRow{"absent", "{}", {}}, PicturesRow{"emptyList", R"({"picUrls": []})", {}},
        PicturesRow{
            "list", R"({"picUrls": ["http://h/a.jpg", "http://h/b.jpg"]})", {"http://h/a.jpg", "http://h/b.jpg"}},
        PicturesRow{
            "joinedText", R"({"picUrls": "http://h/a.jpg, http://h/b.jpg,"})", {"http://h/a.jpg", "http://h/b.jpg"}},
        PicturesRow{"emptyText", R"({"picUrls": ""})", {}}, PicturesRow{"number", R"({"picUrls": 5})", {}},
        PicturesRow{"mixedList", R"({"picUrls": ["http://h/a.jpg", 7, null, " "]})", {"http://h/a.jpg"}}),
    [](const auto &info) { return std::string(info.param.name); });

// A refusal's payload is the empty text; other payloads must not break the models.
TEST(ClassifiedsModels, AnythingButADictionaryGivesAnEmptyModel) {
    // The array case is wrapped once more by parse, so the models really receive [1, 2] and not
    // its first number.
    for (const char *json : {"\"\"", "null", "5", "[1, 2]", "true"}) {
        const QJsonValue v = parse(json);
        const auto job = JQXJobDetail::getjobDetailmodelWithdictionary(v);
        // Callers can ask mapped whether a dictionary was read at all; it has to be false for each
        // of these payloads.
        EXPECT_FALSE(job.mapped) << json;
        EXPECT_TRUE(job.aid.isEmpty() && job.jobName.isEmpty() && job.picUrls.isEmpty()) << json;
        const auto record = JQXSecondDetail::getsecondDetailmodelWithdictionary(v);
        EXPECT_TRUE(record.title.isEmpty() && record.mobile.isEmpty() && record.picUrls.isEmpty()) << json;
        EXPECT_TRUE(JQXSecondHandModel::getSecondhandmodelWithdictionary(v).title.isEmpty()) << json;
        // The getters return a model by value in every case, so the caller gets empty fields here
        // and has no null to check for.
        EXPECT_TRUE(JQXSeekWorkModel::getSeekWorkmodelWithdictionary(v).jobName.isEmpty()) << json;
    }
}

TEST(ClassifiedsModels, EveryFieldComesFromItsOwnKey) {
    // Apart from the file's plain letters, what matters is that no two keys share a value: a field
    // read from the wrong key then shows up in the comparison.
    const auto job = JQXJobDetail::getjobDetailmodelWithdictionary(parse(R"({
        "id": 7, "compAddress": "A", "contactEmail": "e@x.cn", "compName": "B", "compDesc": "D",
        "jobSalary": "3000元", "logoUrl": "http://h/l.png", "jobDesc": "J", "contactTel": "029-1",
        "jobName": "N", "releasedRegion": "R"})"));
    // Both lists must keep the same order, as they are compared position by position. The id was
    // sent as the number 7 and is expected as the text "7".
    EXPECT_EQ(QStringList({job.aid, job.compAddress, job.contactEmail, job.compName, job.compDesc, job.jobSalary,
                           job.logoUrl, job.jobDesc, job.contactTel, job.jobName, job.releasedRegion}),
              QStringList({"7", "A", "e@x.cn", "B", "D", "3000元", "http://h/l.png", "J", "029-1", "N", "R"}));

    // The price comes as a number here and as a text in the offer below; both must arrive as text.
    const auto record = JQXSecondDetail::getsecondDetailmodelWithdictionary(parse(R"({
        "id": 3, "areaName": "陕西", "cityName": "西安", "contactName": "王", "identity": "个人",
        "mobile": "13800138000", "price": 99, "shopDesc": "S", "title": "T"})"));
    EXPECT_EQ(QStringList({record.aid, record.areaName, record.cityName, record.contactName, record.identity,
                           record.mobile, record.price, record.shopDesc, record.title}),
              QStringList({"3", "陕西", "西安", "王", "个人", "13800138000", "99", "S", "T"}));

    const auto offer = JQXSecondHandModel::getSecondhandmodelWithdictionary(
        parse(R"({"titlePic": "http://h/t.jpg", "title": "T", "price": "8", "identity": 1, "id": "4"})"));
    // identity is the number 1 in this answer and a word in the record above, so the field has to
    // accept either.
    EXPECT_EQ(QStringList({offer.titlePic, offer.title, offer.price, offer.identity, offer.aid}),
              QStringList({"http://h/t.jpg", "T", "8", "1", "4"}));

    const auto work = JQXSeekWorkModel::getSeekWorkmodelWithdictionary(parse(
        R"({"logoUrl": "http://h/l.png", "jobName": "N", "compAddress": "A", "jobSalary": "S", "compName": "B", "id": 9})"));
    // This id is a number again while the offer's was a text, and both end up as the same kind of
    // aid.
    EXPECT_EQ(QStringList({work.logoUrl, work.jobName, work.compAddress, work.jobSalary, work.compName, work.aid}),
              QStringList({"http://h/l.png", "N", "A", "S", "B", "9"}));
}

} // namespace
