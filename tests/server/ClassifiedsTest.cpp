// Classifieds: jobs, second-hand goods and houses by city, their records, and
// publishing goods and houses with its checks.
#include "ServerHttp.h"

#include <QJsonArray>

namespace servertest {
namespace {

// Reading helpers, list calls and two complete publishing forms. The tests name fixed ids as the
// newest, such as offer 12 and house 4 in 西安, so they rely on starting with just the seeded
// records.
class Classifieds : public StandInTest {
protected:
    // For keys that hold JSON numbers, such as the ids of these lists. A missing or textual value
    // would show up as "0".
    static QStringList field(const Answer &a, const char *key) {
        QStringList out;
        for (const QJsonValue &v : a.array())
            out << QString::number(v.toObject().value(key).toInteger());
        return out;
    }
    // The counterpart for text values; a number would read as "".
    static QStringList texts(const Answer &a, const char *key) {
        QStringList out;
        for (const QJsonValue &v : a.array())
            out << v.toObject().value(key).toString();
        return out;
    }
    // baseUrl() already ends with a slash, so none is added. The path is relative to the images
    // folder: "r/1.jpg" gives the base address followed by "images/r/1.jpg".
    QString picture(const QString &path) const { return baseUrl() + "images/" + path; }

    // The token is empty because browsing needs no session. Number and size are text so that
    // malformed paging can be sent.
    Answer goods(const QString &city, const QString &number = "1", const QString &size = "10") {
        return post("test/shopUsed/list",
                    {{"token", ""}, {"source", "ios"}, {"pageNumber", number}, {"pageSize", size}, {"cityName", city}});
    }
    // Houses take the city as "city", goods as "cityName". A default size of 100 returns the whole
    // seeded city at once.
    Answer houses(const QString &city, const QString &number = "1", const QString &size = "100") {
        return get("main/renthouse/gethouses", {{"city", city}, {"pageNumber", number}, {"pageSize", size}});
    }
    // Works on its own copy, so the caller's form stays as it was. A key that is not in the form
    // changes nothing and adds nothing: an empty key gives the plain form, and a misspelt one
    // would quietly send a valid form where a refusal is expected.
    static Params replaced(Params form, const QString &key, const QString &value) {
        for (auto &pair : form) {
            if (pair.first == key)
                pair.second = value;
        }
        return form;
    }
    // A complete second-hand form of the signed-in user, with one field replaced.
    Params offerForm(const QString &key = {}, const QString &value = {}) {
        // Valid as it stands, so a refusal can come only from the replaced field. The pictures are
        // one comma-separated text, and their order matters: the first becomes the title picture.
        // Identity "1" is shown as 个人.
        return replaced({{"token", m_token},
                         {"source", "ios"},
                         {"title", "九成新台灯"},
                         {"price", "35.5"},
                         {"shopDesc", "可调光，附带灯泡"},
                         {"identity", "1"},
                         {"contactName", "陈小桃"},
                         {"mobile", "13800138000"},
                         {"picUrls", picture("resource/a/1.jpg") + "," + picture("resource/a/2.jpg")},
                         {"cityName", "西安"},
                         {"areaName", ""}},
                        key, value);
    }
    Params houseForm(const QString &key = {}, const QString &value = {}) {
        // The keys differ from the offer form: "content" for the description, "city" for the city,
        // and no area. "commnuityName" is spelled the same way in the list answers. Identity "0"
        // is shown as 中介.
        return replaced({{"token", m_token},
                         {"title", "南向小两室"},
                         {"commnuityName", "曲江花园"},
                         {"price", "1800"},
                         {"content", "家电齐全\n近地铁"},
                         {"contactName", "陈小桃"},
                         {"mobile", "13800138000"},
                         {"identity", "0"},
                         {"picUrls", picture("resource/h/1.jpg")},
                         {"city", "西安"}},
                        key, value);
    }
};

TEST_F(Classifieds, JobsAreListedByCityNewestFirstOrAllWithoutOne) {
    const Answer xian = post("main/companyJob/list", {{"token", ""}, {"cityName", "西安"}});
    EXPECT_EQ(xian.code(), 10000);
    EXPECT_EQ(field(xian, "id"), QStringList({"4", "3", "2", "1"}));
    // The trailing 市 makes no difference: 西安市 and 西安 give identical answers.
    EXPECT_EQ(post("main/companyJob/list", {{"cityName", "西安市"}}).array(), xian.array());
    EXPECT_EQ(post("main/companyJob/list", {{"cityName", "成都市"}}).array().size(), 2);
    // A city without jobs is an empty list with no error, while leaving the city out altogether
    // returns all 30 jobs.
    EXPECT_EQ(post("main/companyJob/list", {{"cityName", "拉萨"}}).array().size(), 0);
    EXPECT_EQ(post("main/companyJob/list").array().size(), 30);

    // Index 0 is job 4, the newest, which is why its logo is number 4.
    const QJsonObject newest = xian.array().at(0).toObject();
    EXPECT_EQ(newest.value("logoUrl").toString(), picture("classifieds/jobs/xa-logo-4.png"));
    for (const char *key : {"jobName", "compAddress", "jobSalary", "compName"})
        EXPECT_FALSE(newest.value(key).toString().isEmpty()) << key;
}

TEST_F(Classifieds, AJobsDetailCarriesItsPicturesAsFullAddresses) {
    const Answer a = get("main/companyJob/findCompJobDetail", {{"token", ""}, {"compId", "1"}, {"source", "ios"}});
    ASSERT_EQ(a.code(), 10000);
    const QJsonObject job = a.object();
    EXPECT_EQ(job.value("id").toInt(), 1);
    // Compares the whole array, so the order of the pictures counts as well as their full
    // addresses.
    EXPECT_EQ(job.value("picUrls").toArray(),
              QJsonArray({picture("classifieds/jobs/xa-1-1.jpg"), picture("classifieds/jobs/xa-1-2.jpg"),
                          picture("classifieds/jobs/xa-1-3.jpg")}));
    EXPECT_EQ(job.value("contactTel").toString(), "029-80010660");
    for (const char *key : {"compAddress", "contactEmail", "compName", "compDesc", "jobSalary", "logoUrl", "jobDesc",
                            "jobName", "releasedRegion"})
        EXPECT_FALSE(job.value(key).toString().isEmpty()) << key;
    // Job 3 has no pictures.
    EXPECT_EQ(get("main/companyJob/findCompJobDetail", {{"compId", "3"}}).object().value("picUrls").toArray(),
              QJsonArray());
}

TEST_F(Classifieds, UnknownOrMalformedIdsAreRefused) {
    // Id 1 exists as a job, an offer and a house, so a lenient parse of "1 OR 1=1" or "1.0" would
    // find a record and fail the test. "999" is well formed but unknown and gets the same refusal
    // as a malformed id.
    for (const QString id : {"", "0", "-1", "abc", "999", "1 OR 1=1", "1.0"}) {
        const Answer job = get("main/companyJob/findCompJobDetail", {{"compId", id}});
        EXPECT_EQ(job.code(), 20001) << id.toStdString();
        EXPECT_EQ(job.message(), "职位不存在");
        const Answer offer = get("test/shopUsed/findShopUsedDetail", {{"suId", id}});
        EXPECT_EQ(offer.code(), 20001) << id.toStdString();
        EXPECT_EQ(offer.message(), "商品不存在");
        const Answer house = get("main/renthouse/detail", {{"id", id}});
        EXPECT_EQ(house.code(), 20001) << id.toStdString();
        EXPECT_EQ(house.message(), "房源不存在");
    }
}

TEST_F(Classifieds, SecondHandOffersComeTenAPageNewestFirstWithOrWithoutTheTrailingCity) {
    const Answer first = goods("西安");
    ASSERT_EQ(first.code(), 10000);
    // 西安 has 12 offers: ids 12 down to 3 fill the first page of ten, and 2 and 1 are left for the
    // second.
    EXPECT_EQ(field(first, "id"), QStringList({"12", "11", "10", "9", "8", "7", "6", "5", "4", "3"}));
    EXPECT_EQ(field(goods("西安", "2"), "id"), QStringList({"2", "1"}));
    EXPECT_EQ(goods("西安市").array(), first.array());
    EXPECT_EQ(field(goods("成都市"), "id").size(), 2);

    // With one offer a page, page 12 skips 11 and holds the last of the twelve, id 1.
    const QJsonObject oldest = goods("西安", "12", "1").array().at(0).toObject();
    EXPECT_EQ(oldest.value("id").toInt(), 1);
    EXPECT_EQ(oldest.value("titlePic").toString(), picture("classifieds/used/xa-1-1.jpg"));
    // Prices are text with two decimals, even for whole amounts.
    EXPECT_EQ(oldest.value("price").toString(), "180.00");
    EXPECT_EQ(oldest.value("identity").toString(), "商家");
    // The identities of offers 12, 11 and 10, so both values occur within one page.
    EXPECT_EQ(texts(goods("西安", "1", "3"), "identity"), QStringList({"个人", "个人", "商家"}));
}

TEST_F(Classifieds, ListsRefuseMalformedPagingAndAMissingCity) {
    // The first entry is spelled out as std::pair to fix the element type; the others are bare
    // braces. Zero, negative and non-numeric page numbers are refused, as are sizes of zero and
    // below.
    for (const auto &[number, size] : {std::pair{"0", "10"}, {"-1", "10"}, {"x", "10"}, {"1", "0"}, {"1", "-5"}}) {
        EXPECT_EQ(goods("西安", number, size).message(), "参数错误") << number << "/" << size;
        EXPECT_EQ(houses("西安", number, size).message(), "参数错误") << number << "/" << size;
    }
    // A city of blanks counts as missing. Unlike the job list, these lists do not fall back to all
    // cities.
    EXPECT_EQ(goods(" ").message(), "请选择城市");
    EXPECT_EQ(houses("").message(), "请选择城市");
}

TEST_F(Classifieds, ASecondHandRecordListsItsPictures) {
    const Answer a = get("test/shopUsed/findShopUsedDetail", {{"token", ""}, {"suId", "3"}, {"source", "ios"}});
    ASSERT_EQ(a.code(), 10000);
    const QJsonObject offer = a.object();
    EXPECT_EQ(offer.value("id").toInt(), 3);
    EXPECT_EQ(offer.value("cityName").toString(), "西安");
    // In this record the area is the province, which is also what publishing fills in when it
    // finds one.
    EXPECT_EQ(offer.value("areaName").toString(), "陕西省");
    EXPECT_EQ(offer.value("picUrls").toArray(),
              QJsonArray({picture("classifieds/used/xa-3-1.jpg"), picture("classifieds/used/xa-3-2.jpg"),
                          picture("classifieds/used/xa-3-3.jpg")}));
    for (const char *key : {"contactName", "identity", "mobile", "price", "shopDesc", "title"})
        EXPECT_FALSE(offer.value(key).toString().isEmpty()) << key;
}

TEST_F(Classifieds, PublishingAsksForASession) {
    // An empty token and an unknown one are refused alike, though the rest of the form is valid.
    Params form = offerForm("token", "");
    EXPECT_EQ(post("test/shopUsed/add", form).code(), 40000);
    EXPECT_EQ(post("main/renthouse/add", houseForm("token", "nope")).code(), 40000);
    // Offer 12 is still the newest, so the refused form left nothing behind.
    EXPECT_EQ(field(goods("西安", "1", "1"), "id"), QStringList({"12"}));
}

TEST_F(Classifieds, AnAcceptedOfferComesFirstInItsCityWithItsPicturesInOrder) {
    // Published under 成都市 and read back under 成都, so a stored city with the trailing 市 must match
    // a search without it.
    const Answer added = post("test/shopUsed/add", offerForm("cityName", "成都市"));
    ASSERT_EQ(added.code(), 10000) << added.message().toStdString();
    EXPECT_EQ(added.message(), "发布成功");
    const QJsonObject first = goods("成都").array().at(0).toObject();
    EXPECT_EQ(first.value("title").toString(), "九成新台灯");
    // "35.5" is sent and "35.50" comes back, the same two-decimal form as the seeded prices.
    EXPECT_EQ(first.value("price").toString(), "35.50");
    EXPECT_EQ(first.value("identity").toString(), "个人");
    // The first address in picUrls serves as the title picture, so the order sent must be kept.
    EXPECT_EQ(first.value("titlePic").toString(), picture("resource/a/1.jpg"));

    // The id is taken from the list entry and arrives as a number, so it is turned into text for
    // the request.
    const QJsonObject record =
        get("test/shopUsed/findShopUsedDetail", {{"suId", QString::number(first.value("id").toInteger())}}).object();
    EXPECT_EQ(record.value("picUrls").toArray(),
              QJsonArray({picture("resource/a/1.jpg"), picture("resource/a/2.jpg")}));
    // The form left the area empty; the province was looked up from the city.
    EXPECT_EQ(record.value("areaName").toString(), "四川省") << "filled from the region tree";
    // The city is stored as it was sent: the trailing 市 is ignored in searches but not cut off.
    EXPECT_EQ(record.value("cityName").toString(), "成都市");
    EXPECT_EQ(record.value("contactName").toString(), "陈小桃");
    EXPECT_EQ(record.value("shopDesc").toString(), "可调光，附带灯泡");
}

TEST_F(Classifieds, AGivenAreaNameStaysAndACityOutsideTheRegionTreeHasNone) {
    // A non-empty area is taken as given and not replaced by the province.
    const Answer given = post("test/shopUsed/add", offerForm("areaName", "雁塔区"));
    ASSERT_EQ(given.code(), 10000);
    // The answer to a publish carries the new id, so the record can be read without going through
    // the list.
    const QString id = QString::number(given.object().value("id").toInteger());
    EXPECT_EQ(get("test/shopUsed/findShopUsedDetail", {{"suId", id}}).object().value("areaName").toString(), "雁塔区");
    // The plain form sends 西安 with an empty area. No province is found for it, yet the offer is
    // accepted and its area stays empty.
    const Answer none = post("test/shopUsed/add", offerForm());
    ASSERT_EQ(none.code(), 10000) << none.message().toStdString();
    const QString other = QString::number(none.object().value("id").toInteger());
    EXPECT_EQ(get("test/shopUsed/findShopUsedDetail", {{"suId", other}}).object().value("areaName").toString(), "");
}

// One broken field of an otherwise valid form, with the exact message the server must answer.
struct RefusalRow {
    const char *name;
    QString key;
    QString value;
    QString message;
};

// The rows are built before a fixture exists, so they carry this text and the tests swap in
// baseUrl(). It ends with a slash because the base address does.
const QString kHost = QStringLiteral("HOST/");

// HOST/ stands for this server's base address.
std::vector<RefusalRow> formRefusals(int limit) {
    QStringList tooMany;
    // Runs to limit inclusive, which gives one address too many: 7 for a limit of 6. The addresses
    // themselves are valid, so only their number can be at fault.
    for (int i = 0; i <= limit; ++i)
        tooMany << kHost + QStringLiteral("images/r/%1.jpg").arg(i);
    // Most rows sit just past a rule: 31 characters against 30, three decimals against two, ten
    // digits against eleven. "climbsOut" starts inside images/ but resolves to main/, so checking
    // the beginning of the path would not be enough.
    return {
        {"emptyTitle", "title", "", "标题不能为空"},
        {"blankTitle", "title", "   ", "标题不能为空"},
        {"longTitle", "title", QString(31, QChar(u'好')), "标题不能超过30个字"},
        {"emptyPrice", "price", "", "价格请填写金额，最多两位小数"},
        {"textPrice", "price", "一百", "价格请填写金额，最多两位小数"},
        {"threeDecimals", "price", "1.005", "价格请填写金额，最多两位小数"},
        {"negativePrice", "price", "-5", "价格请填写金额，最多两位小数"},
        {"shortMobile", "mobile", "1380013800", "请填写11位手机号"},
        {"lettersInMobile", "mobile", "1380013800a", "请填写11位手机号"},
        {"noIdentity", "identity", "", "请选择身份"},
        {"otherIdentity", "identity", "2", "请选择身份"},
        {"tooManyPictures", "picUrls", tooMany.join(','), QStringLiteral("图片最多%1张").arg(limit)},
        {"otherHost", "picUrls", "http://pictures.example.com/images/a.jpg", "图片地址不正确"},
        {"ftp", "picUrls", "ftp://127.0.0.1/images/a.jpg", "图片地址不正确"},
        {"fileAddress", "picUrls", "file:///etc/passwd", "图片地址不正确"},
        {"bareFolder", "picUrls", kHost + "main/a.jpg", "图片地址不正确"},
        {"climbsOut", "picUrls", kHost + "images/../main/a.jpg", "图片地址不正确"},
        {"relative", "picUrls", "images/a.jpg", "图片地址不正确"},
        {"emptyCity", "city", "", "请选择城市"},
    };
}

// Parameter rows are bound to a fixture class, so offers and houses each have their own and can
// run the same table with different picture limits.
class OfferRefusals : public Classifieds, public ::testing::WithParamInterface<RefusalRow> {};
class HouseRefusals : public Classifieds, public ::testing::WithParamInterface<RefusalRow> {};

TEST_P(OfferRefusals, NameTheFieldAndStoreNothing) {
    QString value = GetParam().value;
    // Replaces each occurrence, which the row with too many pictures needs; rows without the
    // placeholder pass through unchanged.
    value.replace(kHost, baseUrl());
    // Offers call the field "cityName". Without this step replaced() would find no "city", the
    // form would stay valid and the offer would be published.
    const QString key = GetParam().key == "city" ? QStringLiteral("cityName") : GetParam().key;
    const Answer a = post("test/shopUsed/add", offerForm(key, value));
    EXPECT_EQ(a.code(), 20001);
    EXPECT_EQ(a.message(), GetParam().message);
    // The newest offer in 西安 is still the seeded 12, so the refusal came before anything was
    // stored.
    EXPECT_EQ(field(goods("西安", "1", "1"), "id"), QStringList({"12"}));
}

TEST_P(HouseRefusals, NameTheFieldAndStoreNothing) {
    QString value = GetParam().value;
    value.replace(kHost, baseUrl());
    // The rows already use the house form's key names, so no renaming is needed here.
    const Answer a = post("main/renthouse/add", houseForm(GetParam().key, value));
    EXPECT_EQ(a.code(), 20001);
    EXPECT_EQ(a.message(), GetParam().message);
    // House 4 is the newest seeded one in 西安.
    EXPECT_EQ(field(houses("西安", "1", "1"), "id"), QStringList({"4"}));
}

// Names the tests after their rows, so a failure shows which field was broken.
const auto kRowName = [](const auto &info) { return std::string(info.param.name); };
// The argument is the picture limit: 6 for offers and 5 for houses. It sets both the number of
// addresses sent and the number quoted in the message.
INSTANTIATE_TEST_SUITE_P(Forms, OfferRefusals, ::testing::ValuesIn(formRefusals(6)), kRowName);
INSTANTIATE_TEST_SUITE_P(Forms, HouseRefusals, ::testing::ValuesIn(formRefusals(5)), kRowName);

// The accepting side of the refusal rows: exactly the permitted number of pictures and a title of
// exactly 30 characters.
TEST_F(Classifieds, TheLimitsThemselvesAreAccepted) {
    QStringList six;
    for (int i = 0; i < 6; ++i)
        six << picture(QStringLiteral("r/%1.jpg").arg(i));
    // Nested calls change three fields of one form, so these edge values are accepted together.
    const Params offer =
        replaced(replaced(offerForm("picUrls", six.join(',')), "title", QString(30, QChar(u'好'))), "price", "0.01");
    const Answer limits = post("test/shopUsed/add", offer);
    EXPECT_EQ(limits.code(), 10000) << limits.message().toStdString();
    EXPECT_EQ(post("test/shopUsed/add", offerForm("picUrls", "")).code(), 10000) << "pictures are optional";
    QStringList five = six.mid(0, 5);
    EXPECT_EQ(post("main/renthouse/add", houseForm("picUrls", five.join(','))).code(), 10000);
    // The server's own address is accepted with https as well, although baseUrl() uses http.
    const QString https = picture("r/9.jpg").replace("http://", "https://");
    EXPECT_EQ(post("main/renthouse/add", houseForm("picUrls", https)).code(), 10000);
}

TEST_F(Classifieds, HousesComeByCityWithTheirFirstPictureAsAPath) {
    const Answer a = houses("西安市");
    ASSERT_EQ(a.code(), 10000);
    EXPECT_EQ(field(a, "id"), QStringList({"4", "3", "2", "1"}));
    // Newest first, so index 3 of the four is house 1, the oldest.
    const QJsonObject oldest = a.array().at(3).toObject();
    // Houses give their picture as a path below images/, without the host; goods give a full
    // address.
    EXPECT_EQ(oldest.value("pic").toString(), "classifieds/houses/xa-1-1.jpg");
    EXPECT_EQ(oldest.value("price").toString(), "1500.00");
    EXPECT_EQ(oldest.value("identity").toString(), "个人");
    EXPECT_EQ(oldest.value("commnuityName").toString(), "阳光花园一期");
    EXPECT_EQ(a.array().at(2).toObject().value("identity").toString(), "中介");
    for (const char *key : {"title", "mobile"})
        EXPECT_FALSE(oldest.value(key).toString().isEmpty()) << key;
    // Four houses in pages of three leave one for page 2, the oldest.
    EXPECT_EQ(field(houses("西安", "2", "3"), "id"), QStringList({"1"}));
}

TEST_F(Classifieds, AHousesDescriptionComesAsParagraphs) {
    const Answer a = get("main/renthouse/detail", {{"id", "1"}});
    ASSERT_EQ(a.code(), 10000);
    // The detail is an array with one object for each paragraph, not a single record as for jobs
    // and goods.
    EXPECT_EQ(texts(a, "content"), QStringList({"南北通透，采光好，家具家电齐全。",
                                                "小区绿化好，楼下就是公交站和菜市场。", "押一付三，可短租。"}));
}

TEST_F(Classifieds, AnAcceptedHouseComesFirstWithItsParagraphs) {
    // The text is split at line breaks, blank lines are dropped and outer spaces trimmed, so this
    // input becomes just two paragraphs.
    const Answer added = post("main/renthouse/add", houseForm("content", "第一段\n\n  第二段  \n"));
    ASSERT_EQ(added.code(), 10000) << added.message().toStdString();
    EXPECT_EQ(added.message(), "发布成功");
    const QJsonObject first = houses("西安").array().at(0).toObject();
    EXPECT_EQ(first.value("title").toString(), "南向小两室");
    EXPECT_EQ(first.value("commnuityName").toString(), "曲江花园");
    EXPECT_EQ(first.value("price").toString(), "1800.00");
    EXPECT_EQ(first.value("identity").toString(), "中介");
    // Sent as a full address and returned as a path: the base address and "images/" are cut off.
    EXPECT_EQ(first.value("pic").toString(), "resource/h/1.jpg");
    const QString id = QString::number(first.value("id").toInteger());
    EXPECT_EQ(texts(get("main/renthouse/detail", {{"id", id}}), "content"), QStringList({"第一段", "第二段"}));
}

} // namespace
} // namespace servertest
