// The account calls, the version check, pictures and the store itself.
#include "ServerHttp.h"

#include "server/Routes.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace servertest {
namespace {

using Accounts = StandInTest;

TEST_F(Accounts, OwnInformationShowsEverythingAnotherPersonsMasksThePhone) {
    const QJsonObject own = getAs("main/user/getuserinfo").object();
    EXPECT_EQ(own.value("nickName").toString(), QStringLiteral("山城小桃"));
    EXPECT_EQ(own.value("mobile").toString(), "13800138000");
    EXPECT_EQ(own.value("accountId").toString(), "yunduo10001");
    EXPECT_EQ(own.value("province").toString(), QStringLiteral("重庆市"));
    EXPECT_EQ(own.value("country").toString(), QStringLiteral("渝中区"));
    EXPECT_EQ(own.value("imgUrl").toString(), baseUrl() + "images/avatar/10001.jpg");
    for (const char *field : {"city", "cityId", "countryId", "grade", "score", "sex", "credit", "lifted", "unlocking",
                              "wealth", "todayScore", "sayState", "accountStatus", "provinceId"})
        EXPECT_TRUE(own.value(field).isString()) << field;

    const QJsonObject byUid = getAs("main/user/getuserinfo", {{"uid", "10002"}}).object();
    EXPECT_EQ(byUid.value("nickName").toString(), QStringLiteral("蓉城阿妹"));
    EXPECT_EQ(byUid.value("mobile").toString(), "139****9000");
    EXPECT_EQ(getAs("main/user/getuserinfo", {{"accountId", "yunduo10003"}}).object().value("id").toString(), "10003");
    EXPECT_EQ(getAs("main/user/getuserinfo", {{"uid", "1"}}).code(), 20001);
    EXPECT_EQ(getAs("main/user/getuserinfo", {{"uid", "1 OR 1=1"}}).code(), 20001);
}

TEST_F(Accounts, PictureSummaryComesFromTheCommunityHost) {
    const QJsonObject pics = get("community/topic/usertopicpics", {{"token", m_token}, {"uid", "10001"}}).object();
    EXPECT_EQ(pics.value("pics").toString().split(',').size(), 3);
    EXPECT_EQ(pics.value("friendCount").toString(), "36");
    EXPECT_EQ(pics.value("receivedFlowersCount").toString(), "214");
    EXPECT_EQ(pics.value("topicCount").toString(), "18");
}

TEST_F(Accounts, ProfileUpdatesShowInTheInformation) {
    const Answer a = postAs("main/user/update", {{"nickname", QStringLiteral(" 桃花源里人 ")},
                                                 {"sex", "2"},
                                                 {"headPic", "avatar/new.jpg"},
                                                 {"provinceId", "510000"},
                                                 {"cityId", "510700"},
                                                 {"countryId", "510703"},
                                                 {"province", QStringLiteral("乱写的")}});
    ASSERT_EQ(a.code(), 10000) << a.message().toStdString();
    const QJsonObject info = getAs("main/user/getuserinfo").object();
    EXPECT_EQ(info.value("nickName").toString(), QStringLiteral("桃花源里人"));
    EXPECT_EQ(info.value("sex").toString(), "2");
    EXPECT_EQ(info.value("imgUrl").toString(), baseUrl() + "images/avatar/new.jpg");
    EXPECT_EQ(info.value("province").toString(), QStringLiteral("四川省")); // names follow the ids
    EXPECT_EQ(info.value("city").toString(), QStringLiteral("绵阳市"));
    EXPECT_EQ(info.value("country").toString(), QStringLiteral("涪城区"));
}

struct ProfileRow {
    const char *name;
    Params fields;
};

class BadProfiles : public StandInTest, public ::testing::WithParamInterface<ProfileRow> {};

TEST_P(BadProfiles, AreRefusedAndChangeNothing) {
    EXPECT_EQ(postAs("main/user/update", GetParam().fields).code(), 20001);
    const QJsonObject info = getAs("main/user/getuserinfo").object();
    EXPECT_EQ(info.value("nickName").toString(), QStringLiteral("山城小桃"));
    EXPECT_EQ(info.value("sex").toString(), "1");
    EXPECT_EQ(info.value("cityId").toString(), "500100");
}

INSTANTIATE_TEST_SUITE_P(
    Fields, BadProfiles,
    ::testing::Values(ProfileRow{"blankNickname", {{"nickname", "  "}, {"sex", "2"}}},
                      ProfileRow{"longNickname", {{"nickname", QString(21, QChar(u'桃'))}}},
                      ProfileRow{"unknownSex", {{"nickname", "x"}, {"sex", "3"}}},
                      ProfileRow{"unknownProvince", {{"provinceId", "990000"}}},
                      ProfileRow{"cityAsProvince", {{"provinceId", "510100"}}},
                      ProfileRow{"cityOfAnotherProvince", {{"provinceId", "500000"}, {"cityId", "510100"}}},
                      ProfileRow{"areaOfAnotherCity", {{"provinceId", "510000"}, {"cityId", "510100"}, {"countryId", "510703"}}},
                      ProfileRow{"malformedId", {{"provinceId", "500000'--"}}}),
    [](const auto &info) { return std::string(info.param.name); });

struct VersionRow {
    const char *name;
    Params params;
    QString update;
};

class VersionCheck : public StandInTest, public ::testing::WithParamInterface<VersionRow> {};

// The seed offers version 7, "1.1.0".
TEST_P(VersionCheck, OffersAnUpdateToOlderClients) {
    const Answer a = get("main/version/checkversion", GetParam().params);
    ASSERT_EQ(a.code(), 10000);
    const QJsonObject v = a.object();
    EXPECT_EQ(v.value("update").toString(), GetParam().update);
    EXPECT_TRUE(v.value("path").toString().startsWith("https://"));
    EXPECT_FALSE(v.value("update_log").toString().isEmpty());
    EXPECT_EQ(v.value("versionCode").toInt(), 7);
    EXPECT_EQ(v.value("versionName").toString(), "1.1.0");
    EXPECT_TRUE(v.value("size").isDouble());
}

INSTANTIATE_TEST_SUITE_P(Clients, VersionCheck,
                         ::testing::Values(VersionRow{"older", {{"versionName", "1.0.0"}, {"version", "6"}}, "yes"},
                                           VersionRow{"same", {{"versionName", "1.1.0"}, {"version", "7"}}, "no"},
                                           VersionRow{"newer", {{"version", "8"}}, "no"},
                                           VersionRow{"nameOnlyOlder", {{"versionName", "1.0.9"}}, "yes"},
                                           VersionRow{"nameOnlySame", {{"versionName", "1.1.0"}}, "no"},
                                           VersionRow{"nothing", {}, "no"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Accounts, PicturesAreServedOrDrawn) {
    const Answer avatar = get("images/avatar/10001.jpg");
    EXPECT_EQ(avatar.status, 200);
    EXPECT_EQ(avatar.contentType, "image/jpeg");
    EXPECT_FALSE(QImage::fromData(avatar.body).isNull());
    const Answer png = get("images/packet/3.png");
    EXPECT_EQ(png.contentType, "image/png");
    EXPECT_FALSE(QImage::fromData(png.body).isNull());
    EXPECT_EQ(get("images/packet/3.txt").status, 404);
}

using Store = test::AppTest;

TEST(ImagePaths, NothingOutsideThePictureFolderIsReachable) {
    const QString seed = server::defaultSeedDir();
    for (const QString path : {"../users.json", "avatar/../../users.json", "/etc/passwd", ".hidden.png", "a//b.png",
                               "", "a\\..\\users.json"})
        EXPECT_EQ(server::imageReply(seed, path).status, 404) << path.toStdString();
}

TEST_F(Store, KeepsItsDataAcrossRestartsWithADataFolder) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    Http http;
    QString token;
    {
        server::StandInServer first(server::Options{data.path(), server::defaultSeedDir()});
        ASSERT_TRUE(first.isReady());
        ASSERT_NE(first.listen(0), 0);
        token = first.issueTokenForTesting("13800138000");
        const Answer a = http.get(first.baseUrl() + "main/collection/del", {{"token", token}, {"ids", "1,2"}});
        ASSERT_EQ(a.code(), 10000);
    }
    server::StandInServer second(server::Options{data.path(), server::defaultSeedDir()});
    ASSERT_TRUE(second.isReady());
    ASSERT_NE(second.listen(0), 0);
    const Answer list =
        http.get(second.baseUrl() + "main/collection/list", {{"token", token}, {"pageSize", "100"}});
    EXPECT_EQ(list.code(), 10000); // the session survived too
    EXPECT_EQ(list.array().size(), 10); // not seeded again
    const auto mode = QFile::permissions(QDir(data.path()).filePath("yunduoli-server.sqlite"));
    EXPECT_FALSE(mode & (QFileDevice::ReadGroup | QFileDevice::ReadOther)); // it holds password hashes
}

TEST_F(Store, AMissingSeedFolderLeavesTheServerUnready) {
    QTemporaryDir empty;
    server::StandInServer broken(server::Options{QString(), empty.path()});
    EXPECT_FALSE(broken.isReady());
    ASSERT_NE(broken.listen(0), 0);
    Http http;
    const Answer a = http.get(broken.baseUrl() + "main/address/province");
    EXPECT_EQ(a.status, 500);
    EXPECT_EQ(a.code(), 500);
}

} // namespace
} // namespace servertest
