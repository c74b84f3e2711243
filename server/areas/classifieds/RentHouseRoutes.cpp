// Houses to rent: a city's houses page by page, newest first, one house's description
// as paragraphs, and publishing a house.
#include "server/Helpers.h"
#include "server/Routes.h"
#include "server/areas/classifieds/ClassifiedsRoutes.h"

namespace server::classifieds {

namespace {

// Handed to readForm, which refuses the whole form at a sixth picture.
constexpr int kRentPictureLimit = 5;

// "pic" stays a path under the image host: the list puts the host in front itself.
const Key kHouseKeys[] = {
    {"id", "id", As::Number},
    {"title", "title"},
    {"commnuityName", "commnuity_name"},
    {"price", "price_cents", As::Yuan},
    {"identity", "identity_word"},
    {"mobile", "mobile"},
    {"pic", "pic"},
};

Reply houseList(Call &call) {
    const QString city = cityKey(call.text(QStringLiteral("city")));
    // Unlike the job list, this one needs a city: without one there is a refusal, not the houses
    // of every city.
    if (city.isEmpty())
        return refusal(QStringLiteral("请选择城市"));
    // The SQL cuts the first picture out of the joined paths: for "a.jpg,b.jpg" instr gives 6 and
    // substr keeps 5 characters, "a.jpg". Without a comma the whole column is the picture, and an
    // empty one stays empty. Any identity other than 1 reads as "中介".
    return pagedList(
        call,
        QStringLiteral("SELECT id, title, commnuity_name, price_cents, mobile,"
                       " CASE identity WHEN 1 THEN '个人' ELSE '中介' END AS identity_word,"
                       " CASE WHEN instr(pic_paths, ',') > 0 THEN substr(pic_paths, 1, instr(pic_paths, ',') - 1)"
                       " ELSE pic_paths END AS pic FROM rent_houses WHERE city = ? ORDER BY id DESC"),
        {city}, kHouseKeys);
}

// The description, one paragraph a line.
Reply houseDetail(Call &call) {
    const auto id = positiveId(call.text(QStringLiteral("id")).trimmed());
    const auto row =
        id ? call.db().selectOne(QStringLiteral("SELECT content FROM rent_houses WHERE id = ?"), {*id}) : std::nullopt;
    if (!row)
        return refusal(QStringLiteral("房源不存在"));
    QJsonArray paragraphs;
    // Blank lines are dropped and each line is trimmed, which also removes the "\r" of a "\r\n"
    // ending: "a\r\n\r\n b" gives the two paragraphs "a" and "b".
    for (const QString &line : row->value(QStringLiteral("content")).toString().split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            paragraphs.append(QJsonObject{{QStringLiteral("content"), line.trimmed()}});
    }
    return success(paragraphs);
}

Reply publishHouse(Call &call) {
    auto read = readForm(call, QStringLiteral("city"), kRentPictureLimit);
    // The refusal must be handled first, since std::get<Form> throws when the variant holds a
    // Reply.
    if (const auto *refused = std::get_if<Reply>(&read))
        return *refused;
    const Form form = std::get<Form>(read);
    // The values follow the column order of the statement. The city goes in as its key because
    // houseList compares with that form. Optional texts pass through stored, so a missing
    // parameter becomes an empty text and not NULL.
    return published(call.db().insert(
        QStringLiteral(
            "INSERT INTO rent_houses (user_id, city, title, commnuity_name, price_cents, content,"
            " contact_name, mobile, identity, pic_paths, add_time) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {call.userId, cityKey(form.city), form.title, stored(call.text(QStringLiteral("commnuityName")).trimmed()),
         form.priceCents, stored(call.text(QStringLiteral("content"))), form.contactName, form.mobile, form.identity,
         form.pictures, now()}));
}

} // namespace

// Publishing needs a token because the row records call.userId as its owner.
void addRentHouseRoutes(RouteTable &routes) {
    routes.add(QStringLiteral("main/renthouse/gethouses"), Get | Post, Access::Public, houseList);
    routes.add(QStringLiteral("main/renthouse/detail"), Get | Post, Access::Public, houseDetail);
    routes.add(QStringLiteral("main/renthouse/add"), Post, Access::Token, publishHouse);
}

} // namespace server::classifieds
