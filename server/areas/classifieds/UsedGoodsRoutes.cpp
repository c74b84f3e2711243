// Second-hand goods: a city's offers page by page, newest first, one offer's record,
// and publishing an offer.
#include "server/Helpers.h"
#include "server/Routes.h"
#include "server/areas/classifieds/ClassifiedsRoutes.h"

namespace server::classifieds {

namespace {

// The most pictures readForm accepts for one offer; a seventh refuses the form.
constexpr int kUsedGoodsPictureLimit = 6;
// Spliced into the column lists of both offerList and offerRecord. The alias must stay
// identity_word, the name under which both key tables read it.
const QString kIdentityWord = QStringLiteral("CASE identity WHEN 1 THEN '个人' ELSE '商家' END AS identity_word");
// The first of the joined picture paths.
const QString kTitlePicture =
    QStringLiteral("CASE WHEN instr(pic_paths, ',') > 0 THEN substr(pic_paths, 1, instr(pic_paths, ',') - 1)"
                   " ELSE pic_paths END AS title_pic");

// "title_pic" is no stored column but the alias made by kTitlePicture, so offerList has to select
// it.
const Key kOfferKeys[] = {
    {"id", "id", As::Number},           {"titlePic", "title_pic", As::Picture}, {"title", "title"},
    {"price", "price_cents", As::Yuan}, {"identity", "identity_word"},
};

// "cityName" comes from city_name, the text as the publisher gave it, not from the city column
// that the list filters by.
const Key kRecordKeys[] = {
    {"id", "id", As::Number},           {"areaName", "area_name"},     {"cityName", "city_name"},
    {"contactName", "contact_name"},    {"identity", "identity_word"}, {"mobile", "mobile"},
    {"price", "price_cents", As::Yuan}, {"shopDesc", "shop_desc"},     {"title", "title"},
};

Reply offerList(Call &call) {
    const QString city = cityKey(call.text(QStringLiteral("cityName")));
    // The list exists only per city, so an empty key is refused before any query.
    if (city.isEmpty())
        return refusal(QStringLiteral("请选择城市"));
    // Ids stand in for age here: the highest id comes first. The only placeholder is the city key,
    // as the spliced constants carry none.
    return pagedList(call,
                     QStringLiteral("SELECT id, title, price_cents, ") + kIdentityWord + QStringLiteral(", ") +
                         kTitlePicture + QStringLiteral(" FROM used_goods WHERE city = ? ORDER BY id DESC"),
                     {city}, kOfferKeys);
}

Reply offerRecord(Call &call) {
    const auto id = positiveId(call.text(QStringLiteral("suId")).trimmed());
    // The star brings every stored column, among them pic_paths for the pictures below, and the
    // added expression supplies the identity as a word beside the stored number.
    const auto row =
        id ? call.db().selectOne(
                 QStringLiteral("SELECT *, ") + kIdentityWord + QStringLiteral(" FROM used_goods WHERE id = ?"), {*id})
           : std::nullopt;
    if (!row)
        return refusal(QStringLiteral("商品不存在"));
    QJsonObject record = rowJson(call, *row, kRecordKeys);
    // The key table maps one column to one field, so the array built from the joined paths is
    // added separately.
    record.insert(QStringLiteral("picUrls"), pictureUrls(call, row->value(QStringLiteral("pic_paths")).toString()));
    return success(record);
}

// An empty "areaName" is the province of the city in the region tree.
Reply publishOffer(Call &call) {
    auto read = readForm(call, QStringLiteral("cityName"), kUsedGoodsPictureLimit);
    // Nothing is stored unless every check of the form passed; the first refusal goes back
    // unchanged.
    if (const auto *refused = std::get_if<Reply>(&read))
        return *refused;
    const Form form = std::get<Form>(read);
    QString areaName = call.text(QStringLiteral("areaName")).trimmed();
    // A given area wins over the tree. For "成都" or "成都市" without an area the result is "四川省"; for
    // a city the tree does not hold it stays empty.
    if (areaName.isEmpty())
        areaName = provinceOf(call, form.city);
    // The city is written twice: "西安市" is kept as "西安" in city, where offerList finds it, and as
    // "西安市" in city_name, which offerRecord shows. A changed column list needs the same change in
    // the values.
    return published(call.db().insert(
        QStringLiteral("INSERT INTO used_goods (user_id, city, city_name, area_name, title, price_cents, shop_desc,"
                       " identity, contact_name, mobile, pic_paths, add_time) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?)"),
        {call.userId, cityKey(form.city), form.city, areaName, form.title, form.priceCents,
         stored(call.text(QStringLiteral("shopDesc"))), form.identity, form.contactName, form.mobile, form.pictures,
         now()}));
}

} // namespace

// Reading is public, while adding takes a token, since publishOffer stores call.userId with the
// offer.
void addUsedGoodsRoutes(RouteTable &routes) {
    routes.add(QStringLiteral("test/shopUsed/list"), Get | Post, Access::Public, offerList);
    routes.add(QStringLiteral("test/shopUsed/findShopUsedDetail"), Get | Post, Access::Public, offerRecord);
    routes.add(QStringLiteral("test/shopUsed/add"), Post, Access::Token, publishOffer);
}

} // namespace server::classifieds
