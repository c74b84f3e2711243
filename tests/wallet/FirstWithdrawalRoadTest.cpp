// A new account's first withdrawal, clicked through from the tab bar against the
// stand-in service: the money from a friend's peaches sold on the sell page, the
// payout pass code and its binding, the identity photos and their review, the
// withdrawal and its record.
#include "DrawingCheck.h"
#include "WalletTest.h"

#include "Recorder.h"

#include "app/JQXTableBarController.h"
#include "core/net/Httphelper.h"
#include "core/net/JsonMap.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/pages/NavigatonBarView.h"
#include "kits/ecommerce/LocalECommerceKit.h"
#include "platform/device/FileChooser.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "wallet/JQXAuthenticationController.h"
#include "wallet/JQXBalanceViewController.h"
#include "wallet/JQXDrawMoneyViewController.h"
#include "wallet/JQXDrawRecordTableViewCell.h"
#include "wallet/JQXDrawRecordViewController.h"
#include "wallet/JQXMyPeachViewController.h"
#include "wallet/JQXSellPeachViewController.h"
#include "wallet/JQXTakePhotoController.h"

#include <QRegularExpression>

using namespace wallet_test;

namespace {

class WalletFirstWithdrawalRoad : public WalletTest {
protected:
    void SetUp() override {
        WalletTest::SetUp();
        kits::Kits::instance().setECommerce(std::make_unique<kits::LocalECommerceKit>());
    }
    void TearDown() override {
        // The queued answers are static, so one left over from a test that stopped half-way would
        // be handed to the next test.
        device::FileChooser::clearAnswersForTesting();
        WalletTest::TearDown();
    }

    // The "关于我" tab's stack once the program's tab bar is up.
    ui::NavigationController *mineNav() const {
        // Null until the test body has set the tab bar, and null too if the tab holds something
        // other than a navigation controller.
        return tabs ? qobject_cast<ui::NavigationController *>(
                          tabs->viewControllers().value(JQXTableBarController::kMineTab))
                    : nullptr;
    }
    ui::ViewController *shown() const { return mineNav() ? mineNav()->topViewController() : nullptr; }
    // Null when the page on top is of another type, so an ASSERT_TRUE on the result also checks
    // where the last tap led.
    template <typename Page> Page *shownAs() const { return qobject_cast<Page *>(shown()); }
    // A tap, the requests it sends, the push or pop it starts (some only on an
    // answer) and what the new page asks for.
    bool tapAndWait(QWidget *target) {
        // The first wait covers requests that must be answered before a page is pushed or popped,
        // settle() lets that transition finish, and the second wait covers what the new page
        // loads. The last waitIdle() stands first in the return expression so that it runs even if
        // the tap or the first wait failed.
        const bool tapped = test::tap(target);
        const bool answered = waitIdle();
        settle();
        return waitIdle() && answered && tapped;
    }
    // A null page, or one without its own bar, gives false instead of a crash.
    bool tapBack(JQXBaseViewController *page) {
        return page && page->navigationBarView() && tapAndWait(page->navigationBarView()->leftButton());
    }
    // The seeded account gives the new one peaches, as a friend would from its pages.
    bool giftFromFriend(const QString &accountId, int count) {
        // The friend's token goes straight into the request fields and nobody logs in here, so the
        // session stays with the new account.
        test::Recorder<QJsonValue> gift(
            Httphelper::AFPOST(communityHost() + QStringLiteral("flowers/add"),
                               {{QStringLiteral("token"), server().issueTokenForTesting(kRich.mobile)},
                                {QStringLiteral("accountId"), accountId},
                                {QStringLiteral("flowersnum"), QString::number(count)},
                                {QStringLiteral("content"), QStringLiteral("送你桃子")},
                                {QStringLiteral("type"), QStringLiteral("2")}}));
        // Waits for the call to end first, then makes sure there is an answer before last() reads
        // it; a call that failed leaves no value to look at.
        return test::waitUntil([&] { return gift.finished(); }) && !gift.values.empty() && json::isSuccess(gift.last());
    }

