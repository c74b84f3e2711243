// Withdrawing, end to end: from the balance through the check and the confirmation to
// the record; and the identity road an unchecked account takes first.
#include "WalletTest.h"

#include "core/net/JsonMap.h"
#include "kits/ecommerce/LocalECommerceKit.h"
#include "platform/device/FileChooser.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "wallet/JQXAuthenticationController.h"
#include "wallet/JQXBalanceViewController.h"
#include "wallet/JQXDrawMoneyViewController.h"
#include "wallet/JQXDrawRecordTableViewCell.h"
#include "wallet/JQXDrawRecordViewController.h"
#include "wallet/JQXTakePhotoController.h"

using namespace wallet_test;

namespace {

// Walks the withdrawal through the real pages: log in, open the balance from "关于我", go on to the
// withdrawal page, type an amount and let the service check the account. Depending on the answer
// the page asks for confirmation, sends the user to hand in an identity card, or shows a tip. The
// tests compare what the pages show with the requests the service recorded. Waiting for idle comes
// before reading results, and settling before asking which page is on top. The last tests cover
// the records list alone: paging, a failed page and an empty account.
class WithdrawingRoadTest : public WalletTest {
protected:
    void TearDown() override {
        // The queued answers are static and would outlive the fixture, so one left over by a
        // failed test could be handed to the next.
        device::FileChooser::clearAnswersForTesting();
        WalletTest::TearDown();
    }

    // Returns null when either page fails to open, so callers assert the result before using it.
    // The checks here are EXPECT because ASSERT can't be used in a function that returns a value.
    JQXDrawMoneyViewController *openWithdrawal(const Account &account) {
        logIn(account);
        EXPECT_TRUE(tapMeRow(0));
        EXPECT_TRUE(waitIdle());
        balance = top<JQXBalanceViewController>();
        if (!balance)
            return nullptr;
        EXPECT_TRUE(test::tap(balance->drawButton()));
        EXPECT_TRUE(waitIdle());
        settle();
        return top<JQXDrawMoneyViewController>();
    }
    // Stops at the answer to the account check; what follows, an alert or a tip, is for the caller
    // to look at.
    void confirmAmount(JQXDrawMoneyViewController *page, const QString &amount) {
        ASSERT_TRUE(test::typeText(page->moneyTextField(), amount));
        ASSERT_TRUE(test::tap(page->sureBtn()));
        // Must be read before waitIdle, while the check is still under way: the page shows it is
        // busy and the disabled button keeps a second tap from sending another check.
        EXPECT_TRUE(test::isHudShowing(page->view()));
        EXPECT_FALSE(page->sureBtn()->isEnabled());
        ASSERT_TRUE(waitIdle());
        EXPECT_FALSE(test::isHudShowing(page->view()));
    }

    QPointer<JQXBalanceViewController> balance;
};

TEST_F(WithdrawingRoadTest, AWithdrawalFreezesTheMoneyAndHeadsTheRecords) {
    JQXDrawMoneyViewController *page = openWithdrawal(kRich);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->moneyView()->rightTitleLabel()->text(), QStringLiteral("128.50"));
    confirmAmount(page, QStringLiteral("5.5"));
    const auto alert = test::currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, QStringLiteral("提示"));
    EXPECT_EQ(alert->message, QStringLiteral("确认提现？"));
    // At this point only the check has gone out; the withdrawal itself waits for the answer to the
    // alert.
    EXPECT_TRUE(requestsTo(QStringLiteral("main/trade/withdraw/apply")).isEmpty());
    const auto check = requestsTo(QStringLiteral("main/trade/withdraw/checkBingdCard"));
    ASSERT_EQ(check.size(), 1);
    EXPECT_EQ(fieldOf(check.first(), QStringLiteral("token")), token());
    // Null, not merely empty, means the field was absent from the request.
    EXPECT_TRUE(fieldOf(check.first(), QStringLiteral("source")).isNull());

    // A failed ASSERT inside the helper leaves only the helper, so the wrapper is needed to stop
    // this test as well.
    ASSERT_NO_FATAL_FAILURE(confirmWithdrawal(QStringLiteral("5.5")));
    EXPECT_EQ(topPage(), page);
    EXPECT_EQ(page->moneyTextField()->text(), QStringLiteral("5.5"));
    ASSERT_TRUE(waitIdle());
    // What is left to withdraw, no longer what there was.
    EXPECT_EQ(page->moneyView()->rightTitleLabel()->text(), QStringLiteral("123.00"));
    letTipGo();

    navigation()->popViewController(true);
    settle();
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(topPage(), balance.data());
    // The balance page must show fresh figures after the return: 128.50 less 5.50 leaves 123.00,
    // and the frozen 25.50 is the 5.50 on top of 20.00 frozen before.
    EXPECT_EQ(balance->balanceMoneyView()->rightTitleLabel()->text(), QStringLiteral("123.00"));
    EXPECT_EQ(balance->frozenMoneyView()->rightTitleLabel()->text(), QStringLiteral("25.50"));

    ASSERT_TRUE(test::tap(balance->recordView()));
    settle();
    ASSERT_TRUE(waitIdle());
    auto *records = top<JQXDrawRecordViewController>();
    ASSERT_TRUE(records);
    // The newest record comes first, so row 0 is the withdrawal just made. Its amount reads 5.50
    // although 5.5 was typed.
    auto *first = qobject_cast<JQXDrawRecordTableViewCell *>(records->tableView()->cellForRow(ui::IndexPath(0, 0)));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->moneyLabel()->text(), QStringLiteral("金额：5.50"));
    EXPECT_EQ(first->statusLabel()->text(), QStringLiteral("正在审核"));
    EXPECT_EQ(first->dateLabel()->text(), QStringLiteral("2026-01-01 09:00:00"));
}

