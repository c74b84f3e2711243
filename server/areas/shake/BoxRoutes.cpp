// The merchants' boxes: the nearby list, one box's detail, the claim of a box found by
// shaking, the coupon sign-up and the merchant's own page.
#include "server/Database.h"
#include "server/Helpers.h"
#include "server/OneTimeValues.h"
#include "server/Routes.h"
#include "server/areas/shake/ShakeGame.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

namespace server {

namespace {

// A box may be claimed this long after it was found, not sooner.
constexpr qint64 kClaimWaitMs = 10'000;
// nearbyBoxes refuses a pageSize above this instead of cutting it down to the limit.
constexpr int kMaxBoxPageSize = 50;
// This and the next value are what packet_pictures.kind stores, and its CHECK allows 1 and 2
// alone. Change one here and the rows already stored no longer match.
constexpr int kPictureAdvert = 1;
constexpr int kPictureCoupon = 2;

// In each pair the name in the answer comes first, then the column it is read from. "status" is no
// column of packets: the query in nearbyBoxes computes it, so these keys belong to that query.
const Key kBoxRowKeys[] = {
    {"id", "id"},
    {"add_time", "add_time"},
    {"address", "address"},
    {"advertisingId", "advertising_id"},
    {"latitude", "latitude"},
    {"longitude", "longitude"},
    {"mid", "mid"},
    {"mobile", "mobile"},
    {"money", "money"},
    {"pic", "pic"},
    {"status", "status"},
    {"storeId", "store_id"},
    {"title", "title"},
    {"url", "url"},
    {"content", "content"},
    {"musicUrl", "music_url", As::Picture},
};

// The detail uses other names than the list for some of the same columns: advertising_id goes out
// as "aid" here, mobile as "tel". The link column is left out on purpose, since boxDetail adds it
// after linkText.
const Key kDetailKeys[] = {
    {"aid", "advertising_id"},
    {"mid", "mid"},
    {"storeId", "store_id"},
    {"storePic", "store_pic"},
    {"title", "title"},
    {"content", "content"},
    {"tel", "mobile"},
    {"address", "address"},
    {"latitude", "latitude"},
    {"longitude", "longitude"},
    {"couponContent", "coupon_content"},
    {"bgmusic", "music_url", As::Picture},
    {"url", "url"},
    {"num", "num"},
    {"money", "money"},
    {"name", "name"},
    {"logo", "logo"},
};

const Key kPictureKeys[] = {{"pic", "pic"}, {"content", "content"}};

// A seeded link that starts with "/" is a page of this service ("/main/merchant/3").
QString linkText(const Call &call, const QString &link) {
    // The slash is cut off before joining, so the result relies on origin() ending with one:
    // "/main/merchant/3" adds "main/merchant/3" to it. A link without a leading slash, an empty
    // one too, goes out as stored.
    if (link.startsWith(QLatin1Char('/')))
        return call.origin() + link.mid(1);
    return link;
}

// The boxes of the city the caller last reported, all of them before any report;
// newest first. "status" "1": the caller has claimed the box.
Reply nearbyBoxes(Call &call) {
    const auto page = readPage(call);
    const auto size = call.param(QStringLiteral("pageSize"));
    // A pageSize that positiveId rejects becomes 51 through value_or, so malformed and oversized
    // values fail the same comparison with 50. A call without pageSize skips the test.
    if (!page || (size && positiveId(*size).value_or(kMaxBoxPageSize + 1) > kMaxBoxPageSize))
        return badParameter();
    const auto place =
        call.db().selectOne(QStringLiteral("SELECT city_id FROM shake_places WHERE user_id = ?"), {call.userId});
    // The first placeholder stands in the select list, ahead of the WHERE, so the caller's id must
    // be bound first and the city second. A packet may lie in several shake_boxes rows; one
    // claimed find among them is enough for "1".
    const QString columns = QStringLiteral(
        "SELECT p.*, CASE WHEN EXISTS (SELECT 1 FROM shake_finds f JOIN shake_boxes b ON b.id = f.box_id"
        " WHERE f.user_id = ? AND b.packet_id = p.id AND f.claimed_at IS NOT NULL) THEN '1' ELSE '0' END AS status"
        " FROM packets p");
    // The id settles the order of boxes with the same add_time; without it two pages could repeat
    // or skip one of them.
    const QString order = QStringLiteral(" ORDER BY p.add_time DESC, p.id DESC");
    // A box whose city_id is NULL equals no city, so it shows only to callers who have reported no
    // place.
    if (place)
        return pagedList(call, columns + QStringLiteral(" WHERE p.city_id = ?") + order,
                         {call.userId, place->value(QStringLiteral("city_id"))}, kBoxRowKeys);
    return pagedList(call, columns + order, {call.userId}, kBoxRowKeys);
}

QJsonArray pictures(const Call &call, qint64 packetId, int kind) {
    return rowsJson(call,
                    call.db().select(QStringLiteral("SELECT pic, content FROM packet_pictures"
                                                    " WHERE packet_id = ? AND kind = ? ORDER BY id"),
                                     {packetId, kind}),
                    kPictureKeys);
}

Reply boxDetail(Call &call) {
    const auto id = positiveId(call.text(QStringLiteral("packetId")));
    // A malformed id and an id without a row get the same refusal, so the client has one case to
    // handle.
    if (!id)
        return refusal(QStringLiteral("宝箱不存在"));
    const auto row = call.db().selectOne(QStringLiteral("SELECT * FROM packets WHERE id = ?"), {*id});
    if (!row)
        return refusal(QStringLiteral("宝箱不存在"));
    QJsonObject detail = rowJson(call, *row, kDetailKeys);
    detail.insert(QStringLiteral("link"), linkText(call, row->value(QStringLiteral("link")).toString()));
    // This is the caller asking for the detail, not an owner of the box.
    detail.insert(QStringLiteral("uid"), QString::number(call.userId));
    detail.insert(QStringLiteral("advertisingPics"), pictures(call, *id, kPictureAdvert));
    detail.insert(QStringLiteral("couponPics"), pictures(call, *id, kPictureCoupon));
    return success(detail);
}

// The signed claim {nonce, token, aid, packetId}: credits the box's peaches once, to
// the user who found it by shaking, ten seconds or more after the find.
Reply claimBox(Call &call) {
    // The route is public, so the user comes from the sign and not from call.userId. By the time
    // openSigned succeeds the nonce is spent: each refusal further down costs it, and a new try
    // needs another.
    auto opened = openSigned(call);
    if (auto *refused = std::get_if<Reply>(&opened))
        return *refused;
    const SignedCall &signedCall = std::get<SignedCall>(opened);
    const auto packetId = positiveId(member(signedCall.fields, QStringLiteral("packetId")));
    const QString aid = member(signedCall.fields, QStringLiteral("aid"));
    // advertising_id defaults to the empty text, so an empty aid would match boxes that carry no
    // advert.
    if (!packetId || aid.isEmpty())
        return badParameter();
    Database &db = call.db();
    // Finds belong to a placement (shake_boxes), while the claim names the packet. A user may have
    // found the same packet in several placements; the earliest find is taken, so once that one is
    // claimed the others are refused too and the packet pays once.
    const auto find = db.selectOne(
        QStringLiteral("SELECT f.box_id, f.found_at, f.claimed_at, p.money FROM shake_finds f"
                       " JOIN shake_boxes b ON b.id = f.box_id JOIN packets p ON p.id = b.packet_id"
                       " WHERE f.user_id = ? AND p.id = ? AND p.advertising_id = ? ORDER BY f.found_at LIMIT 1"),
        {signedCall.userId, *packetId, aid});
    if (!find)
        return refusal(QStringLiteral("您还没有摇到这个宝箱"));
    if (!find->value(QStringLiteral("claimed_at")).isNull())
        return refusal(QStringLiteral("您已领取过该宝箱的蟠桃"));
    const QDateTime at = now();
    // The pattern must stay the one findTimeText writes. A text that does not parse counts as too
    // early, so the claim is refused. For a find at 12:00:00.500, a claim at 12:00:10.499 comes
    // 9,999 ms later and is refused; at 12:00:10.500 it passes.
    const QDateTime foundAt = QDateTime::fromString(find->value(QStringLiteral("found_at")).toString(),
                                                    QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (!foundAt.isValid() || foundAt.msecsTo(at) < kClaimWaitMs)
        return refusal(QStringLiteral("请浏览宝箱10秒后再领取"));
    // A box worth 0 is still marked as claimed: creditPeaches accepts zero without touching the
    // wallet, and the answer says "0".
    const qint64 money = find->value(QStringLiteral("money")).toLongLong();
    // The mark is set only while claimed_at is NULL, so a repeated claim changes no row, the
    // comparison with 1 fails and the credit is not reached. Both steps share one transaction and
    // one result, because a mark without peaches could not be claimed again.
    const bool done = db.transaction([&] {
        return db.exec(QStringLiteral("UPDATE shake_finds SET claimed_at = ? WHERE user_id = ? AND box_id = ?"
                                      " AND claimed_at IS NULL"),
                       {timeText(at), signedCall.userId, find->value(QStringLiteral("box_id"))}) == 1 &&
               creditPeaches(db, signedCall.userId, money, at);
    });
    if (!done)
        return refusal(QStringLiteral("操作失败，请稍后再试"));
    return success(QJsonObject{{QStringLiteral("money"), QString::number(money)}}, QStringLiteral("领取成功"));
}

// The coupon sign-up: a name of 1 to 20 characters and a mobile of 11 digits from 1,
// for one box's merchant and advert; once per caller and advert.
Reply signUp(Call &call) {
    static const QRegularExpression mobilePattern(QStringLiteral("^1[0-9]{10}$"));
    const QString name = call.text(QStringLiteral("name")).trimmed();
    const QString mobile = call.text(QStringLiteral("mobile"));
    // Characters, not UTF-16 units: a name of emoji counts each one once.
    if (name.isEmpty() || name.toUcs4().size() > 20)
        return refusal(QStringLiteral("请输入1到20个字的称呼"));
    if (!mobilePattern.match(mobile).hasMatch())
        return refusal(QStringLiteral("请输入正确的手机号码"));
    const QString mid = call.text(QStringLiteral("mid"));
    const QString aid = call.text(QStringLiteral("aid"));
    // The empty mid is kept out because it is the column's default, and the empty aid is refused
    // below for the same reason. Several boxes may share a merchant and an advert; one of them is
    // picked, and its id goes into the sign-up row.
    const auto box = call.db().selectOne(
        QStringLiteral("SELECT id FROM packets WHERE mid = ? AND advertising_id = ? AND mid <> '' LIMIT 1"),
        {mid, aid});
    if (aid.isEmpty() || !box)
        return refusal(QStringLiteral("活动不存在"));
    // This look-up gives a repeat its own message; the table's UNIQUE (user_id, advertising_id)
    // would turn it into the general failure below. The merchant is not part of the rule: the same
    // aid under another mid is a repeat too.
    if (call.db().selectOne(QStringLiteral("SELECT 1 FROM coupon_signups WHERE user_id = ? AND advertising_id = ?"),
                            {call.userId, aid}))
        return refusal(QStringLiteral("您已报名过该活动"));
    if (call.db().insert(QStringLiteral("INSERT INTO coupon_signups (user_id, advertising_id, packet_id, name, mobile,"
                                        " add_time) VALUES (?, ?, ?, ?, ?, ?)"),
                         {call.userId, aid, box->value(QStringLiteral("id")), name, mobile, timeText(now())}) < 0)
        return refusal(QStringLiteral("操作失败，请稍后再试"));
    return success(QString(), QStringLiteral("报名成功"));
}

// Stored text goes through here before it enters markup, so a "<" or "&" in a merchant's address
// shows as that character.
QString escaped(const QString &text) {
    return text.toHtmlEscaped();
}

// Both arguments go in as markup, unescaped, so the caller must escape what it takes from the
// database. The title fills both places of %1. Passing the two to one arg() call replaces them in
// a single pass: a "%2" inside the title stays as text, which chained calls would fill in.
Reply htmlPage(const QString &title, const QString &body) {
    const QString page =
        QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\""
                       " content=\"width=device-width\"><title>%1</title><style>body{font-family:sans-serif;"
                       "margin:16px;color:#333}h3{color:#ed604f}p{line-height:1.6}</style></head><body><h3>%1</h3>"
                       "%2</body></html>")
            .arg(title, body);
    return Reply{200, "text/html; charset=utf-8", page.toUtf8()};
}

// The merchant's page that seeded links starting with "/" lead to.
Reply merchantPage(Call &call) {
    const QString path = call.request.route();
    // The last part of the path is the id of the packets row, not a mid: "main/merchant/3" gives
    // 3. If it is no positive id, the query is skipped and row stays empty.
    const auto id = positiveId(path.section(QLatin1Char('/'), -1));
    const auto row = id ? call.db().selectOne(QStringLiteral("SELECT title, content, address, mobile FROM packets"
                                                             " WHERE id = ?"),
                                              {*id})
                        : std::nullopt;
    // An unknown merchant gets a readable page as well, with the status 200 that htmlPage sets.
    if (!row)
        return htmlPage(QStringLiteral("商家不存在"), QStringLiteral("<p>没有找到这个商家。</p>"));
    // Escaping sits in this one lambda, so a further column should be read through it too. It
    // refers to row, which has been checked just above.
    const auto value = [&row](const char *column) { return escaped(row->value(QLatin1String(column)).toString()); };
    return htmlPage(value("title"), QStringLiteral("<p>%1</p><p>地址：%2</p><p>电话：%3</p>")
                                        .arg(value("content"), value("address"), value("mobile")));
}

} // namespace

// nearbyBoxes, boxDetail and signUp read call.userId and so need Access::Token; claimBox and
// merchantPage are public and do without it.
void addBoxRoutes(RouteTable &routes) {
    routes.add(QStringLiteral("main/packet/mypacket"), Get | Post, Access::Token, nearbyBoxes);
    routes.add(QStringLiteral("main/packet/detail"), Get | Post, Access::Token, boxDetail);
    // The token rides inside the sign.
    routes.add(QStringLiteral("main/packet/addpeach"), Post, Access::Public, claimBox);
    routes.add(QStringLiteral("main/coupon/add"), Get | Post, Access::Token, signUp);
    // The star takes the box id that merchantPage cuts from the end of the path.
    routes.add(QStringLiteral("main/merchant/*"), Get, Access::Public, merchantPage);
}

} // namespace server
