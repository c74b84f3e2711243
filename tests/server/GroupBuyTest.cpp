// Group buys: a member's detail, my records in pages, cancelling an unpaid place, and
// the rules every road follows: places held to the group's size, formation once,
// failure at the end with each paid member refunded to the cent, once.
#include "ServerHttp.h"

#include "server/Database.h"
#include "server/ServerState.h"
#include "server/areas/groupbuy/GroupRules.h"

#include <QJsonArray>
#include <QMap>

namespace servertest {
namespace {

// In milliseconds, the unit advance() takes.
constexpr qint64 kHour = 3600 * 1000;
// The account behind m_token, whose id the direct calls and the balance checks need.
constexpr qint64 kDemo = 10001;

// Works on the group rules from both sides: through the routes, and by calling takePlace, payPlace
// and settle on the server's own state. Both see the same store, so a change made on one side
// shows on the other.
class GroupBuy : public StandInTest {
protected:
    // The base goes first, since the wallets are changed in the server's store. The sum is in
    // cents: 100000 adds 1000.00, which makes the demo user's 128.50 into 1128.50. Tests compare
    // with a balance read beforehand, not with a fixed sum.
    void SetUp() override {
        StandInTest::SetUp();
        // Enough for every join of these tests; the demo balances are smaller.
        EXPECT_GE(db().exec("UPDATE wallets SET money_cents = money_cents + 100000"), 0);
    }
    server::Database &db() { return server().stateForTesting().db; }
    // Takes a wallet row for granted: the result is read without a check, so use it with seeded
    // users.
    qint64 balance(qint64 userId) {
        return db()
            .selectOne("SELECT money_cents FROM wallets WHERE user_id = ?", {userId})
            ->value("money_cents")
            .toLongLong();
    }
    // Without a token the demo user asks. The whole envelope is returned, because some tests read
    // the refusal's message and others the result.
    QJsonObject detail(const QString &groupId, const QString &tokenValue = {}) {
        const Answer a =
            get("main/group/detail", {{"token", tokenValue.isEmpty() ? m_token : tokenValue}, {"groupId", groupId}});
        return a.json;
    }
    // order/add's part of a group purchase followed by its payment, as one road.
    qint64 joinAndPay(qint64 productId, qint64 userId) {
        // Declared outside the callback, since transaction() answers a bool and the place is
        // needed after it. Returning has_value() undoes whatever a refused claim had written.
        std::optional<server::groupbuy::Place> place;
        db().transaction([&] {
            place = server::groupbuy::takePlace(db(), productId, userId, QString());
            return place.has_value();
        });
        // 0 means no place was given. Below, a positive id means placed and paid, a negative one
        // placed but not paid, so callers can tell the three outcomes apart.
        if (!place)
            return 0;
        bool paid = false;
        // Paying is a transaction of its own, as ordering and paying are two calls. The place
        // stays held when the payment fails.
        db().transaction([&] {
            const auto cents = db().selectOne("SELECT group_price_cents FROM group_buys WHERE id = ?", {place->groupId})
                                   ->value("group_price_cents")
                                   .toLongLong();
            // payPlace answers a message when it refuses, so an empty result means go on, and the
            // wallet is touched only then. The UPDATE matches no row when the balance is short;
            // the callback then answers false, and what payPlace wrote is undone with it.
            paid = !server::groupbuy::payPlace(db(), place->groupId, userId, cents) &&
                   db().exec("UPDATE wallets SET money_cents = money_cents - ? WHERE user_id = ? AND money_cents >= ?",
                             {cents, userId, cents}) == 1;
            return paid;
        });
        return paid ? place->groupId : -place->groupId;
    }
    // Group states are 1 for open, 2 for formed and -2 for failed; 0 here means that the group has
    // no row.
    int stateOf(qint64 groupId) {
        const auto row = db().selectOne("SELECT state FROM group_buys WHERE id = ?", {groupId});
        return row ? row->value("state").toInt() : 0;
    }
    // Runs the settling directly, so a test can repeat it and see that nothing is paid or given
    // back twice.
    void settle() { server::groupbuy::settle(server().stateForTesting()); }
};

TEST_F(GroupBuy, AMemberSeesTheOpenGroupWithItsPaidMembersLeaderFirst) {
    const QJsonObject answer = detail("1");
    ASSERT_EQ(answer.value("code").toInt(), 10000);
    const QJsonObject result = answer.value("resultCode").toObject();
    const QJsonObject group = result.value("group").toObject();
    EXPECT_EQ(group.value("state").toString(), "1");
    // `group_num` is the size of the group and `num` the places still free: three less the two
    // members listed below gives 1.
    EXPECT_EQ(group.value("group_num").toString(), "3");
    EXPECT_EQ(group.value("num").toString(), "1");
    EXPECT_EQ(group.value("group_price").toString(), "88.00");
    EXPECT_EQ(group.value("hour").toString(), "70"); // opened two hours before seeding, three days long
    const QJsonArray records = result.value("groupRecordList").toArray();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records.at(0).toObject().value("uname").toString(), "蓉城阿妹");
    EXPECT_EQ(records.at(1).toObject().value("uname").toString(), "山城小桃");
    EXPECT_TRUE(result.value("url").toString().endsWith("shop/taste/goods?id=6"));
    EXPECT_TRUE(result.value("playUrl").toString().endsWith("shop/taste/rules"));
}

// An outsider, an unknown id and an id that is no number get the same message, so the answer does
// not tell an outsider that group 1 exists. A call without a token stops earlier, with 40000.
TEST_F(GroupBuy, AnothersGroupAndAnUnknownOneAreRefusedAlike) {
    const QString other = token("13700137000"); // 10003 is in group 2 only
    EXPECT_EQ(detail("1", other).value("message").toString(), "拼团不存在");
    EXPECT_EQ(detail("999", other).value("message").toString(), "拼团不存在");
    EXPECT_EQ(detail("abc").value("message").toString(), "拼团不存在");
    EXPECT_EQ(get("main/group/detail", {{"groupId", "1"}}).code(), 40000);
}

TEST_F(GroupBuy, MyRecordsComeNewestFirstWithTheirStates) {
    const Answer a = getAs("main/group/groups", {{"pageNumber", "1"}, {"pageSize", "10"}});
    ASSERT_EQ(a.code(), 10000);
    // Each entry is "state:id", so one comparison checks both the order and the states.
    QStringList states;
    for (const QJsonValue &v : a.array())
        states << v.toObject().value("state").toString() + ":" + v.toObject().value("id").toString();
    // The state is the one the caller sees: 0 is the demo user's own unpaid place in group 4, then
    // come an open, a formed and a failed group.
    EXPECT_EQ(states, (QStringList{"0:4", "1:1", "2:2", "-2:3"}));
    // Four records in pages of three leave one for page 2.
    EXPECT_EQ(getAs("main/group/groups", {{"pageNumber", "2"}, {"pageSize", "3"}}).array().size(), 1);
    EXPECT_EQ(getAs("main/group/groups", {{"pageNumber", "0"}, {"pageSize", "10"}}).message(), "参数错误");
    EXPECT_EQ(getAs("main/group/groups", {{"pageNumber", "1"}, {"pageSize", "-1"}}).message(), "参数错误");
}

TEST_F(GroupBuy, OnlyTheCallersUnpaidPlaceCanBeCancelled) {
    // The demo user has paid in group 1, and leaving it this way would need a refund; cancelling
    // is for places not yet paid.
    EXPECT_EQ(getAs("main/group/cancelgroups", {{"groupId", "1"}}).message(), "已支付的拼团不能取消");
    EXPECT_EQ(getAs("main/group/cancelgroups", {{"groupId", "4"}}).code(), 10000);
    // After the cancelling the place is gone, so a repeat is answered like an unknown group.
    EXPECT_EQ(getAs("main/group/cancelgroups", {{"groupId", "4"}}).message(), "拼团不存在");
    // The record goes with the place: three are left of four.
    EXPECT_EQ(getAs("main/group/groups").array().size(), 3);
    // The released place is free again for someone else.
    EXPECT_EQ(joinAndPay(7, 10003), 4);
    // The other place of group 4 is paid, so the newcomer's payment completes the two and forms
    // the group.
    EXPECT_EQ(stateOf(4), 2);
}

// Four buyers pay one after another for places in groups of two: the first two must share a group
// and the last two a new one.
TEST_F(GroupBuy, MoreJoinsThanPlacesFormOneGroupAndOpenAnother) {
    const qint64 users[] = {10002, 10003, 10007, 10001};
    const qint64 before = balance(10007);
    QList<qint64> groups;
    for (qint64 user : users)
        groups << joinAndPay(1, user); // 盐源丑苹果: two a group
    EXPECT_EQ(groups.at(0), groups.at(1));
    EXPECT_EQ(groups.at(2), groups.at(3));
    EXPECT_NE(groups.at(0), groups.at(2));
    EXPECT_EQ(stateOf(groups.at(0)), 2);
    EXPECT_EQ(stateOf(groups.at(2)), 2);
    // One place at 29.90, in cents, and taken once.
    EXPECT_EQ(balance(10007), before - 2990);
    // `taken` counts places held and `paid` those paid for. A formed group of two must show 2 for
    // both, with no place beyond its size.
    const auto row = db().selectOne("SELECT taken, paid, formed_at FROM group_buys WHERE id = ?", {groups.at(0)});
    EXPECT_EQ(row->value("taken").toInt(), 2);
    EXPECT_EQ(row->value("paid").toInt(), 2);
}

TEST_F(GroupBuy, APlaceNeverOverfillsAndAPaymentForAFullOrEndedGroupTakesNothing) {
    // Both places of the seeded two-person group are held; a third claim opens a new group.
    const auto place = server::groupbuy::takePlace(db(), 7, 10003, QString());
    // A full group is no failure for the claim: a place is still given, only in another group.
    ASSERT_TRUE(place);
    EXPECT_NE(place->groupId, 4);
    // User 10003 holds no place in group 4, so a payment there is refused although the group has
    // not yet run out.
    EXPECT_EQ(server::groupbuy::payPlace(db(), 4, 10003, 800), QString("该拼团已结束"));
    // Two days on, group 4 is past its end. The demo user does hold a place there, unpaid, so the
    // refusal on the next line comes from the time alone.
    advance(48 * kHour);
    EXPECT_EQ(server::groupbuy::payPlace(db(), 4, kDemo, 800), QString("该拼团已结束"));
}

TEST_F(GroupBuy, AGroupThatRunsOutRefundsEachPaidMemberOnce) {
    const qint64 demo = balance(kDemo);
    const qint64 other = balance(10002);
    // One second before the end of group 1, which had 70 hours left at the start. The hour shown
    // is still "1", so a part of an hour counts as a whole one and "0" is kept for the end.
    advance(70 * kHour - 1000);
    EXPECT_EQ(detail("1").value("resultCode").toObject().value("group").toObject().value("hour").toString(), "1");
    // This passes the end by one second: 70 hours less one second, plus two.
    advance(2000);
    // The next call settles before it reads.
    const QJsonObject group = detail("1").value("resultCode").toObject().value("group").toObject();
    EXPECT_EQ(group.value("state").toString(), "-2");
    EXPECT_EQ(group.value("hour").toString(), "0");
    // The demo user gets back the 88.00 paid in group 1 and nothing for group 4, where the place
    // was unpaid.
    EXPECT_EQ(balance(kDemo), demo + 8800);
    // This member had paid in both groups, so 8800 and 800 cents come back, 9600 in all.
    EXPECT_EQ(balance(10002), other + 8800 + 800); // group 4 ended a day earlier too
    // Settling again must find nothing to do: a second refund would raise the balance by another
    // 8800.
    settle();
    EXPECT_EQ(balance(kDemo), demo + 8800);
    QStringList states;
    for (const QJsonValue &v : getAs("main/group/groups").array())
        states << v.toObject().value("state").toString() + ":" + v.toObject().value("id").toString();
    // The unpaid place of the failed group 4 is released and gone.
    EXPECT_EQ(states, (QStringList{"-2:1", "2:2", "-2:3"}));
}

// A refunded order must not wait for delivery, nor an unpaid one of an ended group for a
// payment; their pieces go back on sale.
TEST_F(GroupBuy, AFailedGroupsOrdersCloseAndGiveTheirPiecesBack) {
    // Reads the pieces on sale from the table itself, so the counts before and after do not depend
    // on what a route shows.
    const auto stock = [this](qint64 productId) {
        return db().selectOne("SELECT stock FROM goods WHERE id = ?", {productId})->value("stock").toLongLong();
    };
    const QString refunded = QStringLiteral("20261204000005"); // paid, group 1
    const QString unpaid = QStringLiteral("20261210000014");   // group 4
    const qint64 bacon = stock(6);
    const qint64 onions = stock(7);
    // One second past the end of group 1; group 4 ended earlier, so both orders below belong to
    // failed groups.
    advance(70 * kHour + 1000);
    // Both orders must show status "5", the refunded one as well as the one never paid for.
    for (const QString &order : {refunded, unpaid})
        EXPECT_EQ(getAs("main/order/detail", {{"orderId", order}}).object().value("status").toString(), "5")
            << order.toStdString();
    // Product 6 is the one bought in group 1 and product 7 the one in group 4; a piece of each
    // returns.
    EXPECT_EQ(stock(6), bacon + 1);
    EXPECT_EQ(stock(7), onions + 1);
    // The payer is told about the group, not about the closed order, and the order cannot be paid
    // back to life.
    EXPECT_EQ(postAs("shop/trade/pay", {{"orderId", unpaid}, {"payType", "01"}}).message(), "该拼团已结束");
    EXPECT_EQ(getAs("main/order/detail", {{"orderId", "20261210000015"}}).object().value("status").toString(), "2")
        << "a formed group's order stays";
    settle();
    // A second settling must not return the piece again, or the stock would grow beyond what was
    // sold.
    EXPECT_EQ(stock(6), bacon + 1) << "settled once";
}

} // namespace
} // namespace servertest