TEST_F(WithdrawingRoadTest, CancellingTheConfirmationSendsNothing) {
    JQXDrawMoneyViewController *page = openWithdrawal(kRich);
    ASSERT_TRUE(page);
    confirmAmount(page, QStringLiteral("3"));
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("取消")));
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(requestsTo(QStringLiteral("main/trade/withdraw/apply")).isEmpty());
    // The button has to come back after a cancel, or the user could not try again without leaving
    // the page.
    EXPECT_TRUE(page->sureBtn()->isEnabled());
}

TEST_F(WithdrawingRoadTest, ACheckThatFailsInTransportSaysSo) {
    JQXDrawMoneyViewController *page = openWithdrawal(kRich);
    ASSERT_TRUE(page);
    // Set only once the page is open, and for this route alone, so the road up to the check runs
    // undisturbed.
    server().setFault(QStringLiteral("main/trade/withdraw/checkBingdCard"), server::Fault{server::FaultKind::Html500});
    confirmAmount(page, QStringLiteral("3"));
    EXPECT_EQ(test::currentTipText(), QStringLiteral("请检查网络设置"));
    // A failed check must not pass for a good one: no confirmation appears, and the button is free
    // for another try.
    EXPECT_FALSE(test::currentAlert().has_value());
    EXPECT_TRUE(page->sureBtn()->isEnabled());
}

// The answer is JSON labelled as plain text; an alert shows that the page still parsed it.
TEST_F(WithdrawingRoadTest, TheCheckIsReadAlsoAsPlainText) {
    JQXDrawMoneyViewController *page = openWithdrawal(kRich);
    ASSERT_TRUE(page);
    server().setFault(QStringLiteral("main/trade/withdraw/checkBingdCard"),
                      server::Fault{server::FaultKind::JsonAsTextPlain});
    confirmAmount(page, QStringLiteral("3"));
    ASSERT_TRUE(test::currentAlert().has_value());
}

TEST_F(WithdrawingRoadTest, AnUncheckedAccountHandsInItsCardAndComesBack) {
    // Swapped before the withdrawal page opens; the unique_ptr hands ownership of the kit to Kits.
    kits::Kits::instance().setECommerce(std::make_unique<kits::LocalECommerceKit>());
    JQXDrawMoneyViewController *page = openWithdrawal(kUnchecked);
    ASSERT_TRUE(page);
    confirmAmount(page, QStringLiteral("3"));
    auto alert = test::currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, QStringLiteral("温馨提示"));
    EXPECT_EQ(alert->message, QStringLiteral("请先完成身份验证"));
    EXPECT_EQ(alert->buttons, (QStringList{QStringLiteral("取消"), QStringLiteral("确定")}));
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("确定")));
    settle();
    auto *notice = top<JQXAuthenticationController>();
    ASSERT_TRUE(notice);
    EXPECT_EQ(navigation()->navigationBar()->title(), QStringLiteral("身份验证"));
    ASSERT_TRUE(test::tap(notice->photoButton()));
    settle();
    auto *photos = top<JQXTakePhotoController>();
    ASSERT_TRUE(photos);

    const QString files[] = {pictureFile(QStringLiteral("front.png"), Qt::darkCyan),
                             pictureFile(QStringLiteral("back.png"), Qt::darkYellow)};
    for (int side : {0, 1}) {
        // The answer has to be in the queue before the tap that opens the chooser.
        device::FileChooser::queueAnswerForTesting({files[side]});
        ui::ScrollView *scroll = photos->scrollView();
        // The second button is reached by scrolling to the end, the first from the top; a tap
        // needs its target in view.
        scroll->setContentOffset(side == 1 ? scroll->maximumContentOffset() : QPointF());
        ASSERT_TRUE(test::tap(photos->photoButton(JQXTakePhotoController::Slot(side))));
        ASSERT_TRUE(
            test::waitUntil([&] { return !photos->imageView(JQXTakePhotoController::Slot(side))->image().isNull(); }));
    }
    ASSERT_TRUE(test::tap(test::find<ui::Button>(navigation()->navigationBar(), QStringLiteral("submitButton"))));
    // Waits for the submission itself first, because waitIdle alone could return before anything
    // had been sent.
    ASSERT_TRUE(
        test::waitUntil([&] { return !requestsTo(QStringLiteral("test/trade/withdraw/bingdCard")).isEmpty(); }));
    ASSERT_TRUE(waitIdle());

    const auto uploads = requestsTo(QStringLiteral("images/upload"));
    ASSERT_EQ(uploads.size(), 2);
    for (const auto &upload : uploads) {
        EXPECT_EQ(fieldOf(upload, QStringLiteral("space")), QStringLiteral("jqxprivate"));
        EXPECT_EQ(fieldOf(upload, QStringLiteral("dir")), QStringLiteral("member/idcard/yunduo10007"));
    }
    // Read before the clock is advanced below, since the file names carry the time of the
    // submission. arg() fills both %1 places with the same stamp, leaving the endings -0 and -1 to
    // tell the two sides apart.
    const QString stamp = clock().currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    const auto submission = requestsTo(QStringLiteral("test/trade/withdraw/bingdCard")).first();
    EXPECT_EQ(
        fieldOf(submission, QStringLiteral("path")),
        QStringLiteral("/member/idcard/yunduo10007/ios-%1-0.jpg,/member/idcard/yunduo10007/ios-%1-1.jpg").arg(stamp));
    EXPECT_EQ(test::currentTipText(), QStringLiteral("成功，请等待审核"));
    // Asked outside the pages, so this reads the service's own state after the submission rather
    // than what a page shows.
    EXPECT_EQ(json::int64(mainGet(QStringLiteral("trade/withdraw/checkBingdCard")), u"code"), 20002);

    // Brackets the delay: 100 ms short of it the photo page is still on top, and the next 100 ms
    // complete it.
    advance(JQXTakePhotoController::kReturnDelayMs - 100);
    EXPECT_EQ(topPage(), photos);
    advance(100);
    settle();
    // The return skips the notice page and lands on the very page that was left, with the typed
    // amount kept. The stack is back to three: "关于我", balance and withdrawal.
    EXPECT_EQ(topPage(), page);
    EXPECT_EQ(page->moneyTextField()->text(), QStringLiteral("3"));
    EXPECT_TRUE(navigation()->isNavigationBarHidden());
    EXPECT_EQ(navigation()->viewControllers().size(), 3);
}

