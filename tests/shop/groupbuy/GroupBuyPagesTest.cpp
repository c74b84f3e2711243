// The group-buy pages against the stand-in over HTTP: the detail of an open, a formed
// and a failed group, the invitation from a place, the bottom bar by type, the refund
// on the clock, and my group-buys with their actions, cancelling and paging.
#include "../goods/GoodsTest.h"
#include "core/nav/Pages.h"
#include "core/ui/kit/ResourceImage.h"

#include "platform/ui/ProgressHUD.h"

#include "server/Database.h"
#include "server/ServerState.h"
#include "shop/goods/JQXTasteDetailViewController.h"
#include "shop/groupbuy/GroupBuyPages.h"
#include "shop/groupbuy/JQXGroupShareView.h"
#include "shop/groupbuy/JQXMyCustomerTableViewCell.h"
#include "shop/groupbuy/JQXMyCustomerViewController.h"
#include "shop/groupbuy/JQXMyGroupsCell.h"
#include "shop/groupbuy/JQXMyGroupsDetailViewController.h"
#include "shop/orders/JQXOrderDetailViewController.h"
#include "shop/orders/JQXPayOrderViewController.h"
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

namespace goods_test {
namespace {

// Milliseconds, the unit advance() takes: 70 * kHour is 252,000,000. As qint64 the product stays
// clear of the 32-bit limit, which lies a little below 597 hours.
constexpr qint64 kHour = 3600 * 1000;

// Shares one course among the tests: prepare rows or a canned answer, push a page, let
// awaitAnswers() bring in the replies and hudGone() clear the progress display, then read the
// cells. The server runs in this process, so db() reaches its tables directly. advance() moves the
// count-down on the page and the server's expiry of groups alike. In the detail table, section 0
// is the header, 1 the goods, 2 the places and 3 the members, one row a member.
class GroupBuyPages : public GoodsTest {
protected:
    void SetUp() override {
        GoodsTest::SetUp();
        // The default account is user 10001, whose wallet the balance checks below read.
        logInAs();
    }
    server::Database &db() { return server().stateForTesting().db; }
    // In cents, so ￥88.00 is 8800. The user needs a row in wallets, because the result is
    // dereferenced straight away.
    qint64 balance(qint64 userId) {
        return db()
            .selectOne("SELECT money_cents FROM wallets WHERE user_id = ?", {userId})
            ->value("money_cents")
            .toLongLong();
    }
    // type is what the opener says about the group: 0 in progress, 1 formed, 2 failed. It picks
    // the bottom bar, while the status picture follows the server's answer, so a group opened with
    // 0 can still show as failed.
    JQXMyGroupsDetailViewController *openDetail(int type, const QString &groupId) {
        auto *page = new JQXMyGroupsDetailViewController;
        page->setViewModel(new JQXMyGroupsDetailViewModel(type, groupId));
        push(page);
        // EXPECT rather than ASSERT, because a GoogleTest ASSERT returns without a value and can't
        // stand in a function that returns a pointer.
        EXPECT_TRUE(awaitAnswers());
        hudGone();
        return page;
    }
    // Null when the cell is of another class, so a test asserts the pointer before reading it
    // where the cell itself is in question.
    JQXMyGroupsCell *cell(JQXMyGroupsDetailViewController *page, int section, int row = 0) {
        return qobject_cast<JQXMyGroupsCell *>(test::cellAt(page->tableView(), section, row));
    }
    // An empty string when no display is up, so a missing message fails as a text comparison and
    // not on a null pointer.
    QString hudTitle() {
        ui::ProgressHUD *hud = ui::ProgressHUD::hudFor(tasteNav()->view());
        return hud ? hud->title() : QString();
    }
};

TEST_F(GroupBuyPages, AnOpenGroupShowsItsMembersTheMissingCountAndTheCountDown) {
    JQXMyGroupsDetailViewController *page = openDetail(0, "1");
    ASSERT_EQ(page->dataArr().size(), 2);
    // 蓉城阿妹 opened it; the demo account joined.
    JQXMyGroupsCell *header = cell(page, 0);
    // The demo account joined a group someone else opened. The one who opens it reads "开团成功"
    // instead, as the purchase test further down checks.
    EXPECT_EQ(header->openedButton()->title(), "参团成功");
    EXPECT_EQ(header->inviteLabel()->text(), "快去邀请好友加入吧");
    JQXMyGroupsCell *goods = cell(page, 1);
    ASSERT_TRUE(goods);
    EXPECT_EQ(goods->titleLabel()->text(), "彝家老腊肉");
    EXPECT_EQ(goods->priceLabel()->text(), "3人团：￥88.00/件");
    EXPECT_EQ(goods->statusImageName(), "order_group_processing");
    JQXMyGroupsCell *members = cell(page, 2);
    ASSERT_TRUE(members);
    // One button for each place of a group of three, free ones included. With two members that
    // leaves 3 - 2 = 1 missing, the number in the note below.
    EXPECT_EQ(members->slotButtons().size(), 3);
    // Only the leader wears the badge; the free place is drawn free, not as a member.
    QList<bool> badges;
    // isHidden() tells whether the badge itself was hidden; isVisible() would also depend on its
    // parents being on show.
    for (ui::Label *badge : members->badgeLabels())
        badges << !badge->isHidden();
    EXPECT_EQ(badges, (QList<bool>{true, false, false}));
    // QFont gives -1 for the unit a size was not set in, so the larger of the two is the real size
    // whether it was set in points or pixels.
    const QFont badgeFont = members->badgeLabels().first()->font();
    EXPECT_GE(std::max<qreal>(badgeFont.pointSizeF(), badgeFont.pixelSize()), 9) << "a 团 one can read";
    // QPixmap has no comparison of its own, so both sides become QImage, which compares by
    // content.
    EXPECT_EQ(members->slotImages().at(2)->image().toImage(),
              resourceImage(QStringLiteral("order_group_free")).toImage());
    EXPECT_EQ(members->noteLabel()->text(), "还差1人,盼你如南方人暖暖气~");
    // Hours are not folded into days, so a group with 70 hours to run starts at 69. One second
    // more on the clock must take exactly one second off the text.
    EXPECT_EQ(members->countDownText(), "69 : 59 : 59");
    advance(1000);
    EXPECT_EQ(members->countDownText(), "69 : 59 : 58");
    EXPECT_EQ(page->tableView()->rectForRow(ui::IndexPath{2, 0}).height(), 132);
    JQXMyGroupsCell *leader = cell(page, 3, 0);
    EXPECT_EQ(leader->nameLabel()->text(), "蓉城阿妹");
    EXPECT_TRUE(leader->leaderImageView()->isVisible());
    // The line separates a member from the one above, so the first row goes without it and the
    // second has it.
    EXPECT_FALSE(leader->toplineView()->isVisible());
    JQXMyGroupsCell *second = cell(page, 3, 1);
    EXPECT_EQ(second->nameLabel()->text(), "山城小桃");
    EXPECT_TRUE(leader->timeLabel()->text().endsWith(" 开团"));
    EXPECT_TRUE(second->timeLabel()->text().endsWith(" 参团"));
    EXPECT_FALSE(second->leaderImageView()->isVisible());
    EXPECT_TRUE(second->toplineView()->isVisible());
    EXPECT_EQ(page->heightForFooter(page->tableView(), 3), 55);
    ASSERT_EQ(page->bottomButtons().size(), 2);
    EXPECT_EQ(page->bottomButtons().at(1)->title(), "再拼一次");
}

TEST_F(GroupBuyPages, APlaceOpensTheInvitationSheetWhoseChoiceShowsItsWord) {
    JQXMyGroupsDetailViewController *page = openDetail(0, "1");
    // Index 2 is the free place of this group; the two before it are taken.
    ASSERT_TRUE(test::tap(cell(page, 2)->slotButtons().at(2)));
    auto *sheet = window->findChild<JQXGroupShareView *>();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(test::tap(sheet->button(JQXGroupShareView::kFriends)));
    EXPECT_EQ(hudTitle(), "亲友团");
    // Lets the first word run its time and go, so that the next title read belongs to the second
    // choice.
    advance(JQXBaseViewController::kMessageMs);
    hudGone();
    ASSERT_TRUE(test::tap(sheet->button(JQXGroupShareView::kWeChat)));
    EXPECT_EQ(hudTitle(), "微信");
    advance(JQXBaseViewController::kMessageMs);
    hudGone();
    ASSERT_TRUE(test::tap(sheet->button(JQXGroupShareView::kCancel)));
    // Gives a removal that is still queued its turn before the window is searched again.
    test::processEvents();
    EXPECT_FALSE(window->findChild<JQXGroupShareView *>());
}

TEST_F(GroupBuyPages, AFormedGroupThanksWithTheSuccessStampAndOneButtonHome) {
    JQXMyGroupsDetailViewController *page = openDetail(1, "2");
    EXPECT_EQ(cell(page, 0)->openedButton()->title(), "拼团成功");
    EXPECT_EQ(cell(page, 1)->statusImageName(), "order_group_success");
    JQXMyGroupsCell *members = cell(page, 2);
    EXPECT_EQ(members->noteLabel()->text(), "对于诸位大侠的相助，团长感激涕零");
    EXPECT_FALSE(members->downView()->isVisible());
    ASSERT_EQ(page->bottomButtons().size(), 1);
    EXPECT_EQ(page->bottomButtons().at(0)->title(), "我也开个团，点此回商品列表!");
    ASSERT_TRUE(test::tap(page->bottomButtons().at(0)));
    settle();
    EXPECT_EQ(tabs()->selectedIndex(), int(JQXTableBarController::kHometasteTab));
    // One controller left means the detail was popped as well, not just hidden behind another tab.
    EXPECT_EQ(tasteNav()->viewControllers().size(), 1);
}

TEST_F(GroupBuyPages, AGroupThatRunsOutOnTheClockShowsTheRefundAndPaysEachMemberBack) {
    // Read before the clock moves, since the checks at the end compare differences and not fixed
    // amounts.
    const qint64 demo = balance(10001);
    const qint64 leader = balance(10002);
    JQXMyGroupsDetailViewController *page = openDetail(0, "1");
    // Exactly the time this group had left, so it ends with two of its three places taken.
    advance(70 * kHour);
    page->loadList(); // as when the page comes back into view
    ASSERT_TRUE(awaitAnswers());
    hudGone();
    EXPECT_EQ(cell(page, 1)->statusImageName(), "order_group_failed");
    // The same footer is 55 high for an open group; the failed one is 80 higher and comes with the
    // refund note.
    EXPECT_EQ(page->heightForFooter(page->tableView(), 3), 135);
    auto *note = test::find<ui::Label>(page->view(), "refundNoteLabel");
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->isVisible());
    // The demo account gets its share of ￥88.00 back, 8800 cents. The leader gets 800 cents beyond
    // that, so the refunds that fall due in these 70 hours are not limited to the group on show.
    EXPECT_EQ(balance(10001), demo + 8800);
    EXPECT_EQ(balance(10002), leader + 8800 + 800);
}

// One button of one bar: type chooses the bar, titles lists what it should hold from left to
// right, and tapped is the index of the button to use, so it must lie within titles.
struct BarCase {
    const char *name;
    int type;
    QStringList titles; // "" for the home picture
    int tapped;
};

class BottomBar : public GroupBuyPages, public ::testing::WithParamInterface<BarCase> {};

TEST_P(BottomBar, ButtonsByTypeEachLandingOnTheHometownGoods) {
    const BarCase &c = GetParam();
    showTasteTab();
    // Group 2 is a formed one in all cases here. The in-progress and failed bars still appear for
    // it, which shows that the bar goes by the type handed in and not by the group's state.
    JQXMyGroupsDetailViewController *page = openDetail(c.type, "2");
    QStringList titles;
    for (ui::Button *b : page->bottomButtons())
        titles << b->title();
    EXPECT_EQ(titles, c.titles);
    // Moves to another tab first; otherwise the hometown tab would already be selected and the
    // check below would prove nothing.
    tabs()->setSelectedIndex(JQXTableBarController::kMineTab);
    // The page is now behind another tab and can't be tapped, so its handler is called with the
    // tag the button carries.
    page->backHomeBtn(page->bottomButtons().at(c.tapped)->property("tag").toInt());
    settle();
    EXPECT_EQ(tabs()->selectedIndex(), int(JQXTableBarController::kHometasteTab));
    EXPECT_EQ(tasteNav()->viewControllers().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Types, BottomBar,
                         ::testing::Values(BarCase{"inProgressHome", 0, {"", "再拼一次"}, 0},
                                           BarCase{"inProgressAgain", 0, {"", "再拼一次"}, 1},
                                           BarCase{"succeeded", 1, {"我也开个团，点此回商品列表!"}, 0},
                                           BarCase{"failedAgain", 2, {"", "再拼一次"}, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(GroupBuyPages, AnothersOrAnUnknownGroupIsRefusedWithTheServersWords) {
    JQXMyGroupsDetailViewController *page = openDetail(0, "999");
    EXPECT_EQ(test::currentTipText(), "拼团不存在");
    EXPECT_TRUE(page->dataArr().isEmpty());
    // With no data the row of places folds to nothing, and asking for its height must work on an
    // empty list.
    EXPECT_EQ(page->heightForRow(page->tableView(), ui::IndexPath{2, 0}), 0);
}

TEST_F(GroupBuyPages, TheStepsViewOpensTheGoodsPageAtTheRulesAddress) {
    JQXMyGroupsDetailViewController *page = openDetail(0, "1");
    // Brings the last member's row into view so that the steps view can be reached by a tap; the
    // events that follow let the scrolled table settle.
    page->tableView()->scrollToRow(ui::IndexPath{3, 1});
    test::processEvents();
    ASSERT_TRUE(test::tap(page->stepsView()->detailButton()));
    settle();
    auto *web = tastePage<JQXTasteDetailViewController>();
    ASSERT_TRUE(web);
    EXPECT_TRUE(web->url().endsWith("shop/taste/rules"));
    // The address is that of the rules, yet the page still carries the product of group 1.
    EXPECT_EQ(web->productID(), "6");
}

TEST_F(GroupBuyPages, BackSkipsAPaidPayOrderPageBelow) {
    showTasteTab();
    auto *pay = new JQXPayOrderViewController;
    pay->setViewModel(new JQXPayOrderViewModel(0, "2", QString(), 1));
    push(pay);
    JQXMyGroupsDetailViewController *page = openDetail(0, "1");
    page->leftButtonClick();
    settle();
    // An ordinary pop would land on the pay-order page and leave two controllers. One means that
    // both pages above the root are gone.
    EXPECT_EQ(tasteNav()->viewControllers().size(), 1);
}

TEST_F(GroupBuyPages, AnAnswerThatIsNotAnObjectEndsTheWaitWithTheNetworkTip) {
    // Must be set before the page is pushed, since pushing sends the request. The body is valid
    // JSON but an array, so it gets past the parser and fails where an object is expected.
    answerMainWith({{"group/detail", "[1, 2]"}});
    JQXMyGroupsDetailViewController *page = openDetail(0, "1");
    EXPECT_EQ(test::currentTipText(), kNetworkTip);
    EXPECT_FALSE(test::isHudShowing(page->view()));
    EXPECT_TRUE(page->dataArr().isEmpty());
}

// A group purchase made through the service as the pay-order page makes it (order/add,
// then trade/pay from the balance), then the detail as its openers push it.
class GroupBuyFlow : public GroupBuyPages {
protected:
    // Sends a form and waits until the reply has finished, so a purchase reads as plain steps in
    // order. A body that isn't a JSON object comes back as an empty object, and the fields read
    // from it are then empty or 0.
    QJsonObject post(const QString &url, const QList<QPair<QString, QString>> &form) {
        QUrlQuery query;
        for (const auto &[k, v] : form)
            query.addQueryItem(k, v);
        QNetworkRequest request{QUrl(url)};
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        QNetworkReply *reply = m_nam.post(request, query.toString(QUrl::FullyEncoded).toUtf8());
        EXPECT_TRUE(test::waitUntil([reply] { return reply->isFinished(); }));
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return answer;
    }
    // Answers the group id.
    QString buyAndPay(const QString &phone, const QString &productId) {
        // The token is issued for that phone directly, so several buyers can order without
        // touching the session the app is logged in with.
        const QString tokenValue = server().issueTokenForTesting(phone);
        const auto address = db().selectOne(
            "SELECT a.id FROM addresses a JOIN users u ON u.id = a.user_id WHERE u.mobile = ? LIMIT 1", {phone});
        EXPECT_TRUE(address);
        // No group id is sent: the service chooses the group and names it in the answer to the
        // order, before anything is paid.
        const QJsonObject added = post(mainHost() + "order/add", {{"token", tokenValue},
                                                                  {"addressId", address->value("id").toString()},
                                                                  {"productId", productId},
                                                                  {"quantity", "1"},
                                                                  {"buyType", "0"}});
        const QJsonObject order = added.value("resultCode").toObject();
        const QJsonObject paid =
            post(shopHost() + "trade/pay",
                 {{"token", tokenValue}, {"orderId", order.value("orderId").toString()}, {"payType", "01"}});
        // The two hosts answer in different shapes: the order's fields sit under "resultCode",
        // while the payment has its "code" and "message" at the top level. The message is printed
        // on failure to show why the payment was refused.
        EXPECT_EQ(paid.value("code").toInt(), 10000) << paid.value("message").toString().toStdString();
        return order.value("groupId").toString();
    }

    QNetworkAccessManager m_nam;
};

TEST_F(GroupBuyFlow, TheBuyerTakesSlotOneOthersJoinUntilItFormsAndAnEndedGroupRefunds) {
    // Every demo account can order: the ones without an address get one.
    for (qint64 user : {10003, 10007})
        EXPECT_GE(db().exec("INSERT INTO addresses (user_id, name, mobile, province_id, city_id, area_id, address,"
                            " is_default, add_time) SELECT ?, '收货人', '13800000000', province_id, city_id, area_id,"
                            " address, 1, add_time FROM addresses WHERE user_id = 10001 LIMIT 1",
                            {user}),
                  0);
    // Adds ￥1000 to each wallet, so that no purchase here fails for lack of money. It comes before
    // any balance is noted, so it doesn't disturb the comparisons.
    EXPECT_GE(db().exec("UPDATE wallets SET money_cents = money_cents + 100000"), 0);
    const QString group = buyAndPay(kDemoPhone, "2"); // 会理软籽石榴, three a group
    ASSERT_FALSE(group.isEmpty());
    showTasteTab();
    // Opens the page through openGroup(), as its openers do, instead of building and pushing it by
    // hand.
    JQXMyGroupsDetailViewController *page =
        JQXMyGroupsDetailViewController::openGroup(tasteNav()->topViewController(), 0, group);
    ASSERT_TRUE(page);
    settle();
    ASSERT_TRUE(awaitAnswers());
    hudGone();
    // One of three places is taken, so the note counts 3 - 1 = 2 missing. The group runs for 24
    // hours from its opening, and the text starts one second below that.
    EXPECT_EQ(page->dataArr().first().uname, "山城小桃");
    EXPECT_EQ(cell(page, 2)->noteLabel()->text(), "还差2人,盼你如南方人暖暖气~");
    EXPECT_EQ(cell(page, 2)->countDownText(), "23 : 59 : 59");
    // Two other buyers order the same goods and are given the open group. With 1 + 1 + 1 = 3 paid
    // places it forms.
    EXPECT_EQ(buyAndPay("13900139000", "2"), group);
    EXPECT_EQ(buyAndPay("15800158000", "2"), group);
    // The page still holds the answer from when there was one member; the purchases went past it,
    // so it has to ask again.
    page->loadList();
    ASSERT_TRUE(awaitAnswers());
    hudGone();
    EXPECT_EQ(cell(page, 2)->noteLabel()->text(), "对于诸位大侠的相助，团长感激涕零");
    EXPECT_FALSE(cell(page, 2)->downView()->isVisible());
    EXPECT_EQ(cell(page, 1)->statusImageName(), "order_group_success");

    // A second group of the same goods that runs out with one member.
    const qint64 before = balance(10003);
    // The first group is full, so this order opens another one. Its price of 3680 cents leaves the
    // wallet at payment.
    const QString lonely = buyAndPay("13700137000", "2");
    EXPECT_NE(lonely, group);
    EXPECT_EQ(balance(10003), before - 3680);
    tasteNav()->popViewController(false);
    settle();
    // Exactly the lifetime of the group, which ends with one of its three places taken.
    advance(24 * kHour);
    JQXMyGroupsDetailViewController *failed = nullptr;
    // The detail is now asked for as the group's one member, no longer as the demo account.
    logInAs("13700137000");
    // Opened with type 0 although the time is up: the failed picture and the higher footer have to
    // come from the answer.
    failed = JQXMyGroupsDetailViewController::openGroup(tasteNav()->topViewController(), 0, lonely);
    settle();
    ASSERT_TRUE(awaitAnswers());
    hudGone();
    EXPECT_EQ(cell(failed, 1)->statusImageName(), "order_group_failed");
    EXPECT_EQ(failed->heightForFooter(failed->tableView(), 3), 135);
    // The 3680 cents are back in full, neither kept nor paid twice.
    EXPECT_EQ(balance(10003), before);
}

// The pay-order page, as the goods web page's group purchase opens it, pays from the
// balance and one clock second after "支付成功" shows the buyer's group.
TEST_F(GroupBuyFlow, APaidGroupPurchaseOpensItsGroupOneSecondAfterSuccess) {
    ::GroupBuyPages::install();
    showTasteTab();
    auto *pay = new JQXPayOrderViewController;
    pay->setViewModel(new JQXPayOrderViewModel(JQXPayOrderViewModel::kGroupPurchase, "2", QString(), 1));
    push(pay);
    ASSERT_TRUE(awaitAnswers());
    hudGone();
    ASSERT_TRUE(test::tap(pay->payButton()));
    // Paying takes several requests, and a later one goes out once the one before is answered, so
    // a single wait could stop halfway. The result is ignored because a round may find nothing
    // left to wait for.
    for (int i = 0; i < 3; ++i) {
        awaitAnswers();
        test::processEvents();
    }
    EXPECT_EQ(hudTitle(), "支付成功");
    // The detail must not be there yet: the success message stays until the clock has moved by
    // kLeaveAfterMs.
    EXPECT_FALSE(tastePage<JQXMyGroupsDetailViewController>());
    advance(JQXPayOrderViewController::kLeaveAfterMs);
    settle();
    auto *detail = tastePage<JQXMyGroupsDetailViewController>();
    ASSERT_TRUE(detail);
    // Compares with the id the pay-order page got for its own order, so another group of the same
    // goods would not pass.
    EXPECT_EQ(detail->viewModel()->groupID(), pay->viewModel()->model_orderAdd().groupId);
    ASSERT_TRUE(awaitAnswers());
    hudGone();
    ASSERT_EQ(detail->dataArr().size(), 1);
    EXPECT_EQ(detail->dataArr().first().uname, "山城小桃");
    EXPECT_EQ(cell(detail, 0)->openedButton()->title(), "开团成功");
    EXPECT_EQ(cell(detail, 2)->noteLabel()->text(), "还差2人,盼你如南方人暖暖气~");
    // It opened a moment before (the pay road's seconds on the clock); the count-down runs
    // to its end, a day after it opened.
    const QString left = cell(detail, 2)->countDownText();
    // Accepts 50 to 58 seconds. 59 is ruled out because the clock has moved at least the one
    // second between the success message and this page.
    EXPECT_TRUE(left.startsWith("23 : 59 : 5") && left != "23 : 59 : 59") << left.toStdString();
    // Back skips the paid pay-order page.
    detail->leftButtonClick();
    settle();
    // The root alone is left; had the pay-order page been kept, there would be two.
    EXPECT_EQ(tasteNav()->viewControllers().size(), 1);
}

// The demo account starts with four records, one to a section: unpaid, open, formed and failed,
// for groups 4, 1, 2 and 3. The section numbers given to card() rely on that order, and a removal
// moves the later ones up by one.
class MyGroupBuys : public GroupBuyPages {
protected:
    JQXMyCustomerViewController *openList() {
        auto *page = new JQXMyCustomerViewController;
        push(page);
        EXPECT_TRUE(awaitAnswers());
        hudGone();
        return page;
    }
    // The page a card's button opens, once it has its answers.
    template <typename Page> Page *openWith(ui::Button *button) {
        // Null if the tap didn't land, and also if the page on top is of another class, so callers
        // assert the result.
        if (!test::tap(button))
            return nullptr;
        settle();
        EXPECT_TRUE(awaitAnswers());
        hudGone();
        return tastePage<Page>();
    }
    JQXMyCustomerTableViewCell *card(JQXMyCustomerViewController *page, int section) {
        return qobject_cast<JQXMyCustomerTableViewCell *>(test::cellAt(page->tableView(), section, 0));
    }
    // Counts the records of the model but reads the words from the cells, so it also shows whether
    // the table kept up with the model.
    QStringList statuses(JQXMyCustomerViewController *page) {
        QStringList list;
        for (int i = 0; i < page->viewModel()->dataArray().size(); ++i)
            list << card(page, i)->statusLabel()->text();
        return list;
    }
};

TEST_F(MyGroupBuys, RecordsShowTheirStateWordsAndButtons) {
    JQXMyCustomerViewController *page = openList();
    EXPECT_EQ(statuses(page), (QStringList{"待付款", "正在开团", "团购成功", "组团失败"}));
    JQXMyCustomerTableViewCell *failed = card(page, 3);
    // The state is kept as text, and "3" is the failed one, whose right button reports the refund.
    EXPECT_EQ(failed->model().state, "3");
    EXPECT_EQ(failed->rightBtn()->title(), "退款成功");
    EXPECT_FALSE(card(page, 1)->leftBtn()->isVisible());
    EXPECT_EQ(card(page, 0)->discountPriceLabel()->text(), "￥8.00");
    EXPECT_EQ(card(page, 0)->saleCountLabel()->text(), "2人团");
}

TEST_F(MyGroupBuys, ActionsOpenTheDetailByStateAndPayOpensThePayOrderPage) {
    JQXMyCustomerViewController *page = openList();
    ASSERT_TRUE(test::tap(card(page, 2)->leftBtn()));
    settle();
    auto *detail = tastePage<JQXMyGroupsDetailViewController>();
    ASSERT_TRUE(detail);
    // The record's state becomes the detail's type, 1 for formed here and 2 for failed below, and
    // with it the bottom bar.
    EXPECT_EQ(detail->viewModel()->eType(), 1);
    EXPECT_EQ(detail->viewModel()->groupID(), "2");
    tasteNav()->popViewController(false);
    // Takes in what is still on its way after the return and clears the display, so the next card
    // is looked up in a settled list.
    ASSERT_TRUE(awaitAnswers());
    hudGone();
    ASSERT_TRUE(test::tap(card(page, 3)->leftBtn()));
    settle();
    ASSERT_TRUE(tastePage<JQXMyGroupsDetailViewController>());
    EXPECT_EQ(tastePage<JQXMyGroupsDetailViewController>()->viewModel()->eType(), 2);
    tasteNav()->popViewController(false);
    ASSERT_TRUE(awaitAnswers());
    hudGone();
    ASSERT_TRUE(test::tap(card(page, 0)->leftBtn()));
    settle();
    auto *pay = tastePage<JQXPayOrderViewController>();
    ASSERT_TRUE(pay);
    EXPECT_EQ(pay->viewModel()->payType(), 0);
    // Product 7 is what the unpaid record is for; the page gets it from the record, since no goods
    // page was visited on the way.
    EXPECT_EQ(pay->viewModel()->productID(), "7");
    // The record's group goes with it, so the detail after payment is that group's.
    EXPECT_EQ(pay->viewModel()->groupID(), "4");
}

// The unpaid record's own order is paid, not a new one, and the group it fills is the
// one shown a second later.
TEST_F(MyGroupBuys, PayingAnUnpaidRecordFormsItsGroupAndShowsIt) {
    // Noted before the payment; the price of ￥8.00 must then be missing from it as 800 cents.
    const qint64 before = balance(10001);
    JQXMyCustomerViewController *page = openList();
    auto *pay = openWith<JQXPayOrderViewController>(card(page, 0)->leftBtn()); // "去支付"
    ASSERT_TRUE(pay);
    ASSERT_TRUE(pay->payButton());
    ASSERT_TRUE(test::tap(pay->payButton()));
    // As in the purchase test above, the requests of a payment follow one another and need more
    // than one round.
    for (int i = 0; i < 3; ++i) {
        awaitAnswers();
        test::processEvents();
    }
    EXPECT_EQ(hudTitle(), "支付成功");
    // The requests the server received show what was paid: one payment for the order number the
    // record already had, and no call that adds an order. The count is asserted first, as
    // trades[0] needs an entry.
    const auto trades = requestsTo("shop/trade/pay");
    ASSERT_EQ(trades.size(), 1);
    EXPECT_EQ(fieldOf(trades[0], "orderId"), "20261210000014");
    EXPECT_EQ(fieldOf(trades[0], "payType"), "01");
    EXPECT_TRUE(requestsTo("main/order/add").isEmpty());
    EXPECT_EQ(balance(10001), before - 800);
    advance(JQXPayOrderViewController::kLeaveAfterMs);
    settle();
    auto *detail = tastePage<JQXMyGroupsDetailViewController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->viewModel()->groupID(), "4");
    ASSERT_TRUE(awaitAnswers());
    hudGone();
    // It is a group of two whose other place was already paid, so this payment completes it and
    // the status changes from unpaid to formed in one step.
    EXPECT_EQ(cell(detail, 1)->statusImageName(), "order_group_success");
    EXPECT_EQ(cell(detail, 2)->noteLabel()->text(), "对于诸位大侠的相助，团长感激涕零");
}

TEST_F(MyGroupBuys, AFormedRecordOpensTheDetailOfItsOrder) {
    JQXMyCustomerViewController *page = openList();
    auto *order = openWith<JQXOrderDetailViewController>(card(page, 2)->rightBtn()); // "查看订单详情"
    ASSERT_TRUE(order);
    ASSERT_TRUE(order->statusLabel());
    EXPECT_EQ(order->statusLabel()->text(), "待发货");
    // A refusal by the service would show its words as a tip, so an empty tip means that the order
    // was found.
    EXPECT_TRUE(test::currentTipText().isEmpty());
}

TEST_F(MyGroupBuys, TappingACardOpensItsGoodsPage) {
    JQXMyCustomerViewController *page = openList();
    // Taps the card itself and not one of its buttons, which have their own targets.
    ASSERT_TRUE(test::tap(card(page, 1)));
    settle();
    auto *web = tastePage<JQXTasteDetailViewController>();
    ASSERT_TRUE(web);
    EXPECT_TRUE(web->detailUrlString().endsWith("shop/taste/goods?id=6"));
    EXPECT_EQ(web->productID(), "6");
}

TEST_F(MyGroupBuys, ACancelAnswerRemovesTheRecordOfItsGroupWhereverItIsNow) {
    JQXMyCustomerViewController *page = openList();
    JQXMyCustomerViewModel *vm = page->viewModel();
    // Calls the view model directly, past the question the page asks. The answer can't come in
    // before awaitAnswers() runs the events, so the list can be changed in between.
    vm->requestDeleteGroup("4");
    // Meanwhile the list changed under it: another record came first.
    JQXMyCustomerMode other;
    other.aid = "77";
    // Pushes the record of group 4 from row 0 to row 1. A removal by the row remembered at sending
    // would take out "77"; looking for the group id removes the right one.
    vm->dataArray().prepend(other);
    ASSERT_TRUE(awaitAnswers());
    QStringList ids;
    for (const JQXMyCustomerMode &m : vm->dataArray())
        ids << m.aid;
    EXPECT_EQ(ids, (QStringList{"77", "1", "2", "3"}));
}

TEST_F(MyGroupBuys, ACancelAnswerForARecordThatHasGoneRemovesNothing) {
    JQXMyCustomerViewController *page = openList();
    JQXMyCustomerViewModel *vm = page->viewModel();
    vm->requestDeleteGroup("4");
    vm->dataArray().removeFirst(); // the record of group 4 left with a reload
    ASSERT_TRUE(awaitAnswers());
    // Four records less the one taken out by hand. A second removal by a remembered row 0 would
    // leave two.
    EXPECT_EQ(vm->dataArray().size(), 3);
    // -1 says that no row was removed, so there is none for the table to take out.
    EXPECT_EQ(vm->removedRow(), -1);
}

TEST_F(MyGroupBuys, ACancelAnswerThatIsNotAnObjectEndsTheWait) {
    JQXMyCustomerViewController *page = openList();
    // Set after the list has loaded and for the cancel address alone. The body is a JSON string,
    // quotes included, and so again not an object.
    answerMainWith({{"group/cancelgroups", "\"text\""}});
    ASSERT_TRUE(test::tap(card(page, 0)->rightBtn()));
    ASSERT_TRUE(test::pressAlertButton("确定"));
    ASSERT_TRUE(awaitAnswers());
    EXPECT_EQ(test::currentTipText(), kNetworkTip);
    EXPECT_FALSE(test::isHudShowing(page->view()));
    // The cancelling wasn't confirmed by a usable answer, so the record stays in the list.
    EXPECT_EQ(page->viewModel()->dataArray().size(), 4);
}

TEST_F(MyGroupBuys, CancellingAsksThenRemovesTheRecordOnce) {
    JQXMyCustomerViewController *page = openList();
    ASSERT_TRUE(test::tap(card(page, 0)->rightBtn()));
    ASSERT_TRUE(test::currentAlert());
    EXPECT_EQ(test::currentAlert()->message, "是否删除订单");
    // Declining must send nothing, and the same button must be able to ask a second time.
    ASSERT_TRUE(test::pressAlertButton("取消"));
    EXPECT_EQ(requestsTo("main/group/cancelgroups").size(), 0);
    ASSERT_TRUE(test::tap(card(page, 0)->rightBtn()));
    ASSERT_TRUE(test::pressAlertButton("确定"));
    ASSERT_TRUE(awaitAnswers());
    hudGone();
    EXPECT_EQ(statuses(page), (QStringList{"正在开团", "团购成功", "组团失败"}));
    // Coming back lists from page 1 again, nothing twice.
    page->loadList();
    ASSERT_TRUE(awaitAnswers());
    // A reload of page 1 replaces the records; adding to them would give 3 + 3 = 6.
    EXPECT_EQ(page->viewModel()->dataArray().size(), 3);
}

TEST_F(MyGroupBuys, PagesComeTenAtATime) {
    for (int i = 0; i < 12; ++i) {
        // The group goes in first because its place needs the new id. Its end in 2099 keeps it
        // from running out during the test, which would turn it into a failed record.
        const qint64 group = db().insert("INSERT INTO group_buys (product_id, leader_id, group_num, group_price_cents,"
                                         " hour, start_at, end_at, state, taken, paid) VALUES (3, 10002, 2, 990, 24,"
                                         " '2020-01-01 00:00:00', '2099-01-01 00:00:00', 1, 1, 0)");
        EXPECT_GE(
            db().insert("INSERT INTO group_places (group_id, user_id, seq, state, add_time) VALUES (?, 10001, 1, 0,"
                        " '2020-01-01 00:00:00')",
                        {group}),
            0);
    }
    JQXMyCustomerViewController *page = openList();
    EXPECT_EQ(page->viewModel()->dataArray().size(), 10);
    // True means that a further page was asked for. With the four records the account starts with
    // there are 4 + 12 = 16, so page 1 brings ten and page 2 the other six.
    EXPECT_TRUE(page->viewModel()->loadMore());
    ASSERT_TRUE(awaitAnswers());
    EXPECT_EQ(page->viewModel()->dataArray().size(), 16);
    const auto asked = requestsTo("main/group/groups");
    EXPECT_EQ(fieldOf(asked.last(), "pageNumber"), "2");
    EXPECT_EQ(fieldOf(asked.last(), "pageSize"), "10");
}

TEST_F(MyGroupBuys, NoRecordsOfferTheButtonToTheHometownGoods) {
    // Takes away the account's places and leaves the groups themselves, which is enough to empty
    // the list: it goes by membership.
    EXPECT_GE(db().exec("DELETE FROM group_places WHERE user_id = 10001"), 0);
    JQXMyCustomerViewController *page = openList();
    EXPECT_TRUE(page->viewModel()->dataArray().isEmpty());
    // The spaces on both sides are part of the button's text and are needed to find it.
    QWidget *buy = test::findByText(page->view(), "      立即购买       ");
    ASSERT_TRUE(buy);
    ASSERT_TRUE(test::tap(buy));
    settle();
    EXPECT_EQ(tabs()->selectedIndex(), int(JQXTableBarController::kHometasteTab));
    EXPECT_EQ(tasteNav()->viewControllers().size(), 1);
}

} // namespace
} // namespace goods_test
