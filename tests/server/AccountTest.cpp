// The account calls, the version check and the store itself.
#include "ServerHttp.h"

#include "server/Database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace servertest {
namespace {

using Accounts = StandInTest;

// The caller's token belongs to account 10001, and the one route answers in two shapes: the full
// record for the caller, and a reduced one once uid or accountId names somebody else.
TEST_F(Accounts, OwnInformationShowsEverythingAnotherPersonsWhatAProfileShows) {
    const QJsonObject own = getAs("main/user/getuserinfo").object();
    EXPECT_EQ(own.value("nickName").toString(), QStringLiteral("山城小桃"));
    EXPECT_EQ(own.value("mobile").toString(), "13800138000");
    EXPECT_EQ(own.value("accountId").toString(), "yunduo10001");
    EXPECT_EQ(own.value("province").toString(), QStringLiteral("重庆市"));
    EXPECT_EQ(own.value("country").toString(), QStringLiteral("渝中区"));
    EXPECT_EQ(own.value("imgUrl").toString(), baseUrl() + "images/avatar/10001.jpg");
    // These values are sent as text, even the counts. isString() is false for a JSON number as
    // well as for a missing field, so one check covers both presence and type.
    for (const char *field : {"city", "cityId", "countryId", "grade", "score", "sex", "credit", "lifted", "unlocking",
                              "wealth", "todayScore", "sayState", "accountStatus", "provinceId"})
        EXPECT_TRUE(own.value(field).isString()) << field;

    // The token stays that of 10001 and only uid changes, so the reduced shape follows from whose
    // record is asked for. The mobile keeps its first three and last four digits.
    const QJsonObject byUid = getAs("main/user/getuserinfo", {{"uid", "10002"}}).object();
    EXPECT_EQ(byUid.value("nickName").toString(), QStringLiteral("蓉城阿妹"));
    EXPECT_EQ(byUid.value("mobile").toString(), "139****9000");
    for (const char *shown : {"id", "accountId", "imgUrl", "sex", "credit", "province", "city", "country"})
        EXPECT_TRUE(byUid.value(shown).isString()) << shown;
    // The private fields must be absent altogether; an empty string in their place would still
    // fail contains().
    for (const char *own : {"wealth", "score", "todayScore", "lifted", "unlocking", "sayState", "accountStatus"})
        EXPECT_FALSE(byUid.contains(own)) << own << ": another person's balances and standing stay theirs";
    const QJsonObject selfByUid = getAs("main/user/getuserinfo", {{"uid", "10001"}}).object();
    EXPECT_TRUE(selfByUid.value("wealth").isString()) << "asking for oneself by id is the own account";
    EXPECT_EQ(getAs("main/user/getuserinfo", {{"accountId", "yunduo10003"}}).object().value("id").toString(), "10003");
    EXPECT_EQ(getAs("main/user/getuserinfo", {{"uid", "1"}}).code(), 20001);
    // Text pasted into a query would make this condition true for every row. It gets the same
    // 20001 as the unknown id 1, so the value is neither run as SQL nor cut down to a leading
    // number.
    EXPECT_EQ(getAs("main/user/getuserinfo", {{"uid", "1 OR 1=1"}}).code(), 20001);
}

TEST_F(Accounts, PictureSummaryComesFromTheCommunityHost) {
    // This goes through get() with the token written out, because the path starts at the community
    // host and not at main.
    const QJsonObject pics = get("community/topic/usertopicpics", {{"token", m_token}, {"uid", "10001"}}).object();
    // Splitting an empty string still gives one part, so a count of 3 shows that pictures are
    // really listed.
    EXPECT_EQ(pics.value("pics").toString().split(',').size(), 3);
    EXPECT_EQ(pics.value("friendCount").toString(), "36");
    EXPECT_EQ(pics.value("receivedFlowersCount").toString(), "214");
    EXPECT_EQ(pics.value("topicCount").toString(), "18");
}

TEST_F(Accounts, ProfileUpdatesShowInTheInformation) {
    // Two inputs are wrong on purpose: the nickname has spaces around it, which are trimmed, and
    // the province text matches no id, so it must be ignored in favour of the name that belongs to
    // 510000.
    const Answer a = postAs("main/user/update", {{"nickname", QStringLiteral(" 桃花源里人 ")},
                                                 {"sex", "2"},
                                                 {"headPic", "avatar/new.jpg"},
                                                 {"provinceId", "510000"},
                                                 {"cityId", "510700"},
                                                 {"countryId", "510703"},
                                                 {"province", QStringLiteral("乱写的")}});
    ASSERT_EQ(a.code(), 10000) << a.message().toStdString();
    // The answer names the picture as the information will, for the client's session.
    EXPECT_EQ(a.object().value("headPic").toString(), baseUrl() + "images/avatar/new.jpg");
    // Reading back through the information route shows that the update was stored, not merely
    // echoed in its own answer.
    const QJsonObject info = getAs("main/user/getuserinfo").object();
    EXPECT_EQ(info.value("nickName").toString(), QStringLiteral("桃花源里人"));
    EXPECT_EQ(info.value("sex").toString(), "2");
    EXPECT_EQ(info.value("imgUrl").toString(), baseUrl() + "images/avatar/new.jpg");
    EXPECT_EQ(info.value("province").toString(), QStringLiteral("四川省")); // names follow the ids
    EXPECT_EQ(info.value("city").toString(), QStringLiteral("绵阳市"));
    EXPECT_EQ(info.value("country").toString(), QStringLiteral("涪城区"));
}

// One refused update. The name becomes the suffix of the test's name, so it must be unique in the
// list and hold only letters, digits and underscores.
struct ProfileRow {
    const char *name;
    Params fields;
};

class BadProfiles : public StandInTest, public ::testing::WithParamInterface<ProfileRow> {};

// An update is all or nothing. The row blankNickname also sends the valid sex "2"; if fields were
// written one by one, sex would read "2" afterwards instead of the seeded "1".
TEST_P(BadProfiles, AreRefusedAndChangeNothing) {
    EXPECT_EQ(postAs("main/user/update", GetParam().fields).code(), 20001);
    const QJsonObject info = getAs("main/user/getuserinfo").object();
    EXPECT_EQ(info.value("nickName").toString(), QStringLiteral("山城小桃"));
    EXPECT_EQ(info.value("sex").toString(), "1");
    EXPECT_EQ(info.value("cityId").toString(), "500100");
}

// The place ids are checked as a chain of province, city and area. 510100 is a real city but no
// province, and 510703 is a real area but lies in 510700, so it fails under 510100. The last row
// has a valid id followed by SQL text and must not pass for its leading digits.
INSTANTIATE_TEST_SUITE_P(
    Fields, BadProfiles,
    ::testing::Values(ProfileRow{"blankNickname", {{"nickname", "  "}, {"sex", "2"}}},
                      ProfileRow{"longNickname", {{"nickname", QString(21, QChar(u'桃'))}}},
                      ProfileRow{"unknownSex", {{"nickname", "x"}, {"sex", "3"}}},
                      ProfileRow{"unknownProvince", {{"provinceId", "990000"}}},
                      ProfileRow{"cityAsProvince", {{"provinceId", "510100"}}},
                      ProfileRow{"cityOfAnotherProvince", {{"provinceId", "500000"}, {"cityId", "510100"}}},
                      ProfileRow{"areaOfAnotherCity",
                                 {{"provinceId", "510000"}, {"cityId", "510100"}, {"countryId", "510703"}}},
                      ProfileRow{"malformedId", {{"provinceId", "500000'--"}}}),
    [](const auto &info) { return std::string(info.param.name); });

// What a client says of itself and the "yes" or "no" it should get; params may hold the number,
// the name, both or neither.
struct VersionRow {
    const char *name;
    Params params;
    QString update;
};

class VersionCheck : public StandInTest, public ::testing::WithParamInterface<VersionRow> {};

// With the offer on, the seed's preview version 7, "1.1.0", is the newest.
TEST_P(VersionCheck, OffersAnUpdateToOlderClients) {
    // The offer is switched on before the request, since without it the preview version is not the
    // newest.
    server().setOfferUpdate(true);
    const Answer a = get("main/version/checkversion", GetParam().params);
    ASSERT_EQ(a.code(), 10000);
    const QJsonObject v = a.object();
    // Only the update field depends on the client. The fields below describe the newest version
    // and are the same for each row, even where the answer is "no".
    EXPECT_EQ(v.value("update").toString(), GetParam().update);
    EXPECT_TRUE(v.value("path").toString().startsWith("https://"));
    EXPECT_FALSE(v.value("update_log").toString().isEmpty());
    // Here the code and the size are JSON numbers, unlike the account calls, which send theirs as
    // text.
    EXPECT_EQ(v.value("versionCode").toInt(), 7);
    EXPECT_EQ(v.value("versionName").toString(), "1.1.0");
    EXPECT_TRUE(v.value("size").isDouble());
}

// A number alone is enough, as in "newer", where 8 is above 7. Without a number the name decides:
// "1.0.9" is older than "1.1.0". A client that states neither is offered nothing.
INSTANTIATE_TEST_SUITE_P(Clients, VersionCheck,
                         ::testing::Values(VersionRow{"older", {{"versionName", "1.0.0"}, {"version", "6"}}, "yes"},
                                           VersionRow{"same", {{"versionName", "1.1.0"}, {"version", "7"}}, "no"},
                                           VersionRow{"newer", {{"version", "8"}}, "no"},
                                           VersionRow{"nameOnlyOlder", {{"versionName", "1.0.9"}}, "yes"},
                                           VersionRow{"nameOnlySame", {{"versionName", "1.1.0"}}, "no"},
                                           VersionRow{"nothing", {}, "no"}),
                         [](const auto &info) { return std::string(info.param.name); });

// By default the program's own version is the newest, so a plain start offers nothing.
TEST_F(Accounts, WithoutTheOfferTheVersionCheckOffersNoUpdate) {
    // Version 6 gets "no" here and version 5 gets "yes" below, so a plain start has 6 as its
    // newest code, under the name 1.0.0.
    const Answer a = get("main/version/checkversion", {{"versionName", "1.0.0"}, {"version", "6"}});
    ASSERT_EQ(a.code(), 10000);
    EXPECT_EQ(a.object().value("update").toString(), "no");
    EXPECT_EQ(a.object().value("versionName").toString(), "1.0.0");
    EXPECT_EQ(get("main/version/checkversion", {{"version", "5"}}).object().value("update").toString(), "yes");
}

// The answer is made once; switching the offer, or a version written behind the
// routes, shows at the next check.
TEST_F(Accounts, TheVersionCheckFollowsTheOfferAndTheStore) {
    // Each call sends a new request, so an answer kept from before a change would show up as the
    // old name.
    const auto latest = [&] { return get("main/version/checkversion").object().value("versionName").toString(); };
    EXPECT_EQ(latest(), "1.0.0");
    server().setOfferUpdate(true);
    EXPECT_EQ(latest(), "1.1.0");
    server().setOfferUpdate(false);
    EXPECT_EQ(latest(), "1.0.0");
    // The row goes straight into the table, past any code that could drop the kept answer. The
    // offer is off at this point, so 1.2.0 can only show because the store was looked at again.
    // The expected 1 is the number of rows added.
    ASSERT_EQ(server().databaseForTesting().exec(
                  "INSERT INTO versions (version_code, version_name, path) VALUES (8, '1.2.0', 'https://x/1.2.0')"),
              1);
    EXPECT_EQ(latest(), "1.2.0");
}

using Store = test::AppTest;

TEST_F(Store, KeepsItsDataAcrossRestartsWithADataFolder) {
    // Declared before both servers, so the folder outlives them; it is deleted with this object.
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    Http http;
    // Kept outside the block, because the second server has to accept a token that the first one
    // issued.
    QString token;
    {
        // The block ends the first server before the second opens the same folder, which makes
        // this a restart and not two servers on one store.
        server::StandInServer first(test::ServerTest::testOptions(data.path()));
        ASSERT_TRUE(first.isReady());
        // Port 0 lets the system choose a free port, so tests can run side by side; a result of 0
        // means that listening failed.
        ASSERT_NE(first.listen(0), 0);
        token = first.issueTokenForTesting("13800138000");
        const Answer a = http.get(first.baseUrl() + "main/collection/del", {{"token", token}, {"ids", "1,2"}});
        ASSERT_EQ(a.code(), 10000);
    }
    server::StandInServer second(test::ServerTest::testOptions(data.path()));
    ASSERT_TRUE(second.isReady());
    ASSERT_NE(second.listen(0), 0);
    // The page is large enough for the whole list. The seed gives this account twelve saved offers
    // and two were deleted, so ten remain; a second seeding would bring back twelve.
    const Answer list = http.get(second.baseUrl() + "main/collection/list", {{"token", token}, {"pageSize", "100"}});
    EXPECT_EQ(list.code(), 10000);      // the session survived too
    EXPECT_EQ(list.array().size(), 10); // not seeded again
    const auto mode = QFile::permissions(QDir(data.path()).filePath("yunduoli-server.sqlite"));
    EXPECT_FALSE(mode & (QFileDevice::ReadGroup | QFileDevice::ReadOther)); // it holds password hashes
}

// A server that could not load its seed still listens and answers each call with an error, so a
// client sees 500 both as the HTTP status and as the code in the body instead of a refused
// connection.
TEST_F(Store, AMissingSeedFolderLeavesTheServerUnready) {
    QTemporaryDir empty;
    server::Options options = test::ServerTest::testOptions();
    options.seedDir = empty.path();
    server::StandInServer broken(options);
    EXPECT_FALSE(broken.isReady());
    ASSERT_NE(broken.listen(0), 0);
    Http http;
    const Answer a = http.get(broken.baseUrl() + "main/address/province");
    EXPECT_EQ(a.status, 500);
    EXPECT_EQ(a.code(), 500);
}

} // namespace
} // namespace servertest
