// Pages of our own the program shows in web views: the character-value rules, the
// happy-moment site and a shared post's public page.
#include "server/Routes.h"
#include "server/areas/community/CommunityAccess.h"
#include "server/areas/community/CommunityTables.h"
#include "server/areas/community/CommunityTopics.h"

#include <QJsonArray>

namespace server {

namespace {

// Builds the whole HTML reply. The title is escaped here and used twice, as the document title and
// as the heading; the body goes in as markup, so a caller must escape any text it puts there.
Reply page(const QString &title, const QString &body) {
    Reply reply;
    reply.contentType = "text/html; charset=utf-8";
    // Both values go through one arg call, which replaces the markers in a single pass. Chained
    // calls would also replace a "%2" that happens to stand in the title.
    reply.body = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                                "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                                "<title>%1</title><style>body{font-family:sans-serif;margin:16px;color:#353535}"
                                "h1{font-size:20px;color:#09ba07}li{margin:6px 0}</style></head>"
                                "<body><h1>%1</h1>%2</body></html>")
                     .arg(title.toHtmlEscaped(), body)
                     .toUtf8();
    return reply;
}

// Reads nothing from the request, so every visitor gets the same text. The body is fixed markup
// and needs no escaping.
Reply credit(Call &) {
    return page(QStringLiteral("人品值"),
                QStringLiteral("<p>人品值是老乡们在云朵狸社区里攒下的信用，帖子作者名字旁的标签就是它的等级。</p><ul>"
                               "<li><b>诚信老乡</b>（绿色）：常发好帖，从未被举报。</li>"
                               "<li><b>热心老乡</b>（橙色）：乐于回复和送桃。</li>"
                               "<li><b>资深老乡</b>（红色）：在社区里活跃一年以上。</li>"
                               "<li>其他等级以灰色标出；被举报核实的帖子会扣减人品值。</li></ul>"));
}

Reply happyMoment(Call &) {
    return page(QStringLiteral("开心一刻"),
                QStringLiteral("<p>老乡们的笑话和趣事，每天更新。</p><ol>"
                               "<li>老家的桃子熟了，妈妈寄来一箱，快递员说：“这箱子比我还香。”</li>"
                               "<li>二舅学会了发语音，每条都以“喂喂喂，听得到吗”开头。</li>"
                               "<li>同乡会上大家比谁的家乡话最难懂，结果谁也没听懂谁赢了。</li></ol>"));
}

Reply topicPage(Call &call) {
    const auto id = idParam(call, QStringLiteral("id"));
    // A malformed id gives an empty row list without a query, so it ends on the same page as an id
    // that finds no post.
    const auto rows = id ? call.db().select(topicSelect(QStringLiteral("t.id = ?"), QStringLiteral("t.id")), {*id})
                         : QList<Database::Row>();
    // The answer is an ordinary page and not a refusal, because a web view shows it. Returning
    // here also keeps first() below from running on an empty array.
    if (rows.isEmpty())
        return page(QStringLiteral("云朵狸社区"), QStringLiteral("<p>帖子不存在</p>"));
    const QJsonObject topic = topicsJson(call, rows).first().toObject();
    // The nickname, time and text come from stored data and are escaped one by one, as page takes
    // the body unchanged: "<b>" in a post appears as those three characters instead of turning the
    // text bold.
    return page(QStringLiteral("云朵狸社区"),
                QStringLiteral("<p><b>%1</b> %2</p><p>%3</p>")
                    .arg(topic.value(QStringLiteral("nickname")).toString().toHtmlEscaped(),
                         topic.value(QStringLiteral("create_time")).toString().toHtmlEscaped(),
                         topic.value(QStringLiteral("content")).toString().toHtmlEscaped()));
}

} // namespace

// These routes answer GET alone and need no token, so a shared post opens for a reader without an
// account.
void addCommunityPageRoutes(RouteTable &routes) {
    routes.add(QStringLiteral("community/public/getcredit"), Get, Access::Public, credit);
    routes.add(QStringLiteral("community/public/happymoment"), Get, Access::Public, happyMoment);
    routes.add(QStringLiteral("community/public/gettopic"), Get, Access::Public, topicPage);
}

} // namespace server
