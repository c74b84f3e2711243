// The region tree of the address forms.
#include "ServerHttp.h"

#include <QJsonArray>

namespace servertest {
namespace {

using Regions = StandInTest;

TEST_F(Regions, ProvincesComeFirstAndNeedNoSession) {
    const Answer a = get("main/address/province");
    ASSERT_EQ(a.code(), 10000);
    // The names are gathered first, so the two checks below depend neither on the order of the
    // provinces nor on how many there are.
    QStringList names;
    for (const QJsonValue &v : a.array()) {
        EXPECT_EQ(v.toObject().value("type").toInt(), 1);
        EXPECT_TRUE(v.toObject().value("regionId").isString());
        names << v.toObject().value("regionName").toString();
    }
    EXPECT_TRUE(names.contains(QStringLiteral("重庆市")));
    EXPECT_TRUE(names.contains(QStringLiteral("四川省")));
}

TEST_F(Regions, EachRegionListsTheLevelBelow) {
    // The id names the parent and the answer lists its children: 510000 gives three entries of
    // type 2, 510100 gives entries of type 3, and 510104 has nothing below it.
    const QJsonArray cities = get("main/address/region", {{"regionId", "510000"}}).array();
    ASSERT_EQ(cities.size(), 3);
    EXPECT_EQ(cities[0].toObject().value("regionName").toString(), QStringLiteral("成都市"));
    EXPECT_EQ(cities[0].toObject().value("type").toInt(), 2);
    const QJsonArray areas = get("main/address/region", {{"regionId", "510100"}}).array();
    ASSERT_FALSE(areas.isEmpty());
    EXPECT_EQ(areas[0].toObject().value("type").toInt(), 3);
    EXPECT_EQ(areas[0].toObject().value("regionName").toString(), QStringLiteral("锦江区"));
    // The lowest level is a success with an empty list, not an error. Checking isArray as well
    // keeps a null or missing result from passing as an empty list.
    const Answer leaf = get("main/address/region", {{"regionId", "510104"}});
    EXPECT_EQ(leaf.code(), 10000);
    EXPECT_TRUE(leaf.result().isArray());
    EXPECT_TRUE(leaf.array().isEmpty());
}

TEST_F(Regions, MalformedIdsAreRefused) {
    for (const QString id : {"", "abc", "1&token=x/../y", "510000 OR 1=1", "-1"})
        EXPECT_EQ(get("main/address/region", {{"regionId", id}}).code(), 20001) << id.toStdString();
    // Leaving the parameter out is refused with the same code as sending it empty.
    EXPECT_EQ(get("main/address/region").code(), 20001);
}

} // namespace
} // namespace servertest
