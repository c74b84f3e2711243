// Peaches given to a person ("flowers/add" of type 2) and the selling notice.
#include "server/areas/wallet/WalletRoutes.h"

#include "server/Helpers.h"
#include "server/OneTimeValues.h"
#include "server/Routes.h"
#include "server/ServerState.h"
#include "server/areas/community/PostRoutes.h"

#include <QRegularExpression>

namespace server {

namespace {

// Nine nines is also the largest number that the nine-digit pattern in giftCount lets through, so
// the two limits have to change together.
constexpr qint64 kMaximumGift = 999999999;
constexpr int kGiftToPerson = 2;

// The count as a whole number from 1 to kMaximumGift; nullopt otherwise.
std::optional<qint64> giftCount(const QString &text) {
    // Only plain digits pass, so signs, decimals and an empty text end here. At most nine digits
    // also means that toLongLong cannot overflow.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const qint64 count = text.toLongLong();
    // "0" and "000" match the pattern and are turned away here; "007" passes and counts as 7.
    if (count < 1 || count > kMaximumGift)
        return std::nullopt;
    return count;
}

// Expects call.userId to be set already, which addFlowers does. Input, receiver and self-gift are
// checked first, so a refusal for any of these leaves the wallets untouched.
Reply giveToPerson(Call &call) {
    const auto count = giftCount(call.text(QStringLiteral("flowersnum")));
    if (!count)
        return refusal(QStringLiteral("请输入正确的送桃数量"));
    const auto receiver = call.db().selectOne(QStringLiteral("SELECT id FROM users WHERE account_id = ?"),
                                              {call.text(QStringLiteral("accountId"))});
    if (!receiver)
        return refusal(QStringLiteral("用户不存在"));
    const qint64 receiverId = receiver->value(QStringLiteral("id")).toLongLong();
    // Without this check a gift to oneself would take and return the same peaches, yet still leave
    // a row in peach_gifts.
    if (receiverId == call.userId)
        return refusal(QStringLiteral("不能给自己送桃"));

    // The giver's count is the UPDATE's own condition, so gifts racing for the same
    // peaches never take more than there are.
    Database &db = call.db();
    // Kept outside the lambda so that the refusal below can tell a short balance from a later step
    // that failed.
    bool enough = false;
    // The chain stops at the first step that fails: take from the giver, add to the receiver,
    // record the gift. With 5 peaches and a gift of 8, the first UPDATE matches no row, so enough
    // stays false and nothing else runs. A receiver without a wallet row fails the second step,
    // with enough already true.
    const bool done = db.transaction([&] {
        enough =
            db.exec(QStringLiteral("UPDATE wallets SET peach_num = peach_num - ? WHERE user_id = ? AND peach_num >= ?"),
                    {*count, call.userId, *count}) == 1;
        return enough &&
               db.exec(QStringLiteral("UPDATE wallets SET peach_num = peach_num + ? WHERE user_id = ?"),
                       {*count, receiverId}) == 1 &&
               db.insert(QStringLiteral("INSERT INTO peach_gifts (from_user_id, to_user_id, count, content, add_time)"
                                        " VALUES (?, ?, ?, COALESCE(?, ''), ?)"),
                         {call.userId, receiverId, *count, call.text(QStringLiteral("content")).left(200),
                          timeText(now())}) > 0;
    });
    if (!done)
        return refusal(enough ? QStringLiteral("送桃失败，请稍后再试") : QStringLiteral("您的桃子不足"));
    return success(QString(), QStringLiteral("送桃成功"));
}

// Reachable logged out: no token is refused in words, not with the forced logout.
Reply addFlowers(Call &call) {
    const auto caller = signedInCaller(call);
    if (const auto *refused = std::get_if<Reply>(&caller))
        return *refused;
    // The route is public, so the user id is filled in here, before either kind of gift reads it.
    call.userId = std::get<qint64>(caller);
    // The type is compared as text, so "2" matches but "02" falls through to the bad parameter
    // reply.
    if (call.text(QStringLiteral("type")) == QString::number(kGiftToPerson))
        return giveToPerson(call);
    if (call.text(QStringLiteral("type")) == QLatin1String("1"))
        return giveToPost(call); // peaches given to a post belong to the posts
    return badParameter();
}

Reply sellingNotice(Call &) {
    // Built on the first request and reused afterwards. The price, the 2 yuan minimum and the 24
    // hours in the text repeat constants from the peach and withdrawal routes, so a change there
    // needs one here.
    static const QByteArray page =
        QStringLiteral("<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>卖桃公告</title>"
                       "<style>body{font-family:sans-serif;margin:16px;color:#353535;line-height:1.6}"
                       "h1{font-size:18px;color:#09ba07}li{margin-bottom:8px}</style></head><body>"
                       "<h1>卖桃公告</h1><ol>"
                       "<li>只有普通蟠桃可以出售，每枚0.01元；冻结蟠桃不可出售。</li>"
                       "<li>卖桃前需获取语音验证码，验证码会以电话的方式发送到您绑定的手机号。</li>"
                       "<li>卖桃所得计入“我的零钱”，满2元即可申请提现，24小时内可提现一次。</li>"
                       "<li>提现通过微信红包通道发放，税务部门扣20%个人所得税，审核周期七个工作日。</li>"
                       "</ol></body></html>")
            .toUtf8();
    return Reply{200, QByteArrayLiteral("text/html; charset=utf-8"), page};
}

} // namespace

void addGiftRoutes(RouteTable &routes) {
    routes.add(QStringLiteral("community/flowers/add"), Post, Access::Public, addFlowers);
    routes.add(QStringLiteral("community/public/getnotice"), Get, Access::Public, sellingNotice);
}

} // namespace server
