// The hometown goods: the paged list, one article's detail with its pictures, its web
// page, and each user's cart. A cart line shows the goods' own name, price and picture,
// whatever a client sends of them.
#include "server/Helpers.h"
#include "server/Money.h"
#include "server/Routes.h"
#include "server/areas/shop/ShopRoutes.h"

#include "platform/foundation/Clock.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace server {

namespace {

// Answers the goods list and detail as JSON, builds the goods and rules web pages as HTML, and
// keeps the cart. The list, the detail and the web page read goods through kSelectGoods, which
// needs the caller's origin as its first bound value. The cart stores just user, product and
// count; cartList joins the goods back in when it is read, so a changed price shows at once. The
// constant here is the goods status that addToCart and goodsPage require before anything can be
// bought.
constexpr int kOnSale = 2;

const QString kNoSuchGoods = QStringLiteral("商品不存在");

// Sent name first, column second. The columns ending in _cents are marked As::Yuan because the
// client gets yuan, and "sale_percent" and "url" exist only as aliases computed by kSelectGoods.
const Key kGoodsKeys[] = {
    {"id", "id", As::Number},
    {"categoryId", "category_id"},
    {"title", "title"},
    {"content", "content"},
    {"price", "price_cents", As::Yuan},
    {"pref_price", "pref_price_cents", As::Yuan},
    {"group_price", "group_price_cents", As::Yuan},
    {"group_num", "group_num"},
    {"num", "num"},
    {"surplus_num", "stock"},
    {"sale_num", "sale_num"},
    {"sale_percent", "sale_percent"},
    {"status", "status"},
    {"pic", "pic"},
    {"smallpic", "smallpic"},
    {"discount", "discount"},
    {"rush_time", "rush_time"},
    {"add_time", "add_time"},
    {"url", "url"},
};

const Key kPicKeys[] = {
    {"id", "id", As::Number}, {"productId", "product_id", As::Number}, {"type", "type"}, {"pic", "pic"},
    {"vid", "vid"},           {"description", "description"},
};

// What the client sees as "price" is the pref_price_cents column, while the plain price_cents goes
// out as "oriPrice". Swapping the two would show the higher list figure as the price to pay.
const Key kCartKeys[] = {
    {"id", "id", As::Number},
    {"uid", "user_id", As::Number},
    {"productId", "product_id", As::Number},
    {"name", "name"},
    {"num", "num"},
    {"price", "pref_price_cents", As::Yuan},
    {"oriPrice", "price_cents", As::Yuan},
    {"pic", "pic"},
};

// Every column of the goods plus the share sold (one decimal) and the goods' web page;
// the first bound value is the origin the caller used.
const QString kSelectGoods =
    QStringLiteral("SELECT g.*, CASE WHEN g.sale_num + g.stock > 0"
                   " THEN ROUND(g.sale_num * 100.0 / (g.sale_num + g.stock), 1) ELSE 0 END AS sale_percent,"
                   " ? || 'shop/taste/goods?id=' || g.id AS url FROM goods g");

// Gives the same address as the url column of kSelectGoods. The path is written out in both places
// and is also the route of tastePage, so the three have to change together.
QString goodsPageUrl(const Call &call, qint64 id) {
    return call.origin() + QStringLiteral("shop/taste/goods?id=") + QString::number(id);
}

QString rulesPageUrl(const Call &call) {
    return call.origin() + QStringLiteral("shop/taste/rules");
}

// The origin is bound before the id because its placeholder stands in the SELECT part, ahead of
// the WHERE. An unknown id gives nullopt.
std::optional<Database::Row> goodsRow(const Call &call, qint64 id) {
    return call.db().selectOne(kSelectGoods + QStringLiteral(" WHERE g.id = ?"), {call.origin(), id});
}

// Reads "productId" for the detail and cart calls; a text that is no positive id gives nullopt,
// which both callers answer as unknown goods.
std::optional<qint64> productIdOf(const Call &call) {
    return positiveId(call.text(QStringLiteral("productId")).trimmed());
}

// The ORDER BY on the id keeps the order fixed from one page to the next, so goods neither repeat
// nor go missing between pages of an unchanged table.
Reply goodsList(Call &call) {
    return pagedList(call, kSelectGoods + QStringLiteral(" ORDER BY g.id"), {call.origin()}, kGoodsKeys);
}

// Joins three things in one answer: the goods row, its pictures in id order, and the address of
// its web page.
Reply goodsDetail(Call &call) {
    const auto id = productIdOf(call);
    // A bad id skips the query and ends in the same refusal as goods that do not exist. Past that
    // check id is known to be set, so it can be dereferenced below.
    const auto row = id ? goodsRow(call, *id) : std::nullopt;
    if (!row)
        return refusal(kNoSuchGoods);
    const auto pics =
        call.db().select(QStringLiteral("SELECT * FROM goods_pics WHERE product_id = ? ORDER BY id"), {*id});
    return success(QJsonObject{{QStringLiteral("product"), rowJson(call, *row, kGoodsKeys)},
                               {QStringLiteral("picList"), rowsJson(call, pics, kPicKeys)},
                               {QStringLiteral("url"), goodsPageUrl(call, *id)}});
}

// One more piece (or "num" pieces) on the caller's line of those goods, or a new line;
// the line never grows past the purchase limit or the stock.
Reply addToCart(Call &call) {
    const auto id = productIdOf(call);
    // Only the columns needed for the checks are read. Here num is the purchase limit of the
    // goods, not a count in the cart.
    const auto goods =
        id ? call.db().selectOne(QStringLiteral("SELECT num, stock, status FROM goods WHERE id = ?"), {*id})
           : std::nullopt;
    if (!goods)
        return refusal(kNoSuchGoods);
    qint64 pieces = 1;
    // Not sending "num" means one piece, but sending something that is no positive number is
    // refused instead of falling back to one.
    if (const auto num = call.param(QStringLiteral("num"))) {
        const auto asked = positiveId(num->trimmed());
        if (!asked)
            return refusal(QStringLiteral("购买数量不正确"));
        pieces = *asked;
    }
    if (goods->value(QStringLiteral("status")).toInt() != kOnSale)
        return refusal(QStringLiteral("商品已下架"));
    const qint64 stock = goods->value(QStringLiteral("stock")).toLongLong();
    if (stock <= 0)
        return refusal(QStringLiteral("商品已售罄"));
    // A limit of 0 or less means no limit, as the test inside the transaction shows.
    const qint64 limit = goods->value(QStringLiteral("num")).toLongLong();

    Database &db = call.db();
    // Carries a particular refusal out of the lambda, which can itself only return true or false.
    std::optional<Reply> refused;
    const bool done = db.transaction([&] {
        // The line is read inside the transaction that writes it, so the sum is built on the count
        // that is then replaced.
        const auto line = db.selectOne(
            QStringLiteral("SELECT id, num FROM cart_lines WHERE user_id = ? AND product_id = ?"), {call.userId, *id});
        // Limit and stock are checked against the whole line, not just the added pieces. With 2 in
        // the cart and a limit of 3, adding 1 gives 3 and passes; adding 1 more gives 4 and is
        // refused.
        const qint64 total = (line ? line->value(QStringLiteral("num")).toLongLong() : 0) + pieces;
        if (limit > 0 && total > limit) {
            refused = refusal(QStringLiteral("每人限购%1件").arg(limit));
            return false;
        }
        if (total > stock) {
            refused = refusal(QStringLiteral("库存不足"));
            return false;
        }
        // An existing line gets the new total, not an increment, and keeps its add_time. This
        // keeps one line per user and product, which the lookup above counts on.
        if (line)
            return db.exec(QStringLiteral("UPDATE cart_lines SET num = ? WHERE id = ?"),
                           {total, line->value(QStringLiteral("id"))}) == 1;
        const QString now =
            platform::Clock::current().currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return db.insert(QStringLiteral("INSERT INTO cart_lines (user_id, product_id, num, add_time)"
                                        " VALUES (?, ?, ?, ?)"),
                         {call.userId, *id, total, now}) > 0;
    });
    // Comes before the general failure, because done is false in both cases and the user should
    // see the exact reason.
    if (refused)
        return *refused;
    if (!done)
        return refusal(QStringLiteral("添加失败，请稍后再试"));
    return success(QString(), QStringLiteral("已加入购物车"));
}

// Lists the lines in the order they were made. The stock is not looked at here, and a line whose
// goods row is gone falls out through the inner join.
Reply cartList(Call &call) {
    const auto rows = call.db().select(
        QStringLiteral("SELECT c.id, c.user_id, c.product_id, c.num, g.title AS name, g.pref_price_cents,"
                       " g.price_cents, g.pic FROM cart_lines c JOIN goods g ON g.id = c.product_id"
                       " WHERE c.user_id = ? ORDER BY c.id"),
        {call.userId});
    return success(rowsJson(call, rows, kCartKeys));
}

// The charset in the header matches the UTF-8 bytes made here; the pages hold Chinese text that
// would be garbled under another one.
Reply htmlReply(const QString &html) {
    return Reply{200, "text/html; charset=utf-8", html.toUtf8()};
}

// A script argument list: JSON is also script, so texts arrive quoted and escaped.
QString scriptArgs(const QJsonArray &args) {
    return QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact));
}

