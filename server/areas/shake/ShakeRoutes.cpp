// The shake game: placing the phone, counting and finding boxes, paying for misses,
// yesterday's ranking and the score rules page.
#include "server/areas/shake/ShakeGame.h"

#include "server/Database.h"
#include "server/Helpers.h"
#include "server/OneTimeValues.h"
#include "server/Routes.h"
#include "server/ServerState.h"
#include "server/SignCodec.h"
#include "server/areas/account/Sessions.h"

#include <QJsonArray>
#include <QJsonObject>

namespace server {

// The year comes first and the parts are padded, so comparing these texts compares the days. It is
// also the key of shake_credits: creditPeaches writes it and ranking looks it up, so both depend
// on one format.
QString dayText(const QDate &day) {
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// The number 12 and the text "12" both give "12". A missing member, null, a boolean, an array or
// an object gives an empty text, so callers check for one bad value and not for types.
QString member(const QJsonObject &fields, const QString &name) {
    const QJsonValue v = fields.value(name);
    return v.isString() || v.isDouble() ? v.toVariant().toString() : QString();
}

// The steps depend on each other: the sign yields the token, the token the user, the user the
// account, and the nonce is consumed for that account. A sign that does not decode or a token
// without a user therefore returns before the nonce is touched.
std::variant<SignedCall, Reply> openSigned(Call &call) {
    const auto fields = decodeSign(call.text(QStringLiteral("sign")));
    if (!fields)
        return refusal(QStringLiteral("请求校验失败，请重新操作"));
    const auto user = userForToken(call.state, member(*fields, QStringLiteral("token")));
    if (!user)
        return sessionInvalid();
    // Nonces are tied to the account_id, not to users.id, hence this extra look-up.
    const auto row = call.db().selectOne(QStringLiteral("SELECT account_id FROM users WHERE id = ?"), {*user});
    const QString account = row ? row->value(QStringLiteral("account_id")).toString() : QString();
    // Spent before anything else is looked at, so a replayed body learns nothing.
    if (!call.state.nonces.consume(member(*fields, QStringLiteral("nonce")), account))
        return refusal(QStringLiteral("请求已失效，请重新摇一摇"));
    return SignedCall{*fields, *user};
}

bool creditPeaches(Database &db, qint64 userId, qint64 count, const QDateTime &at) {
    // Nothing to add counts as done, not as a failure. claimBox relies on this for a box worth 0,
    // and getPeach for a miss past the daily cap.
    if (count <= 0)
        return true;
    // A user without a wallet updates 0 rows, which ends the call before the ranking is written.
    // The second statement creates the day's row or adds to it: 5 peaches after 20 on the same day
    // leave 25. If it fails, the wallet has already changed, so callers must pass the false on to
    // their transaction.
    return db.exec(QStringLiteral("UPDATE wallets SET peach_num = peach_num + ? WHERE user_id = ?"), {count, userId}) ==
               1 &&
           db.exec(QStringLiteral("INSERT INTO shake_credits (user_id, day, count) VALUES (?, ?, ?)"
                                  " ON CONFLICT (user_id, day) DO UPDATE SET count = count + excluded.count"),
                   {userId, dayText(at.date()), count}) == 1;
}

// claimBox reads this text back with the same pattern. If only one of them changed, found_at would
// no longer parse and the claim would be refused as too early however long the user waits.
QString findTimeText(const QDateTime &time) {
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

namespace {

// Goes with a shake that took place and was counted as a miss; the next code means that no shake
// took place.
inline constexpr int kCodeNothingFound = 50000;
inline constexpr int kCodeNoChancesLeft = 30001;

// The start of the account's shaking day, as the stored times are written.
QString dayStartText(const QDateTime &at) {
    // Compared as text with missed_at, found_at and paid_at. A find written as "00:00:00.000"
    // still belongs to the new day, because the longer text sorts after the shorter one it begins
    // with.
    return dayText(at.date()) + QStringLiteral(" 00:00:00");
}

// Shakes of the day so far, found and missed.
qint64 shakesToday(const Database &db, qint64 userId, const QDateTime &at) {
    // Each shake leaves one row, in either shake_misses or shake_finds, so three misses and one
    // find make 4. Claiming a box or being paid for a miss later does not change the number, since
    // the times of the shakes are what is compared.
    const QString start = dayStartText(at);
    const auto row =
        db.selectOne(QStringLiteral("SELECT (SELECT COUNT(*) FROM shake_misses WHERE user_id = ? AND missed_at >= ?)"
                                    " + (SELECT COUNT(*) FROM shake_finds WHERE user_id = ? AND found_at >= ?) AS n"),
                     {userId, start, userId, start});
    return row ? row->value(QStringLiteral("n")).toLongLong() : 0;
}

// "北京" names the region "北京市", "阿里" "阿里地区"; a name given whole matches too.
std::optional<Database::Row> placeRegion(const Database &db, const QString &city, const QString &district) {
    // Without both names there is nothing to match, so locate answers as for an unknown place.
    if (city.isEmpty() || district.isEmpty())
        return std::nullopt;
    // The district (type 3) must match in full; its parent city (type 2) may match as sent or with
    // either ending, so "北京" tries 北京, 北京市 and 北京地区. Joining the parent keeps apart districts that
    // share a name in different cities. If several rows still fit, the lowest id wins.
    return db.selectOne(
        QStringLiteral("SELECT d.id, d.parent_id, d.name FROM regions d JOIN regions c ON c.id = d.parent_id"
                       " WHERE d.type = 3 AND d.name = ? AND c.type = 2 AND c.name IN (?, ?, ?)"
                       " ORDER BY d.id LIMIT 1"),
        {district, city, city + QStringLiteral("市"), city + QStringLiteral("地区")});
}

Reply locate(Call &call) {
    bool latOk = false;
    bool lonOk = false;
    const double latitude = call.text(QStringLiteral("latitude")).toDouble(&latOk);
    const double longitude = call.text(QStringLiteral("longitude")).toDouble(&lonOk);
    // A point at exactly 0, 0 is refused like an unusable reading, while a single zero passes. The
    // coordinates are used for this check alone: the region is found by the names, and the stored
    // row holds no coordinates.
    if (!latOk || !lonOk || latitude < -90 || latitude > 90 || longitude < -180 || longitude > 180 ||
        (latitude == 0 && longitude == 0))
        return refusal(QStringLiteral("定位信息有误，请重新定位"));
    const auto region = placeRegion(call.db(), call.text(QStringLiteral("cityname")).trimmed(),
                                    call.text(QStringLiteral("county")).trimmed());
    // The row of an earlier report stays as it was, so getBox and nearbyBoxes go on using that
    // place.
    if (!region)
        return refusal(QStringLiteral("您所在的地区暂未开通"));
    // The nearby offers ("packet/mypacket") list the boxes of the last city reported.
    if (call.db().exec(QStringLiteral("INSERT INTO shake_places (user_id, region_id, city_id, reported_at)"
                                      " VALUES (?, ?, ?, ?) ON CONFLICT (user_id) DO UPDATE SET"
                                      " region_id = excluded.region_id, city_id = excluded.city_id,"
                                      " reported_at = excluded.reported_at"),
                       {call.userId, region->value(QStringLiteral("id")), region->value(QStringLiteral("parent_id")),
                        timeText(now())}) != 1)
        return refusal(QStringLiteral("操作失败，请稍后再试"));
    // region_id is the number the client has to send as regionId when it shakes, since getBox
    // compares it with the stored row. parent_id is the city.
    return success(QJsonObject{
        {QStringLiteral("region_id"), region->value(QStringLiteral("id")).toString()},
        {QStringLiteral("parent_id"), region->value(QStringLiteral("parent_id")).toString()},
        {QStringLiteral("region_name"), region->value(QStringLiteral("name")).toString()},
    });
}

// Counts boxes of both types in whatever district the caller names, without asking for a reported
// place as getBox does. A box drops out of the count once found, claimed or not.
Reply packetCount(Call &call) {
    const auto region = positiveId(call.text(QStringLiteral("regionId")));
    if (!region)
        return badParameter();
    const auto row = call.db().selectOne(
        QStringLiteral("SELECT COUNT(*) AS n FROM shake_boxes b WHERE b.region_id = ? AND NOT EXISTS"
                       " (SELECT 1 FROM shake_finds f WHERE f.user_id = ? AND f.box_id = b.id)"),
        {*region, call.userId});
    return success(QJsonObject{
        {QStringLiteral("packetnum"), QString::number(row ? row->value(QStringLiteral("n")).toLongLong() : 0)}});
}

// The checks run before the game's tables are written: sign, parameters, reported district, daily
// cap. After them one transaction stores either a find or a miss. Those rows are what shakesToday
// counts, so a shake uses up a chance whether it wins or not, and a refused one uses none.
Reply getBox(Call &call) {
    auto opened = openSigned(call);
    if (auto *refused = std::get_if<Reply>(&opened))
        return *refused;
    const SignedCall &signedCall = std::get<SignedCall>(opened);
    const auto region = positiveId(member(signedCall.fields, QStringLiteral("regionId")));
    // A text that is no number becomes 0 here, which the test below refuses along with other
    // unknown types.
    const qint64 type = member(signedCall.fields, QStringLiteral("type")).toLongLong();
    if (!region || (type != 1 && type != 2))
        return badParameter();
    Database &db = call.db();
    // The district is the one the phone reported last, not whatever the body names.
    const auto place =
        db.selectOne(QStringLiteral("SELECT region_id FROM shake_places WHERE user_id = ?"), {signedCall.userId});
    if (!place || place->value(QStringLiteral("region_id")).toLongLong() != *region)
        return refusal(QStringLiteral("请先定位您所在的地区再摇一摇"));
    // Checked and counted in one go on the one thread that answers, so parallel shakes
    // cannot slip past the cap.
    if (shakesToday(db, signedCall.userId, now()) >= call.state.options.shakesPerDay)
        return refusal(QStringLiteral("今天的摇一摇次数已用完，明天再来吧"), kCodeNoChancesLeft);
    // Filled inside the transaction but sent only when that has succeeded, so the client is not
    // told of a find that was not stored.
    Reply answer;
    const bool done = db.transaction([&] {
        // No chance is involved: the user gets the unfound box with the lowest id, and misses only
        // when the district has none of this type left. With boxes 4, 7 and 9 and only 4 found,
        // the next shake yields 7.
        const auto box = db.selectOne(
            QStringLiteral("SELECT b.id, b.packet_id FROM shake_boxes b WHERE b.region_id = ? AND b.type = ? AND"
                           " NOT EXISTS (SELECT 1 FROM shake_finds f WHERE f.user_id = ? AND f.box_id = b.id)"
                           " ORDER BY b.id LIMIT 1"),
            {*region, type, signedCall.userId});
        const QString at = timeText(now());
        if (box) {
            // To the millisecond: the box's claim waits ten seconds from here.
            if (db.exec(QStringLiteral("INSERT INTO shake_finds (user_id, box_id, found_at) VALUES (?, ?, ?)"),
                        {signedCall.userId, box->value(QStringLiteral("id")), findTimeText(now())}) != 1)
                return false;
            // The client learns the packet_id, not the id of the placement; claimBox joins back
            // from the packet to the find.
            answer = success(QJsonObject{{QStringLiteral("status"), true},
                                         {QStringLiteral("result"),
                                          QJsonObject{{QStringLiteral("packetId"),
                                                       box->value(QStringLiteral("packet_id")).toString()}}}},
                             QStringLiteral("恭喜您摇到宝箱"));
            return true;
        }
        // A district may have no row here. value() then returns an empty QVariant, so the reward,
        // isOk and flag become 0 and url is empty, and the miss is recorded all the same.
        const auto settings = db.selectOne(
            QStringLiteral("SELECT is_ok, flag, url, reward FROM shake_regions WHERE region_id = ?"), {*region});
        const auto value = [&settings](const char *column) {
            return settings ? settings->value(QString::fromLatin1(column)) : QVariant();
        };
        // The miss owes the region's reward until "packet/getpeach" pays it.
        if (db.insert(QStringLiteral("INSERT INTO shake_misses (user_id, region_id, reward, missed_at)"
                                     " VALUES (?, ?, ?, ?)"),
                      {signedCall.userId, *region, value("reward").toLongLong(), at}) < 0)
            return false;
        // A miss is a regular outcome despite its code, so the lambda goes on to return true and
        // the row in shake_misses is kept.
        answer = envelope(kCodeNothingFound, QStringLiteral("很遗憾，没有摇到宝箱"),
                          QJsonObject{{QStringLiteral("status"), false},
                                      {QStringLiteral("isOk"), value("is_ok").toInt()},
                                      {QStringLiteral("flag"), value("flag").toInt()},
                                      {QStringLiteral("url"), value("url").toString()}});
        return true;
    });
    if (!done)
        return refusal(QStringLiteral("操作失败，请稍后再试"));
    return answer;
}

// Pays the caller's latest unpaid miss once: the mark and the peaches go together. What
// misses pay in a day is capped; past the cap a miss pays nothing, and its row keeps
// what it paid.
Reply getPeach(Call &call) {
    auto opened = openSigned(call);
    if (auto *refused = std::get_if<Reply>(&opened))
        return *refused;
    const qint64 user = std::get<SignedCall>(opened).userId;
    Database &db = call.db();
    qint64 paid = 0;
    const bool done = db.transaction([&] {
        // One call settles one miss, the newest first; with two unpaid misses the older one waits
        // for the next call.
        const auto miss = db.selectOne(QStringLiteral("SELECT id, reward FROM shake_misses WHERE user_id = ? AND"
                                                      " paid_at IS NULL ORDER BY id DESC LIMIT 1"),
                                       {user});
        // Having nothing to pay is no failure: paid stays 0 and the answer says "0".
        if (!miss)
            return true;
        const QDateTime at = now();
        // Adds up what was paid today, whichever day the misses date from. Paid rows hold the
        // amount really given, so the sum is exact, and the miss in hand is not part of it because
        // its paid_at is still NULL.
        const auto today = db.selectOne(QStringLiteral("SELECT COALESCE(SUM(reward), 0) AS paid FROM shake_misses"
                                                       " WHERE user_id = ? AND paid_at >= ?"),
                                        {user, dayStartText(at)});
        const qint64 left =
            call.state.options.shakePeachesPerDay - (today ? today->value(QStringLiteral("paid")).toLongLong() : 0);
        // With a cap of 100, 95 already paid and a miss that owes 20, left is 5 and the user gets
        // 5; the next miss gets 0. The inner qMax is needed when more than the cap has been paid,
        // for instance after the option was lowered: qBound must not get an upper bound below its
        // lower one.
        paid = qBound<qint64>(0, miss->value(QStringLiteral("reward")).toLongLong(), qMax<qint64>(0, left));
        // Overwriting the reward drops the part above the cap for good; it is not owed the next
        // day. A miss that pays 0 is marked too, or it would be picked again by each later call.
        if (db.exec(QStringLiteral("UPDATE shake_misses SET paid_at = ?, reward = ? WHERE id = ? AND paid_at IS NULL"),
                    {timeText(at), paid, miss->value(QStringLiteral("id"))}) != 1)
            return false;
        return creditPeaches(db, user, paid, at);
    });
    if (!done)
        return refusal(QStringLiteral("操作失败，请稍后再试"));
    return success(QJsonObject{{QStringLiteral("money"), QString::number(paid)}});
}

Reply ranking(Call &call) {
    const QString yesterday = dayText(now().date().addDays(-1));
    // Ranks are positions in this result, so equal counts get different ranks: 30, 30 and 10
    // become 1, 2 and 3. The user_id decides between equals and keeps their order the same from
    // call to call.
    const auto rows =
        call.db().select(QStringLiteral("SELECT c.user_id, c.count, u.nick_name, u.img_path FROM shake_credits c"
                                        " JOIN users u ON u.id = c.user_id WHERE c.day = ? AND c.count > 0"
                                        " ORDER BY c.count DESC, c.user_id LIMIT 100"),
                         {yesterday});
    QJsonArray all;
    QJsonObject mine;
    qint64 place = 0;
    for (const auto &row : rows) {
        const QJsonObject entry{
            {QStringLiteral("rank"), ++place},
            {QStringLiteral("nickname"), row.value(QStringLiteral("nick_name")).toString()},
            {QStringLiteral("pic"), row.value(QStringLiteral("img_path")).toString()},
            {QStringLiteral("count"), row.value(QStringLiteral("count")).toString()},
        };
        all.append(entry);
        if (row.value(QStringLiteral("user_id")).toLongLong() == call.userId)
            mine = entry;
    }
    // An entry copied in the loop has four members, so an empty object means that the caller was
    // not among the rows.
    if (mine.isEmpty()) {
        // Not ranked yesterday: the own row still shows, without a place.
        const auto me =
            call.db().selectOne(QStringLiteral("SELECT nick_name, img_path FROM users WHERE id = ?"), {call.userId});
        mine = QJsonObject{
            {QStringLiteral("rank"), 0},
            {QStringLiteral("nickname"), me ? me->value(QStringLiteral("nick_name")).toString() : QString()},
            {QStringLiteral("pic"), me ? me->value(QStringLiteral("img_path")).toString() : QString()},
            {QStringLiteral("count"), QStringLiteral("0")},
        };
    }
    return success(QJsonObject{{QStringLiteral("mysort"), mine}, {QStringLiteral("allsort"), all}});
}

// The bytes are built on the first call and reused afterwards. Nothing is read from the call or
// the database, so the levels and rewards shown are this fixed text and have to be edited here.
Reply scoreRules(Call &) {
    static const QByteArray page =
        QStringLiteral(
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width\">"
            "<title>等级规则</title><style>body{font-family:sans-serif;margin:16px;color:#333}"
            "h3{color:#ed604f}td,th{border:1px solid #d8d8d8;padding:6px 10px}table{border-collapse:collapse}</style>"
            "</head><body><h3>等级规则</h3><p>每天摇一摇、分享和回帖都能积累经验值，经验值越高等级越高。</p>"
            "<table><tr><th>等级</th><th>经验值</th><th>家乡豆奖励</th></tr>"
            "<tr><td>1</td><td>0</td><td>—</td></tr><tr><td>2</td><td>200</td><td>每日 5</td></tr>"
            "<tr><td>3</td><td>1000</td><td>每日 10</td></tr><tr><td>4</td><td>3000</td><td>每日 20</td></tr>"
            "<tr><td>5</td><td>8000</td><td>每日 50</td></tr></table>"
            "<p>黑红包只为达到等级的用户开放，升级后再来摇吧！</p></body></html>")
            .toUtf8();
    return Reply{200, "text/html; charset=utf-8", page};
}

} // namespace

// A stored "-3" becomes the modifier "-3 days", which SQLite's date() applies to today; "-1" thus
// turns into yesterday, the day ranking shows. A finished date starts with a digit and no longer
// matches '-%', so running this again leaves it alone. An account without such rows updates 0 of
// them, which still counts as success.
bool dateShakeCredits(ServerState &state, qint64 userId) {
    return state.db.exec(QStringLiteral("UPDATE shake_credits SET day = date(?, day || ' days')"
                                        " WHERE user_id = ? AND day LIKE '-%'"),
                         {dayText(now().date()), userId}) >= 0;
}

// locate, packetCount and ranking read call.userId and so need Access::Token. getBox and getPeach
// have to take the user from openSigned instead.
void addShakeGameRoutes(RouteTable &routes) {
    routes.add(QStringLiteral("main/user/location"), Post, Access::Token, locate);
    routes.add(QStringLiteral("main/packet/packetcount"), Get, Access::Token, packetCount);
    // The token of these two rides inside the sign.
    routes.add(QStringLiteral("main/packet/getbox"), Post, Access::Public, getBox);
    routes.add(QStringLiteral("main/packet/getpeach"), Post, Access::Public, getPeach);
    routes.add(QStringLiteral("main/packet/packetsort"), Get, Access::Token, ranking);
    routes.add(QStringLiteral("community/public/getscore"), Get, Access::Public, scoreRules);
}

} // namespace server