    // Empty until the test assigns it, which mineNav() relies on.
    QPointer<JQXTableBarController> tabs;
};

TEST_F(WalletFirstWithdrawalRoad, ANewAccountSellsPeachesWithdrawsAndFindsTheRecord) {
    const QString phone = QStringLiteral("13600136002");
    ASSERT_TRUE(registerAndLogIn(phone, QStringLiteral("peach_2026")));
    const QString accountId = JQXUserInfoManagerShared::sharedInstance().readAccountId();
    ASSERT_FALSE(accountId.isEmpty());
    // Given before any page exists, so the first load of the peach page already shows 300.
    ASSERT_TRUE(giftFromFriend(accountId, 300));

    tabs = new JQXTableBarController;
    window->setRootViewController(tabs);
    test::processEvents();
    ASSERT_TRUE(waitIdle());
    ASSERT_TRUE(tapAndWait(tabs->tabBar()->itemView(JQXTableBarController::kMineTab)));
    auto *mine = shownAs<JQXMyAccountViewController>();
    ASSERT_TRUE(mine);

    // The gift sold on "我要卖桃": 300 peaches at a cent each.
    ASSERT_TRUE(tapAndWait(test::cellAt(mine->tableView(), 0, 1)));
    auto *peaches = shownAs<JQXMyPeachViewController>();
    ASSERT_TRUE(peaches);
    EXPECT_EQ(peaches->norPeach()->rightTitleLabel()->text(), QStringLiteral("300"));
    ASSERT_TRUE(tapAndWait(peaches->sellButton()));
    auto *sell = shownAs<JQXSellPeachViewController>();
    ASSERT_TRUE(sell);
    // The code button's title and its count-down show whole.
    const auto cutTexts = [](QWidget *page) {
        // Keeps just the faults that begin with "cut:" and joins them line by line. An empty
        // string means that no text is cut off, and on a failure the comparison prints the texts
        // concerned.
        QStringList cut;
        for (const QString &fault : test::DrawingCheck{}.faults(page))
            if (fault.startsWith(QLatin1String("cut:")))
                cut << fault;
        return cut.join(QLatin1Char('\n')).toStdString();
    };
    EXPECT_EQ(cutTexts(sell->view()), "");
    // The count has to be there before the code is asked for, because the page refuses a code
    // request without one.
    ASSERT_TRUE(test::typeText(sell->sellCountField(), QStringLiteral("300")));
    ASSERT_TRUE(tapAndWait(sell->verificationBtn()));
    ASSERT_FALSE(server().lastSmsCode(phone).isEmpty());
    // One second into a count-down from 60 leaves 59.
    advance(1000);
    EXPECT_EQ(sell->verificationBtn()->currentTitle(), QStringLiteral("剩余59秒"));
    EXPECT_EQ(cutTexts(sell->view()), "");
    letTipGo();
    // The code is read back from the service, which stands in for the user's phone.
    ASSERT_TRUE(test::typeText(sell->verificationField(), server().lastSmsCode(phone)));
    ASSERT_TRUE(tapAndWait(sell->sellBtn()));
    EXPECT_EQ(test::currentTipText(), QStringLiteral("卖桃成功"));
    // The sale page goes back by itself after this delay. Then settle() finishes the pop, and the
    // wait lets the peach page load its new count before it is read.
    advance(JQXSellPeachViewController::kBackDelayMs);
    settle();
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(shown(), peaches);
    EXPECT_EQ(peaches->norPeach()->rightTitleLabel()->text(), QStringLiteral("0"));
    letTipGo();
    ASSERT_TRUE(tapBack(peaches));
    ASSERT_EQ(shown(), mine);

    // "我的零钱": the first "我要提现" gives the pass code that binds the payout channel.
    ASSERT_TRUE(tapAndWait(test::cellAt(mine->tableView(), 0, 0)));
    // A guarded pointer, since this page stays under others for most of the test: if it were
    // destroyed, the later comparisons with shown() would fail on null.
    QPointer<JQXBalanceViewController> balance = shownAs<JQXBalanceViewController>();
    ASSERT_TRUE(balance);
    EXPECT_FALSE(tabs->tabBar()->isVisible());
    // 300 peaches at 0.01 each make 3.00.
    EXPECT_EQ(balance->balanceMoneyView()->rightTitleLabel()->text(), QStringLiteral("3.00"));
    EXPECT_EQ(balance->frozenMoneyView()->rightTitleLabel()->text(), QStringLiteral("0.00"));
    ASSERT_TRUE(tapAndWait(balance->drawButton()));
    ASSERT_EQ(shown(), balance.data()) << "an unbound channel shows the pass code first";
    EXPECT_TRUE(balance->bgView()->isVisible());
    // Kept to compare with the code shown on the second try, which must be the same.
    const QString passCode = balance->commandLabel()->text();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^口令号：[0-9]{6}$")).match(passCode).hasMatch())
        << passCode.toStdString();
    ASSERT_TRUE(test::tap(balance->bgView()));
    EXPECT_FALSE(balance->bgView()->isVisible());

    // The user sends the code to the service's account; until the operator has bound
    // the channel, "我要提现" shows the same code again.
    const qint64 bindMs = server::Options().payoutBindSecs * 1000;
    // Stops one second short of the binding time, where the channel must still be unbound; the
    // advance(1000) further down completes it. The time comes from the service's default options,
    // so the test follows a change there.
    advance(bindMs - 1000);
    ASSERT_TRUE(tapAndWait(balance->drawButton()));
    ASSERT_EQ(shown(), balance.data());
    EXPECT_TRUE(balance->bgView()->isVisible());
    EXPECT_EQ(balance->commandLabel()->text(), passCode);
    ASSERT_TRUE(test::tap(balance->bgView()));
    advance(1000);
    ASSERT_TRUE(tapAndWait(balance->drawButton()));
    QPointer<JQXDrawMoneyViewController> withdrawal = shownAs<JQXDrawMoneyViewController>();
    ASSERT_TRUE(withdrawal);
    EXPECT_FALSE(balance->bgView()->isVisible());
    EXPECT_EQ(withdrawal->moneyView()->rightTitleLabel()->text(), QStringLiteral("3.00"));

    // No identity card yet: the check leads to the notice and the photos.
    ASSERT_TRUE(test::typeText(withdrawal->moneyTextField(), QStringLiteral("2")));
    // 2 is the smallest amount the page lets through, and it leaves 1.00 of the 3.00 to check at
    // the end.
    ASSERT_TRUE(tapAndWait(withdrawal->sureBtn()));
    auto alert = test::currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, QStringLiteral("温馨提示"));
    EXPECT_EQ(alert->message, QStringLiteral("请先完成身份验证"));
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("确定")));
    settle();
    auto *notice = shownAs<JQXAuthenticationController>();
    ASSERT_TRUE(notice);
    ASSERT_TRUE(tapAndWait(notice->photoButton()));
    auto *photos = shownAs<JQXTakePhotoController>();
    ASSERT_TRUE(photos);
    // Indexed by the side below, so the order here must match the enumerators: Front has to be 0
    // and Back 1.
    const QString files[] = {pictureFile(QStringLiteral("front.png"), Qt::darkCyan),
                             pictureFile(QStringLiteral("back.png"), Qt::darkYellow)};
    for (auto side : {JQXTakePhotoController::Front, JQXTakePhotoController::Back}) {
        // Queued before the tap, because the tap opens the chooser that takes the answer.
        device::FileChooser::queueAnswerForTesting({files[side]});
        ui::ScrollView *scroll = photos->scrollView();
        // The back's button is tapped with the page scrolled to its end, the front's with it at
        // the top.
        scroll->setContentOffset(side == JQXTakePhotoController::Back ? scroll->maximumContentOffset() : QPointF());
        ASSERT_TRUE(test::tap(photos->photoButton(side)));
        ASSERT_TRUE(test::waitUntil([&] { return !photos->imageView(side)->image().isNull(); }));
    }
    ASSERT_TRUE(test::tap(test::find<ui::Button>(mineNav()->navigationBar(), QStringLiteral("submitButton"))));
    // The submission needs the addresses from both uploads, so the test waits for this route by
    // name and then for its answer.
    ASSERT_TRUE(waitForRequests(QStringLiteral("test/trade/withdraw/bingdCard"), 1));
    ASSERT_TRUE(waitIdle());
    const auto uploads = requestsTo(QStringLiteral("images/upload"));
    ASSERT_EQ(uploads.size(), 2);
    for (const auto &upload : uploads)
        EXPECT_EQ(fieldOf(upload, QStringLiteral("dir")), QStringLiteral("member/idcard/") + accountId);
    EXPECT_EQ(test::currentTipText(), JQXTakePhotoController::kAcceptedTip);
    advance(JQXTakePhotoController::kReturnDelayMs);
    settle();
    // The return skips both the photo page and the notice and lands on the withdrawal page, with
    // the typed amount still in its field.
    ASSERT_EQ(shown(), withdrawal.data());
    EXPECT_EQ(withdrawal->moneyTextField()->text(), QStringLiteral("2"));
    letTipGo();

    // Under review: "确认" shows the service's word and nothing is withdrawn.
    ASSERT_TRUE(tapAndWait(withdrawal->sureBtn()));
    EXPECT_FALSE(test::currentAlert().has_value());
    EXPECT_EQ(test::currentTipText(), QStringLiteral("身份证正在审核中"));
    EXPECT_TRUE(requestsTo(QStringLiteral("main/trade/withdraw/apply")).isEmpty());
    letTipGo();

    // Reviewed: the confirmation, then the withdrawal.
    advance(server::Options().identityReviewSecs * 1000);
    ASSERT_TRUE(tapAndWait(withdrawal->sureBtn()));
    alert = test::currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, JQXDrawMoneyViewController::kConfirmMessage);
    // A fatal failure inside the helper would return from the helper alone; this macro ends the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(confirmWithdrawal(QStringLiteral("2")));
    // Read right after the withdrawal, before a later step can move the clock, since the record's
    // date must match it to the second.
    const QString madeAt = clock().currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    letTipGo();

    // Back on the balance, the money frozen; its right button lists the withdrawal.
    ASSERT_TRUE(tapBack(withdrawal));
    ASSERT_EQ(shown(), balance.data());
    // 3.00 less the 2.00 withdrawn leaves 1.00, and the 2.00 moves to the frozen line while the
    // withdrawal is under review.
    EXPECT_EQ(balance->balanceMoneyView()->rightTitleLabel()->text(), QStringLiteral("1.00"));
    EXPECT_EQ(balance->frozenMoneyView()->rightTitleLabel()->text(), QStringLiteral("2.00"));
    ASSERT_TRUE(tapAndWait(balance->navigationBarView()->rightButton()));
    auto *records = shownAs<JQXDrawRecordViewController>();
    ASSERT_TRUE(records);
    ASSERT_EQ(records->tableView()->numberOfRows(0), 1);
    auto *row = qobject_cast<JQXDrawRecordTableViewCell *>(test::cellAt(records->tableView(), 0, 0));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->moneyLabel()->text(), QStringLiteral("金额：2.00"));
    EXPECT_EQ(row->statusLabel()->text(), QStringLiteral("正在审核"));
    EXPECT_EQ(row->dateLabel()->text(), madeAt);
}

} // namespace