const QString kPageStyle = QStringLiteral(
    "body{margin:0;font-family:sans-serif;background:#f1f0f6;color:#333}"
    "img.main{display:block;width:100%}h1{font-size:18px;margin:10px}"
    "p{margin:6px 10px;font-size:14px;color:#666}.price{margin:6px 10px}"
    ".price b{color:#ed604f;font-size:20px}.price del{color:#999;font-size:12px;margin-left:8px}"
    ".group{margin:6px 10px;font-size:14px}a{color:#586b95}.state{margin:6px 10px;color:#ed604f}"
    ".bar{display:flex;margin-top:16px}.bar button{flex:1;border:0;padding:14px 0;color:#fff;font-size:15px}"
    "#single{background:#ff9402}#group{background:#ed604f}button:disabled{background:#ababab!important}");

// Builds the whole page as one string. The two buy buttons and the rules link do nothing but call
// functions the program has put on window.
QString goodsPage(const Call &call, const Database::Row &goods) {
    const qint64 id = goods.value(QStringLiteral("id")).toLongLong();
    // Reads a column and escapes it for HTML in one step, so texts of the goods should reach the
    // page through this helper.
    const auto text = [&](const char *column) { return goods.value(QLatin1String(column)).toString().toHtmlEscaped(); };
    const auto yuan = [&](const char *column) {
        return QStringLiteral("¥") + formatCents(goods.value(QLatin1String(column)).toLongLong());
    };
    // Stays empty while the goods can be bought. Off sale is tested before sold out, in the same
    // order as addToCart, so both name the same reason.
    QString state;
    if (goods.value(QStringLiteral("status")).toInt() != kOnSale)
        state = QStringLiteral("已下架");
    else if (goods.value(QStringLiteral("stock")).toLongLong() <= 0)
        state = QStringLiteral("已售罄");
    // A state text also switches off both buy buttons, so the message and the buttons cannot
    // disagree.
    const QString disabled = state.isEmpty() ? QString() : QStringLiteral(" disabled");
    const QString idText = QString::number(id);
    const QString groupSize = text("group_num") + QStringLiteral("人团");
    // Pieces are joined, not substituted, so a text of the goods cannot turn into markup
    // or into a placeholder of another piece.
    QString page;
    page += QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>");
    page += text("title") + QStringLiteral("</title><style>") + kPageStyle + QStringLiteral("</style></head><body>");
    page += QStringLiteral("<img class=\"main\" src=\"") +
            call.imageUrl(goods.value(QStringLiteral("pic")).toString()).toHtmlEscaped() +
            QStringLiteral("\" alt=\"\">");
    page += QStringLiteral("<h1 id=\"title\">") + text("title") + QStringLiteral("</h1><p>") + text("content") +
            QStringLiteral("</p>");
    page += QStringLiteral("<div class=\"price\"><b>") + yuan("pref_price_cents") + QStringLiteral("</b><del>") +
            yuan("price_cents") + QStringLiteral("</del></div>");
    page += QStringLiteral("<div class=\"group\">") + groupSize + QLatin1Char(' ') + yuan("group_price_cents") +
            QStringLiteral(" <a id=\"rules\" href=\"javascript:void(0)\">玩法介绍</a></div>");
    page += QStringLiteral("<div class=\"state\" id=\"state\">") + state + QStringLiteral("</div>");
    page += QStringLiteral("<div class=\"bar\"><button id=\"single\"") + disabled + QLatin1Char('>') +
            yuan("pref_price_cents") + QStringLiteral(" 单独购买</button><button id=\"group\"") + disabled +
            QLatin1Char('>') + yuan("group_price_cents") + QLatin1Char(' ') + groupSize +
            QStringLiteral("</button></div>");
    // No login line: the program opens this page for a logged-in user, and buying asks
    // for a login by itself when there is none.
    page += QStringLiteral("<script>");
    // The program installs these functions; in a plain browser they are missing.
    page += QStringLiteral("function call(name, args) {"
                           " if (typeof window[name] === 'function') window[name].apply(null, args); }");
    // For goods 12 the arguments become ["12","2"], and apply spreads that array into two
    // parameters. The second is "2" for buying alone and "1" for the group button below.
    page += QStringLiteral("document.getElementById('single').onclick = function () { call('href', ") +
            scriptArgs({idText, QStringLiteral("2")}) + QStringLiteral("); };");
    page += QStringLiteral("document.getElementById('group').onclick = function () { call('href', ") +
            scriptArgs({idText, QStringLiteral("1")}) + QStringLiteral("); };");
    page += QStringLiteral("document.getElementById('rules').onclick = function () { call('playflow', ") +
            scriptArgs({rulesPageUrl(call)}) + QStringLiteral("); };");
    page += QStringLiteral("</script></body></html>");
    return page;
}