namespace servertest {
namespace {

// The whole road over HTTP: order/add with "buyType" "0", paid by balance through
// trade/pay, seen in group/detail; the demo accounts join until the group forms.
class GroupPurchase : public GroupBuy {
protected:
    // Runs after the base, so the wallets are already filled. The demo user's address is copied to
    // the other buyers with its region ids, so each gets a region that the store already uses;
    // name and phone are replaced.
    void SetUp() override {
        GroupBuy::SetUp();
        // Every demo account gets an address to order to.
        for (qint64 user : {10002, 10003, 10007})
            EXPECT_GE(
                db().exec("INSERT INTO addresses (user_id, name, mobile, province_id, city_id, area_id, address,"
                          " is_default, add_time) SELECT ?, '收货人', '13800000000', province_id, city_id, area_id,"
                          " address, 1, add_time FROM addresses WHERE user_id = 10001 LIMIT 1",
                          {user}),
                0);
    }
    // Accepts the id as JSON text or as a number and gives it back as text, the form in which
    // order/add is sent its parameters.
    QString addressOf(const QString &tokenValue) {
        const QJsonValue id =
            get("main/address/addresslist", {{"token", tokenValue}}).array().first().toObject().value("id");
        return id.isString() ? id.toString() : QString::number(id.toInteger());
    }
    // Answers the group id, or the refusal's message after "!".
    QString buyAndPay(const QString &tokenValue, const QString &productId) {
        // The place is taken in this call, before any payment: its answer already names the group.
        // "buyType" "0" asks for a group purchase.
        const Answer added = post("main/order/add", {{"token", tokenValue},
                                                     {"addressId", addressOf(tokenValue)},
                                                     {"productId", productId},
                                                     {"quantity", "1"},
                                                     {"buyType", "0"}});
        if (added.code() != 10000)
            return "!" + added.message();
        // Pays the order just added, by its id from the answer above; "01" is the payment from the
        // balance.
        const Answer paid =
            post("shop/trade/pay",
                 {{"token", tokenValue}, {"orderId", added.object().value("orderId").toString()}, {"payType", "01"}});
        if (paid.code() != 10000)
            return "!" + paid.message();
        // The "!" before a refusal keeps it apart from an id, and tests look for it before they
        // use the answer as a group.
        return added.object().value("groupId").toString();
    }
};

// Product 2 has no group open, so the first purchase must open one and the next two buyers must
// land in it.
TEST_F(GroupPurchase, ABalancePaymentPlacesTheBuyerAndTheOthersJoinUntilItForms) {
    const qint64 before = balance(kDemo);
    const QString group = buyAndPay(m_token, "2"); // 会理软籽石榴, three a group, none open
    ASSERT_FALSE(group.startsWith("!")) << group.toStdString();
    // 36.80 for one place, in cents.
    EXPECT_EQ(balance(kDemo), before - 3680);
    QJsonObject result = detail(group).value("resultCode").toObject();
    // Three places less the buyer's own leave 2. The group has just been opened, so its full 24
    // hours are shown.
    EXPECT_EQ(result.value("group").toObject().value("num").toString(), "2");
    EXPECT_EQ(result.value("group").toObject().value("hour").toString(), "24");
    EXPECT_EQ(result.value("groupRecordList").toArray().first().toObject().value("uname").toString(), "山城小桃");
    EXPECT_EQ(buyAndPay(token("13900139000"), "2"), group);
    EXPECT_EQ(buyAndPay(token("15800158000"), "2"), group);
    result = detail(group).value("resultCode").toObject();
    // The third payment forms the group without a further call: state 2, no free place and three
    // members listed.
    EXPECT_EQ(result.value("group").toObject().value("state").toString(), "2");
    EXPECT_EQ(result.value("group").toObject().value("num").toString(), "0");
    EXPECT_EQ(result.value("groupRecordList").toArray().size(), 3);
}

TEST_F(GroupPurchase, MoreBuyersThanPlacesFillOneGroupAndOpenTheNext) {
    const QString tokens[] = {m_token, token("13900139000"), token("13700137000"), token("15800158000")};
    QStringList groups;
    // Every buyer pays before the next one orders, so the first group is already formed when the
    // third buyer comes.
    for (const QString &t : tokens)
        groups << buyAndPay(t, "3"); // 大凉山土豆, two a group
    EXPECT_EQ(groups.at(0), groups.at(1));
    EXPECT_EQ(groups.at(2), groups.at(3));
    EXPECT_NE(groups.at(0), groups.at(2));
    // The routes told the buyers the group ids; the rows must agree that both groups are formed,
    // with two places paid.
    for (const QString &g : {groups.at(0), groups.at(2)}) {
        const auto row = db().selectOne("SELECT state, taken, paid FROM group_buys WHERE id = ?", {g.toLongLong()});
        EXPECT_EQ(row->value("state").toInt(), 2);
        EXPECT_EQ(row->value("paid").toInt(), 2);
    }
}

TEST_F(GroupPurchase, JoinsAndPaymentsAllAtOnceFillOneGroupAndChargeEachBuyerOnce) {
    const QString tokens[] = {m_token, token("13900139000"), token("13700137000"), token("15800158000")};
    const qint64 users[] = {kDemo, 10002, 10003, 10007};
    // The parameters are gathered first, since addressOf makes calls of its own; the four orders
    // can then go out together.
    QList<Params> adds;
    for (const QString &t : tokens)
        adds << Params{
            {"token", t}, {"addressId", addressOf(t)}, {"productId", "2"}, {"quantity", "1"}, {"buyType", "0"}};
    const QList<Answer> added = postAtOnce("main/order/add", adds); // 会理软籽石榴, three a group
    QMap<qint64, int> members;
    QList<Params> pays;
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(added[i].code(), 10000) << added[i].message().toStdString();
        // Counts the buyers per group by the id that each order's answer names.
        ++members[added[i].object().value("groupId").toString().toLongLong()];
        pays << Params{
            {"token", tokens[i]}, {"orderId", added[i].object().value("orderId").toString()}, {"payType", "01"}};
    }
    // QMap lists its values by ascending key, so the older group comes first: 3 and 1 means that
    // it was filled before a new one was opened. Two groups of two would also hold four buyers,
    // but neither could form.
    EXPECT_EQ(members.values(), (QList<int>{3, 1})) << "the first group full, the rest in a new one";
    // Read after the orders and before the payments, so the difference further down is what paying
    // took.
    qint64 before[4];
    for (int i = 0; i < 4; ++i)
        before[i] = balance(users[i]);
    // Every buyer holds a place since the order, so all four payments must pass, also the one in
    // the group that stays open.
    for (const Answer &a : postAtOnce("shop/trade/pay", pays))
        EXPECT_EQ(a.code(), 10000) << a.message().toStdString();
    // The same four payments again: each order is paid by now, so all must be refused.
    for (const Answer &a : postAtOnce("shop/trade/pay", pays))
        EXPECT_NE(a.code(), 10000);
    // One price per buyer after two rounds of payments; a second charge would show as 7360.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(balance(users[i]), before[i] - 3680) << users[i];
    QStringList groups;
    for (const auto &row : db().select("SELECT state, paid FROM group_buys WHERE product_id = 2 ORDER BY id"))
        groups << row.value("state").toString() + ":" + row.value("paid").toString();
    // In "state:paid" form, oldest first: a formed group with three paid and an open one with one.
    EXPECT_EQ(groups, (QStringList{"2:3", "1:1"}));
}

// A group can be joined if its size and price are those the goods offer now. Otherwise a buyer
// would pay a price other than the one shown.
TEST_F(GroupPurchase, ABuyerJoinsOnlyAGroupOfTheOfferTheGoodsShow) {
    // 彝家老腊肉's seeded group has a free place of three at 88.00: the goods offer just that.
    EXPECT_EQ(buyAndPay(token("13700137000"), "6"), "1");
    // An offer changed after a group opened: its older group is not the one bought.
    // 西昌洋葱's seeded group, a place free
    ASSERT_GE(db().exec("UPDATE group_buys SET taken = 1 WHERE id = 4"), 0);
    // The goods now ask 7.00 while group 4 was opened at 8.00. Its free place must be passed over
    // and a new group opened.
    ASSERT_GE(db().exec("UPDATE goods SET group_price_cents = 700 WHERE id = 7"), 0);
    const QString opened = buyAndPay(token("13700137000"), "7");
    ASSERT_FALSE(opened.startsWith("!")) << opened.toStdString();
    EXPECT_NE(opened, "4");
    const auto row =
        db().selectOne("SELECT group_num, group_price_cents FROM group_buys WHERE id = ?", {opened.toLongLong()});
    // The new group takes its size and price from the goods as they are now: still two members,
    // but 700 cents.
    EXPECT_EQ(row->value("group_num").toInt(), 2);
    EXPECT_EQ(row->value("group_price_cents").toInt(), 700);
}

TEST_F(GroupPurchase, APaidOrderOfAnOpenGroupSaysSoUntilTheGroupForms) {
    // Takes the first order of the caller's list and asks for its detail too, then joins both as
    // "status:groupState". The list and the detail must agree at every stage.
    const auto stateOfOrder = [&](const QString &tokenValue) {
        const QJsonObject first = get("main/order/getorders",
                                      {{"token", tokenValue}, {"status", "0"}, {"pageNumber", "1"}, {"pageSize", "10"}})
                                      .array()
                                      .first()
                                      .toObject();
        const QString orderId = first.value("orderId").toString();
        const QJsonObject detail = get("main/order/detail", {{"token", tokenValue}, {"orderId", orderId}}).object();
        return first.value("status").toString() + ":" + first.value("groupState").toString() + " " +
               detail.value("status").toString() + ":" + detail.value("groupState").toString();
    };
    const QString group = buyAndPay(m_token, "3"); // 大凉山土豆, two a group
    ASSERT_FALSE(group.startsWith("!")) << group.toStdString();
    // Status 2 is a paid order and the state after it an open group, so the two together tell a
    // buyer why nothing is sent yet.
    EXPECT_EQ(stateOfOrder(m_token), "2:1 2:1");
    EXPECT_EQ(buyAndPay(token("13900139000"), "3"), group);
    // The other buyer's payment formed the group, so the demo user's order changes without a call
    // of its own.
    EXPECT_EQ(stateOfOrder(m_token), "2:2 2:2");
    // An order of no group says nothing of one.
    const Answer single = post("main/order/add", {{"token", m_token},
                                                  {"addressId", addressOf(m_token)},
                                                  {"productId", "3"},
                                                  {"quantity", "1"},
                                                  {"buyType", "1"}});
    ASSERT_EQ(single.code(), 10000);
    // The single purchase is now first in the list. It is unpaid, status 1, and its group state
    // reads as empty text.
    EXPECT_EQ(stateOfOrder(m_token), "1: 1:");
}

// The order is made while the group is open and paid once it has ended, so the check at ordering
// cannot help; the payment must look at the group again.
TEST_F(GroupPurchase, APaymentForAnEndedGroupIsRefusedAndTakesNothing) {
    const Answer added = postAs(
        "main/order/add", {{"addressId", addressOf(m_token)}, {"productId", "3"}, {"quantity", "1"}, {"buyType", "0"}});
    ASSERT_EQ(added.code(), 10000);
    // Read after the order, so the comparison at the end covers the refused payment alone.
    const qint64 before = balance(kDemo);
    advance(12 * kHour); // 大凉山土豆's groups stay open twelve hours
    const Answer paid =
        postAs("shop/trade/pay", {{"orderId", added.object().value("orderId").toString()}, {"payType", "01"}});
    EXPECT_EQ(paid.message(), "该拼团已结束");
    // The wallet must be as before: a refusal that had already charged the buyer would show here.
    EXPECT_EQ(balance(kDemo), before);
}

} // namespace
} // namespace servertest
