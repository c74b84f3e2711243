// Delivery addresses: each user sees and changes only its own, forms are checked, the
// region chain must hold, deletions are all or nothing, and the default moves on.
#include "ServerHttp.h"

#include <QJsonArray>

namespace servertest {
namespace {

// A complete, valid form: 重庆市 / 重庆市 / 江北区.
Params form(Params changes = {}) {
    // The three names are sent as "ignored" on purpose: the ids decide the region, and a saved
    // address showing that word would mean that the caller's text was taken.
    Params p{{"name", "王五"},
             {"mobile", "13612345678"},
             {"province", "ignored"},
             {"provinceId", "500000"},
             {"city", "ignored"},
             {"cityId", "500100"},
             {"regionName", "ignored"},
             {"regionId", "500105"},
             {"address", "观音桥步行街 8 号"},
             {"type", "1"},
             {"receiptgoodsTime", "2"}};
    // Replaces the values of keys already in the form and drops a change whose key is not there.
    // That is why the update tests append their id afterwards instead of passing it as a change.
    for (const auto &[key, value] : changes) {
        for (auto &pair : p)
            if (pair.first == key)
                pair.second = value;
    }
    return p;
}

// Calls go out under the fixture's own session, m_token, unless a test hands over another token;
// otherToken gives the second account's.
class Addresses : public StandInTest {
protected:
    // An empty token stands for the fixture's session, so this helper cannot be used to try a call
    // without a token.
    QJsonArray list(const QString &tokenValue = {}) {
        const Answer a = get("main/address/addresslist", {{"token", tokenValue.isEmpty() ? m_token : tokenValue}});
        EXPECT_EQ(a.code(), 10000);
        return a.array();
    }
    // Keeps the order of the service's answer, so comparing two results checks the order of the
    // rows as well as which rows there are.
    QStringList ids(const QString &tokenValue = {}) {
        QStringList out;
        for (const QJsonValue &v : list(tokenValue))
            out << v.toObject().value("id").toString();
        return out;
    }
    // Gives the first row marked "1", or an empty text when none is marked; it does not notice a
    // second default.
    QString defaultId(const QString &tokenValue = {}) {
        for (const QJsonValue &v : list(tokenValue))
            if (v.toObject().value("isdefault").toString() == "1")
                return v.toObject().value("id").toString();
        return {};
    }
    Answer add(Params p = form()) { return getAs("main/address/add", std::move(p)); }
    QString otherToken() { return token(kOtherPhone); }
};

// Other tests build on these seeds: addresses 1 and 2 belong to the first account and 3 to the
// second, so the next address added gets id 4.
TEST_F(Addresses, TheSeedGivesTheFirstAccountAHomeAndAnOffice) {
    const QJsonArray rows = list();
    ASSERT_EQ(rows.size(), 2);
    const QJsonObject home = rows.at(0).toObject();
    EXPECT_EQ(home.value("id").toString(), "1");
    EXPECT_EQ(home.value("uid").toString(), "10001");
    EXPECT_EQ(home.value("province").toString(), "重庆市");
    EXPECT_EQ(home.value("regionName").toString(), "渝中区");
    // The fallback of -1 tells a missing or non-numeric type from a real 0, which a plain toInt()
    // would also give.
    EXPECT_EQ(home.value("type").toInt(-1), 0);
    EXPECT_EQ(home.value("isdefault").toString(), "1");
    const QJsonObject office = rows.at(1).toObject();
    EXPECT_EQ(office.value("type").toInt(), 1);
    EXPECT_EQ(office.value("city").toString(), "成都市");
    EXPECT_EQ(office.value("receiptgoodsTime").toInt(), 1);
    EXPECT_EQ(ids(otherToken()), QStringList{"3"});
}

TEST_F(Addresses, EveryCallWantsALiveSession) {
    // The token is checked before anything else the call needs: three of these routes lack their
    // form or ids here and still answer 40000.
    for (const char *route :
         {"main/address/addresslist", "main/address/add", "main/address/update", "main/address/del"})
        EXPECT_EQ(get(route, {{"token", "not-a-token"}}).code(), 40000) << route;
}

TEST_F(Addresses, AnAddTakesItsRegionNamesFromTheTree) {
    const Answer a = add();
    ASSERT_EQ(a.code(), 10000) << a.message().toStdString();
    const QString id = a.object().value("id").toString();
    EXPECT_FALSE(id.isEmpty());
    // A new address is expected at the end of the list, after the two seeded ones.
    const QJsonObject saved = list().last().toObject();
    EXPECT_EQ(saved.value("id").toString(), id);
    EXPECT_EQ(saved.value("province").toString(), "重庆市");
    EXPECT_EQ(saved.value("regionName").toString(), "江北区");
    EXPECT_EQ(saved.value("receiptgoodsTime").toInt(), 2);
    // The account already has a default, so the new address does not take its place.
    EXPECT_EQ(saved.value("isdefault").toString(), "0");
}

// The changes are laid over the valid form, so a refusal can be traced to them and to nothing else
// in it.
struct FormRow {
    const char *name;
    Params changes;
    const char *message;
};

class FormChecks : public Addresses, public ::testing::WithParamInterface<FormRow> {};

// The message is compared in full because several faults share the code 20001. Comparing the ids
// before and after shows that no row was added.
TEST_P(FormChecks, RefuseWithAMessageAndSaveNothing) {
    const QStringList before = ids();
    const Answer a = add(form(GetParam().changes));
    EXPECT_EQ(a.code(), 20001);
    EXPECT_EQ(a.message(), QString::fromUtf8(GetParam().message));
    EXPECT_EQ(ids(), before);
}

// Blank texts count as empty. The phone must be exactly eleven plain digits: ten, twelve, a +86 in
// front or spaces inside are refused, and so are eleven digits starting with 126. For the region,
// ids that exist are not enough: 510107 is refused under city 500100, and city 500100 is refused
// in the province's place. An empty region has its own message.
INSTANTIATE_TEST_SUITE_P(
    Add, FormChecks,
    ::testing::Values(FormRow{"NoConsignee", {{"name", ""}}, "收货人不能为空"},
                      FormRow{"BlankConsignee", {{"name", "   "}}, "收货人不能为空"},
                      FormRow{"ShortPhone", {{"mobile", "1361234567"}}, "手机号码格式不正确"},
                      FormRow{"LetterInPhone", {{"mobile", "1361234567a"}}, "手机号码格式不正确"},
                      FormRow{"LandLine", {{"mobile", "02368881234"}}, "手机号码格式不正确"},
                      FormRow{"NoMobileNetwork", {{"mobile", "12612345678"}}, "手机号码格式不正确"},
                      FormRow{"CountryCode", {{"mobile", "+8613612345678"}}, "手机号码格式不正确"},
                      FormRow{"SpacesInside", {{"mobile", "136 1234 5678"}}, "手机号码格式不正确"},
                      FormRow{"TwelveDigits", {{"mobile", "136123456789"}}, "手机号码格式不正确"},
                      FormRow{"UnknownArea", {{"regionId", "500199"}}, "省市区不正确"},
                      FormRow{"AreaOfAnotherCity", {{"regionId", "510107"}}, "省市区不正确"},
                      FormRow{"CityOfAnotherProvince", {{"cityId", "510100"}}, "省市区不正确"},
                      FormRow{"CityAsProvince", {{"provinceId", "500100"}, {"cityId", "500105"}}, "省市区不正确"},
                      FormRow{"NoArea", {{"regionId", ""}}, "请选择省市区"},
                      FormRow{"NoDetail", {{"address", " "}}, "详细地址不能为空"},
                      FormRow{"KindTwo", {{"type", "2"}}, "地址类别不正确"},
                      FormRow{"KindText", {{"type", "公司"}}, "地址类别不正确"},
                      FormRow{"TimeThree", {{"receiptgoodsTime", "3"}}, "收货时间不正确"},
                      FormRow{"NoTime", {{"receiptgoodsTime", ""}}, "收货时间不正确"}),
    [](const auto &info) { return std::string(info.param.name); });

// Address 2 starts out in another city, so the new city name in the list proves that the whole
// region was rewritten. It keeps its place in the list and stays a non-default.
TEST_F(Addresses, AnUpdateChangesOnlyTheCallersOwnAddress) {
    Params edit = form({{"regionId", "500106"}});
    edit.append(qMakePair(QStringLiteral("id"), QString::fromUtf8("2")));
    ASSERT_EQ(getAs("main/address/update", edit).code(), 10000);
    const QJsonObject changed = list().at(1).toObject();
    EXPECT_EQ(changed.value("city").toString(), "重庆市");
    EXPECT_EQ(changed.value("regionName").toString(), "沙坪坝区");
    EXPECT_EQ(changed.value("isdefault").toString(), "0");

    // Address 3 exists but belongs to the second account, 999 does not exist, and both get the
    // same answer, so a caller cannot find out which ids are in use. The last text begins with the
    // caller's own id 2 and must not be read as that number.
    for (const char *foreignOrUnknown : {"3", "999", "", "2 or 1=1"}) {
        Params p = form({{"name", "改名"}});
        p.append(qMakePair(QStringLiteral("id"), QString::fromUtf8(foreignOrUnknown)));
        const Answer a = getAs("main/address/update", p);
        EXPECT_EQ(a.code(), 20001) << foreignOrUnknown;
        EXPECT_EQ(a.message(), "地址不存在");
    }
    // Read through the owner's session: the refused edits, which carried another name, left the
    // row as it was.
    EXPECT_EQ(list(otherToken()).at(0).toObject().value("name").toString(), "李蓉");
}

TEST_F(Addresses, AnUpdateWithABrokenChainKeepsTheAddress) {
    // The city and the area fit each other, but the province stays 500000, so the chain breaks at
    // its top link.
    Params edit = form({{"cityId", "510100"}, {"regionId", "510107"}});
    edit.append(qMakePair(QStringLiteral("id"), QString::fromUtf8("1")));
    EXPECT_EQ(getAs("main/address/update", edit).message(), "省市区不正确");
    // The refusal comes before any field is written: the seeded area is still there.
    EXPECT_EQ(list().at(0).toObject().value("regionName").toString(), "渝中区");
}

TEST_F(Addresses, ADeletionHoldingOneForeignIdDeletesNothing) {
    // Each list is refused whole: "1,3" mixes an own id with a foreign one, and "1,,2" names two
    // own ids with an empty piece between them. Address 1 stands in three of the lists and must
    // survive all of them.
    for (const char *idList : {"1,3", "2,999", "1,,2", "1,x", "-1"}) {
        const Answer a = getAs("main/address/del", {{"ids", idList}});
        EXPECT_EQ(a.code(), 20001) << idList;
        EXPECT_EQ(a.message(), "地址不存在") << idList;
    }
    // An empty list is told apart from a wrong one by its own message.
    EXPECT_EQ(getAs("main/address/del", {{"ids", ""}}).message(), "请选择要删除的地址");
    EXPECT_EQ(ids(), QStringList({"1", "2"}));
    EXPECT_EQ(ids(otherToken()), QStringList{"3"});
}

// The added address gets id 4. With 1 gone, 2 and 4 remain and the lower id becomes the default.
// The second call names them as "4,2", so the order of the ids does not matter, and deleting
// everything is allowed.
TEST_F(Addresses, DeletingTheDefaultMakesTheOldestRemainingOneTheDefault) {
    ASSERT_EQ(add().code(), 10000);
    ASSERT_EQ(getAs("main/address/del", {{"ids", "1"}}).code(), 10000);
    EXPECT_EQ(ids(), QStringList({"2", "4"}));
    EXPECT_EQ(defaultId(), "2");
    const Answer both = getAs("main/address/del", {{"ids", "4,2"}});
    EXPECT_EQ(both.code(), 10000);
    EXPECT_EQ(both.message(), "删除成功");
    EXPECT_TRUE(ids().isEmpty());
}

TEST_F(Addresses, AUsersFirstAddressIsItsDefault) {
    // Empties the account first, since an address added beside the seeded ones would not become
    // the default.
    ASSERT_EQ(getAs("main/address/del", {{"ids", "1,2"}}).code(), 10000);
    const QString first = add().object().value("id").toString();
    const QString second = add().object().value("id").toString();
    EXPECT_EQ(defaultId(), first);
    EXPECT_NE(first, second);
    // Ids are never given out again.
    EXPECT_GT(first.toInt(), 3);
}

} // namespace
} // namespace servertest