Reply tastePage(Call &call) {
    const auto id = positiveId(call.text(QStringLiteral("id")).trimmed());
    const auto row = id ? goodsRow(call, *id) : std::nullopt;
    // Answers with a small page instead of the JSON refusal, since a browser view shows the reply
    // as it is. It goes out with status 200 like the others.
    if (!row)
        return htmlReply(QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>") + kNoSuchGoods +
                         QStringLiteral("</title></head><body><p>") + kNoSuchGoods +
                         QStringLiteral("</p></body></html>"));
    return htmlReply(goodsPage(call, *row));
}

// Fixed text without any input, so the call is not even named.
Reply rulesPage(Call &) {
    return htmlReply(QStringLiteral(
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>玩法介绍</title>"
        "<style>body{margin:0;padding:10px;font-family:sans-serif;color:#333}li{margin:8px 0}</style></head><body>"
        "<h1 style=\"font-size:18px\">拼团玩法</h1><ol id=\"steps\">"
        "<li>选择心仪的家乡味商品，点击“开团”并支付拼团价。</li>"
        "<li>把拼团分享给好友，邀请他们参团。</li>"
        "<li>在限定时间内凑齐人数即拼团成功，商家按顺序发货。</li>"
        "<li>到时间未凑齐人数，拼团失败，货款原路退回。</li>"
        "</ol></body></html>"));
}

} // namespace

// Goods and pages are open to callers without a login; the two cart calls need the token because
// they work on call.userId.
void addGoodsRoutes(RouteTable &routes) {
    routes.add(QStringLiteral("shop/product/products"), Get | Post, Access::Public, goodsList);
    routes.add(QStringLiteral("shop/product/detail"), Get | Post, Access::Public, goodsDetail);
    routes.add(QStringLiteral("shop/cart/add"), Post, Access::Token, addToCart);
    routes.add(QStringLiteral("shop/cart/list"), Get | Post, Access::Token, cartList);
    routes.add(QStringLiteral("shop/taste/goods"), Get, Access::Public, tastePage);
    routes.add(QStringLiteral("shop/taste/rules"), Get, Access::Public, rulesPage);
}

} // namespace server
