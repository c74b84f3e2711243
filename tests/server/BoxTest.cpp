// The merchants' boxes: the nearby list by the last reported city, a box's detail, the
// signed claim of a box found by shaking, the coupon sign-up and saving an offer.
#include "ServerHttp.h"

#include "server/ServerState.h"

#include <QJsonArray>

namespace servertest {
namespace {

// Plays a phone against the merchants' box routes and checks what each call answers and what it
// leaves in the account. The calls build on one another through the server's state: a reported
// place decides the nearby list and where a shake counts, a shake records a find, and a claim
// needs that find, a fresh nonce and enough time on the test's clock, which advance() moves. The
// helpers act for the seeded account behind m_token unless they are given another token. Later
// fixtures reuse them with small daily caps.
class Boxes : public StandInTest {
protected:
    // Must be the account that m_token belongs to, because a nonce is issued for a name and a
    // signed call checks it against the caller.
    static constexpr const char *kAccount = "yunduo10001";

    // Keeps the order of the answer, so comparing the lists also checks the sorting.
    QStringList ids(const Answer &a) {
        QStringList out;
        for (const QJsonValue &v : a.array())
            out << v.toObject().value("id").toString();
        return out;
    }
    // Takes text and not numbers, so that tests can send malformed pages such as "x" or "1e1".
    Answer nearby(const QString &number, const QString &size) {
        return getAs("main/packet/mypacket", {{"pageNumber", number}, {"pageSize", size}});
    }
    // Reports the phone in that district of 石家庄, as the shake page does before it shakes.
    void reportPlace(const QString &district, const QString &token = {}) {
        // A failed report ends only this helper; the test goes on without a place, and its later
        // shakes are then refused.
        ASSERT_EQ(post("main/user/location", {{"latitude", "38.0423"},
                                              {"longitude", "114.5149"},
                                              {"cityname", QStringLiteral("石家庄")},
                                              {"county", district},
                                              {"token", token.isEmpty() ? m_token : token}})
                      .code(),
                  10000);
    }
    // Asks for a new nonce on each call, as one is good for a single signed request.
    QString nonce(const char *account = kAccount) {
        return post("main/public/getnonce", {{"uname", account}}).object().value("nonce").toString();
    }
    // Shakes once in 长安区 (同城): the first box there is 101.
    QString shakeOnce() {
        // The report has to come first: the region signed below, 130102, is this district, and a
        // shake anywhere else is refused.
        reportPlace(QStringLiteral("长安区"));
        const Answer a = postSigned("main/packet/getbox",
                                    {{"token", m_token}, {"regionId", 130102}, {"type", 1}, {"nonce", nonce()}});
        // Gives an empty string when nothing was found, because a missing object or value reads as
        // empty.
        return a.object().value("result").toObject().value("packetId").toString();
    }
    // Builds the body apart from sending it, so that a test can send the very same nonce twice or
    // change one field before signing.
    QJsonObject claimFields(const QString &packetId, const QString &aid) {
        return {{"nonce", nonce()}, {"token", m_token}, {"aid", aid}, {"packetId", packetId}};
    }
    Answer claim(const QString &packetId, const QString &aid) {
        return postSigned("main/packet/addpeach", claimFields(packetId, aid));
    }
    // The balance is sent as text; turned into a number it can be compared before and after a
    // call.
    qint64 peaches() { return getAs("main/user/mypeach").object().value("peachNum").toString().toLongLong(); }
};

// Before any report the list holds every box; after one, the boxes of that city.
TEST_F(Boxes, TheNearbyListFollowsTheLastReportedCityNewestFirst) {
    const Answer all = nearby("1", "50");
    ASSERT_EQ(all.code(), 10000);
    EXPECT_EQ(all.array().size(), 24);
    EXPECT_EQ(ids(all).mid(0, 3), (QStringList{"110", "109", "108"}));

    reportPlace(QStringLiteral("长安区"));
    // The city has ten boxes, 101 to 110. In pages of four the first runs from 110 to 107, the
    // third holds the two left over, and the fourth is empty.
    EXPECT_EQ(ids(nearby("1", "4")), (QStringList{"110", "109", "108", "107"}));
    EXPECT_EQ(ids(nearby("3", "4")), (QStringList{"102", "101"}));
    EXPECT_EQ(ids(nearby("4", "4")), QStringList{});

    const QJsonObject row = nearby("1", "1").array().at(0).toObject();
    for (const char *field : {"add_time", "address", "advertisingId", "latitude", "longitude", "mid", "mobile", "money",
                              "pic", "status", "storeId", "title", "url", "content", "musicUrl"})
        EXPECT_TRUE(row.value(field).isString()) << field;
    // "0" means not yet claimed by the caller; the claim test below sees it turn to "1".
    EXPECT_EQ(row.value("status").toString(), "0");
}

TEST_F(Boxes, NearbyPagesOutsideTheirLimitsAreRefused) {
    // Both ends of the limits are tried: page 0 and size 0 lie just below, size 51 just above the
    // 50 that is accepted further down. "1e1" would be ten if it were read as a floating-point
    // number, so only plain digits count.
    for (const auto &[number, size] :
         {std::pair{"0", "10"}, {"-1", "10"}, {"x", "10"}, {"1", "0"}, {"1", "51"}, {"1", "abc"}, {"1", "1e1"}}) {
        EXPECT_EQ(nearby(number, size).code(), 20001) << number << "/" << size;
    }
    EXPECT_EQ(nearby("1", "50").code(), 10000);
    // A call without a token gets 40000, the code for no session, rather than the 20001 for bad
    // input.
    EXPECT_EQ(get("main/packet/mypacket", {{"pageNumber", "1"}}).code(), 40000);
}

TEST_F(Boxes, TheDetailCarriesTheBoxWithItsPicturesAndPeaches) {
    const Answer a = getAs("main/packet/detail", {{"packetId", "101"}});
    ASSERT_EQ(a.code(), 10000);
    const QJsonObject d = a.object();
    EXPECT_EQ(d.value("aid").toString(), "2101");
    EXPECT_EQ(d.value("mid").toString(), "3101");
    EXPECT_EQ(d.value("money").toString(), "8");
    EXPECT_EQ(d.value("tel").toString(), "0311-86051234");
    // The pictures are relative paths, which the client completes, while the music and the link
    // are full addresses.
    EXPECT_EQ(d.value("storePic").toString(), "store/101.jpg");
    EXPECT_EQ(d.value("bgmusic").toString(), baseUrl() + "images/music/box-loop.mp3");
    EXPECT_EQ(d.value("link").toString(), baseUrl() + "main/merchant/101");
    const QJsonArray pictures = d.value("advertisingPics").toArray();
    // Stops here on a wrong count, since the lines below index into the array.
    ASSERT_EQ(pictures.size(), 3);
    EXPECT_EQ(pictures.at(0).toObject().value("pic").toString(), "packet/101-1.jpg");
    EXPECT_FALSE(pictures.at(0).toObject().value("content").toString().isEmpty());
    EXPECT_EQ(d.value("couponPics").toArray().size(), 1);
    // The music is served from the image host.
    const Answer music = get("images/music/box-loop.mp3");
    EXPECT_EQ(music.status, 200);
    EXPECT_GT(music.body.size(), 1000);
    // The merchant's page.
    const Answer page = get("main/merchant/101");
    EXPECT_TRUE(page.contentType.startsWith("text/html"));
    EXPECT_TRUE(QString::fromUtf8(page.body).contains(QStringLiteral("长安区老字号烧麦")));
}

TEST_F(Boxes, ADetailOfNoBoxIsRefused) {
    // Missing, zero, unknown and malformed ids are all refused alike.
    for (const char *id : {"", "0", "999", "abc", "1 OR 1=1"})
        EXPECT_EQ(getAs("main/packet/detail", {{"packetId", id}}).code(), 20001) << id;
    EXPECT_EQ(get("main/packet/detail", {{"packetId", "101"}}).code(), 40000);
}

// The claim: only for the finder, with the box's advert id, ten seconds after the find,
// once; the mark and the peaches go together.
TEST_F(Boxes, AClaimCreditsTheFoundBoxOnceTenSecondsAfterTheFind) {
    ASSERT_EQ(shakeOnce(), "101");
    const qint64 before = peaches();
    // Together with the single millisecond below this makes exactly 10,000 ms. The claim at 9,999
    // ms is refused and the one at 10,000 ms may pass, so the limit itself counts as waited.
    advance(9'999);
    EXPECT_EQ(claim("101", "2101").code(), 20001);
    advance(1);
    EXPECT_EQ(claim("101", "2102").code(), 20001); // another box's advert
    // The two refused claims must neither pay nor use up the find, or the proper claim below would
    // fail.
    EXPECT_EQ(peaches(), before);
    // Kept in a variable so that the same body, nonce included, can be sent a second time.
    const QJsonObject fields = claimFields("101", "2101");
    const Answer first = postSigned("main/packet/addpeach", fields);
    EXPECT_EQ(first.code(), 10000) << first.message().toStdString();
    EXPECT_EQ(first.object().value("money").toString(), "8");
    EXPECT_EQ(peaches(), before + 8);
    // The same body again, and a fresh second claim, credit nothing.
    EXPECT_EQ(postSigned("main/packet/addpeach", fields).code(), 20001);
    // This one carries a fresh nonce, so its refusal comes from the box being claimed already and
    // not from a used nonce.
    EXPECT_EQ(claim("101", "2101").code(), 20001);
    EXPECT_EQ(peaches(), before + 8);
    // The box now lists as claimed.
    reportPlace(QStringLiteral("长安区"));
    const QJsonArray rows = nearby("1", "50").array();
    for (const QJsonValue &row : rows) {
        const QJsonObject o = row.toObject();
        // Only the claimed box changes its status; the other nine of the city must still read "0".
        EXPECT_EQ(o.value("status").toString(), o.value("id").toString() == "101" ? "1" : "0");
    }
}

TEST_F(Boxes, BoxesNotFoundByShakingAndUnsignedClaimsCreditNothing) {
    const qint64 before = peaches();
    // Goes well past the ten seconds, so that a refusal cannot be put down to claiming too early.
    advance(60'000);
    // 2102 is the right advert for box 102; the one thing lacking is a find.
    EXPECT_EQ(claim("102", "2102").code(), 20001);
    // Found by another account only.
    const QString other = token(kOtherPhone);
    reportPlace(QStringLiteral("长安区"), other);
    // The other account signs with a nonce issued for its own name. Its find must not let the
    // first account claim.
    ASSERT_EQ(postSigned("main/packet/getbox",
                         {{"token", other}, {"regionId", 130102}, {"type", 1}, {"nonce", nonce("yunduo10002")}})
                  .code(),
              10000);
    advance(60'000);
    EXPECT_EQ(claim("101", "2101").code(), 20001);
    // The older page's unsigned form.
    EXPECT_EQ(postAs("main/packet/addpeach", {{"aid", "2101"}}).code(), 20001);
    // Another account's nonce.
    QJsonObject foreign = claimFields("101", "2101");
    foreign.insert("nonce", nonce("yunduo10002"));
    EXPECT_EQ(postSigned("main/packet/addpeach", foreign).code(), 20001);
    EXPECT_EQ(peaches(), before);
    // A token that is no session, inside the sign.
    QJsonObject stale = claimFields("101", "2101");
    stale.insert("token", "0123456789abcdef");
    // The session is settled before the claim itself, so a token that is no session gives 40000
    // and not 20001.
    EXPECT_EQ(postSigned("main/packet/addpeach", stale).code(), 40000);
}

// One sign-up form and whether it should be kept; mid and aid are the merchant and the advert,
// which must belong to the same box.
struct SignUpRow {
    const char *name;
    QString person;
    QString mobile;
    QString mid;
    QString aid;
    bool accepted;
};

// Derives from Boxes, so each form is sent with the session of the seeded account.
class SignUps : public Boxes, public ::testing::WithParamInterface<SignUpRow> {};

TEST_P(SignUps, AreCheckedBeforeTheyAreKept) {
    const SignUpRow &row = GetParam();
    const Answer a =
        getAs("main/coupon/add", {{"name", row.person}, {"mobile", row.mobile}, {"mid", row.mid}, {"aid", row.aid}});
    // The message is checked for both outcomes, because the client has something to show either
    // way.
    EXPECT_EQ(a.code(), row.accepted ? 10000 : 20001) << a.message().toStdString();
    EXPECT_FALSE(a.message().isEmpty());
}

// A name may have up to twenty characters, counted as code points. The peach emoji takes two
// UTF-16 units, so twenty of them have a QString size of 40 and must still pass, while twenty-one
// fail. The row midOfAnotherBox pairs merchant 3102 with advert 2101, each valid by itself but
// from different boxes.
INSTANTIATE_TEST_SUITE_P(
    Forms, SignUps,
    ::testing::Values(SignUpRow{"valid", QStringLiteral("王先生"), "13812345678", "3101", "2101", true},
                      SignUpRow{"twentyCharacters", QString(20, QChar(0x738b)), "13812345678", "3101", "2101", true},
                      SignUpRow{"twentyOneCharacters", QString(21, QChar(0x738b)), "13812345678", "3101", "2101",
                                false},
                      SignUpRow{"twentyEmoji", QString::fromUcs4(std::u32string(20, U'\U0001F351').c_str()),
                                "13812345678", "3101", "2101", true},
                      SignUpRow{"twentyOneEmoji", QString::fromUcs4(std::u32string(21, U'\U0001F351').c_str()),
                                "13812345678", "3101", "2101", false},
                      SignUpRow{"blankName", "   ", "13812345678", "3101", "2101", false},
                      SignUpRow{"tenDigits", QStringLiteral("王"), "1381234567", "3101", "2101", false},
                      SignUpRow{"notFromOne", QStringLiteral("王"), "23812345678", "3101", "2101", false},
                      SignUpRow{"letters", QStringLiteral("王"), "1381234567a", "3101", "2101", false},
                      SignUpRow{"midOfAnotherBox", QStringLiteral("王"), "13812345678", "3102", "2101", false},
                      SignUpRow{"noAid", QStringLiteral("王"), "13812345678", "3101", "", false},
                      SignUpRow{"noMid", QStringLiteral("王"), "13812345678", "", "2101", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Boxes, OneSignUpPerCallerAndAdvert) {
    const Params form{{"name", QStringLiteral("王先生")}, {"mobile", "13812345678"}, {"mid", "3101"}, {"aid", "2101"}};
    EXPECT_EQ(getAs("main/coupon/add", form).code(), 10000);
    const Answer again = getAs("main/coupon/add", form);
    EXPECT_EQ(again.code(), 20001);
    EXPECT_EQ(again.message(), QStringLiteral("您已报名过该活动"));
    Params other = form;
    // Sent through get() with the other token written in, since getAs() would add the first
    // account's. The same name and mobile pass here, so the limit goes by caller and advert and
    // not by what the form says.
    other.prepend({"token", token(kOtherPhone)});
    EXPECT_EQ(get("main/coupon/add", other).code(), 10000);
}

TEST_F(Boxes, SavingAnOfferTakesTheBoxWithItsOwnAdvertOnce) {
    // The seeded account saved boxes 1 to 12.
    EXPECT_EQ(getAs("main/collection/add", {{"packetId", "101"}, {"advertisingId", "2102"}}).code(), 20001);
    EXPECT_EQ(getAs("main/collection/add", {{"packetId", "999"}, {"advertisingId", "2101"}}).code(), 20001);
    const Answer saved = getAs("main/collection/add", {{"packetId", "101"}, {"advertisingId", "2101"}});
    EXPECT_EQ(saved.code(), 10000);
    const Answer again = getAs("main/collection/add", {{"packetId", "101"}, {"advertisingId", "2101"}});
    EXPECT_EQ(again.code(), 20001);
    EXPECT_EQ(again.message(), QStringLiteral("您已收藏过该优惠"));
    // The list has the newest first, so a page of one row shows the offer just saved and not a
    // seeded one.
    const QJsonObject newest = getAs("main/collection/list", {{"pageSize", "1"}}).array().at(0).toObject();
    EXPECT_EQ(newest.value("packetId").toString(), "101");
}

} // namespace
} // namespace servertest

namespace servertest {
namespace {

// Shaking is capped per account and day: the shakes, and the peaches misses pay.
class ShakeCaps : public Boxes {
protected:
    // The base must be set up first: the lines below need the running server and its session.
    void SetUp() override {
        Boxes::SetUp();
        // A reference into the running server, so the new caps hold from the next shake on without
        // a restart.
        server::Options &options = server().stateForTesting().options;
        options.shakesPerDay = 4;
        options.shakePeachesPerDay = 15; // 130108 pays 6 a miss: two and a half misses
        reportPlace(QStringLiteral("裕华区"));
        // Both accounts need a place of their own, because a shake without a report is refused
        // before the caps are looked at.
        reportPlace(QStringLiteral("裕华区"), token(kOtherPhone));
    }
    // The nonce must be issued for the account behind the token. A token other than m_token is
    // taken to be that of yunduo10002, so a third account would need its own case here.
    Answer shakeIn(int region, const QString &token) {
        const QString account = token == m_token ? QString::fromLatin1(kAccount) : QStringLiteral("yunduo10002");
        const QString nonceValue =
            post("main/public/getnonce", {{"uname", account}}).object().value("nonce").toString();
        return postSigned("main/packet/getbox",
                          {{"token", token}, {"regionId", region}, {"type", 1}, {"nonce", nonceValue}});
    }
    // Collects what the last missed shake owes; with nothing owed the answer's money is "0".
    Answer collect(const QString &token) {
        const QString account = token == m_token ? QString::fromLatin1(kAccount) : QStringLiteral("yunduo10002");
        const QString nonceValue =
            post("main/public/getnonce", {{"uname", account}}).object().value("nonce").toString();
        return postSigned("main/packet/getpeach", {{"token", token}, {"nonce", nonceValue}});
    }
};

// A shake counts only in the district the phone reported last; any other is refused
// before anything is found, missed or counted.
struct PlaceRow {
    const char *name;
    const char *reported; // "" for no report
    int signedRegion;
    int code;
};

// Builds on ShakeCaps for its cap of four, which lets the test tell whether a refused shake was
// counted.
class ShakePlaces : public ShakeCaps, public ::testing::WithParamInterface<PlaceRow> {};

TEST_P(ShakePlaces, TheSignedDistrictMustBeTheReportedOne) {
    // SetUp has already reported 裕华区, so the place is cleared to make "never reported" possible.
    // The check accepts zero deleted rows and objects only to a failed statement.
    EXPECT_GE(server().databaseForTesting().exec("DELETE FROM shake_places"), 0);
    if (*GetParam().reported)
        reportPlace(QString::fromUtf8(GetParam().reported));
    const Answer a = shakeIn(GetParam().signedRegion, m_token);
    EXPECT_EQ(a.code(), GetParam().code) << a.body.toStdString();
    // Only the refused rows go on from here; in the others the shake did count, so four more would
    // run into the cap.
    if (GetParam().code == 20001) {
        EXPECT_FALSE(a.message().isEmpty());
        EXPECT_EQ(collect(m_token).object().value("money").toString(), "0") << "no miss owed";
        // Nothing was counted: the day's four shakes are all still there.
        EXPECT_GE(server().databaseForTesting().exec("DELETE FROM shake_places"), 0);
        reportPlace(QStringLiteral("裕华区"));
        // Had the refused shake been counted, the fourth of these would be over the cap and no
        // longer give 50000.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(shakeIn(130108, m_token).code(), 50000) << i;
    }
}

// 130108 is 裕华区, which has no box and so gives a miss, 50000. 130102 is 长安区, where box 101 is
// found. The first two rows sign the same district as the last and differ only in what was
// reported.
INSTANTIATE_TEST_SUITE_P(Shakes, ShakePlaces,
                         ::testing::Values(PlaceRow{"NeverReported", "", 130108, 20001},
                                           PlaceRow{"AnotherDistrictOfTheCity", "长安区", 130108, 20001},
                                           PlaceRow{"ADistrictOfAnotherCity", "裕华区", 500103, 20001},
                                           PlaceRow{"TheReportedDistrictWithABox", "长安区", 130102, 10000},
                                           PlaceRow{"TheReportedDistrictWithout", "裕华区", 130108, 50000}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ShakeCaps, ADaysShakesAndTheirPeachesStopAtTheCaps) {
    const qint64 before = peaches();
    QStringList paid;
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(shakeIn(130108, m_token).code(), 50000) << i;
        // Each miss is collected before the next shake. The day's 15 peaches pay out as 6, 6, then
        // the 3 that are left, then 0, so the last payment is cut to fit rather than refused.
        paid << collect(m_token).object().value("money").toString();
    }
    EXPECT_EQ(paid, (QStringList{"6", "6", "3", "0"}));
    EXPECT_EQ(peaches(), before + 15);

    // The fifth shake of the day gets 30001, a code apart from a miss and from bad input.
    const Answer over = shakeIn(130108, m_token);
    EXPECT_EQ(over.code(), 30001) << over.body.toStdString();
    EXPECT_FALSE(over.message().isEmpty());
    EXPECT_EQ(collect(m_token).object().value("money").toString(), "0") << "a refused shake owes nothing";

    // Another account has its own day; and a new day brings new chances.
    EXPECT_EQ(shakeIn(130108, token(kOtherPhone)).code(), 50000);
    // A full day is added, so the date changes whatever time the clock showed.
    advance(24LL * 3600 * 1000);
    EXPECT_EQ(shakeIn(130108, m_token).code(), 50000);
    // Pays the whole 6 again, so the cap on peaches starts anew with the day, just as the count of
    // shakes does.
    EXPECT_EQ(collect(m_token).object().value("money").toString(), "6");
}

TEST_F(ShakeCaps, ParallelShakesCannotGoPastTheCap) {
    QList<Params> forms;
    for (int i = 0; i < 12; ++i) {
        // The nonces are fetched and the forms signed one after another beforehand, so the calls
        // sent at once differ only in their nonce and compete for nothing but the cap. A name
        // holds a bounded number of live nonces, so many more forms would put out the earliest.
        const QString nonceValue =
            post("main/public/getnonce", {{"uname", kAccount}}).object().value("nonce").toString();
        forms << Params{
            {"sign", signedValue({{"token", m_token}, {"regionId", 130108}, {"type", 1}, {"nonce", nonceValue}})}};
    }
    int missed = 0;
    for (const Answer &a : postAtOnce("main/packet/getbox", forms))
        missed += a.code() == 50000 ? 1 : 0;
    // Exactly four: more would mean that two shakes read the same count before either was added to
    // it, fewer that a permitted shake was lost.
    EXPECT_EQ(missed, 4);
}

} // namespace
} // namespace servertest