TEST_F(WithdrawingRoadTest, TheRecordsComeTenAPage) {
    logIn(kRich);
    ASSERT_TRUE(tapMeRow(0));
    ASSERT_TRUE(waitIdle());
    auto *page = new JQXDrawRecordViewController;
    page->setViewModel(new JQXDrawRecordViewModel);
    push(page);
    ASSERT_TRUE(waitIdle());
    ui::TableView *table = page->tableView();
    EXPECT_EQ(table->numberOfRows(0), 10);
    const auto firstPage = requestsTo(QStringLiteral("main/advance/record"));
    ASSERT_EQ(firstPage.size(), 1);
    EXPECT_EQ(fieldOf(firstPage.first(), QStringLiteral("pageSize")), QStringLiteral("10"));
    EXPECT_EQ(fieldOf(firstPage.first(), QStringLiteral("pageNumber")), QStringLiteral("1"));

    // A failed pull-up keeps the list and asks for the same page next time.
    server().setFault(QStringLiteral("main/advance/record"), server::Fault{server::FaultKind::Html500});
    // Called directly in place of the pull-up gesture.
    page->nextPage();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(test::currentTipText(), kNetworkTip);
    EXPECT_EQ(table->numberOfRows(0), 10);
    server().clearFaults();
    letTipGo();
    page->nextPage();
    ASSERT_TRUE(waitIdle());
    // The second page adds its 4 records to the 10 already listed.
    EXPECT_EQ(table->numberOfRows(0), 14);
    const auto asked = requestsTo(QStringLiteral("main/advance/record"));
    // Request 0 was the first load, 1 the failed pull-up and 2 the retry. Both later ones ask for
    // page 2, so the page number moves on only after a success.
    EXPECT_EQ(fieldOf(asked.at(1), QStringLiteral("pageNumber")), QStringLiteral("2"));
    EXPECT_EQ(fieldOf(asked.at(2), QStringLiteral("pageNumber")), QStringLiteral("2"));

    page->refreshHttp();
    ASSERT_TRUE(waitIdle());
    // A refresh starts over with the first page and replaces the list; appending would give 24
    // rows.
    EXPECT_EQ(table->numberOfRows(0), 10);
}

TEST_F(WithdrawingRoadTest, AnAccountWithoutRecordsSaysSo) {
    logIn(kUnbound);
    auto *page = new JQXDrawRecordViewController;
    page->setViewModel(new JQXDrawRecordViewModel);
    push(page);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(test::currentTipText(), QStringLiteral("暂无信息"));
    EXPECT_EQ(page->tableView()->numberOfRows(0), 0);
    EXPECT_FALSE(page->tableView()->refreshFooter()->isVisible());
    EXPECT_FALSE(test::isHudShowing(page->view()));
    // The words once: the list's own only after the tip has gone.
    const auto listSays = [&] {
        auto *empty = qobject_cast<ui::Label *>(test::findWidget(page->view(), QStringLiteral("noDataLabel")));
        return empty && empty->isVisible();
    };
    EXPECT_FALSE(listSays());
    letTipGo();
    EXPECT_TRUE(test::currentTipText().isEmpty());
    EXPECT_TRUE(listSays());
}

} // namespace
