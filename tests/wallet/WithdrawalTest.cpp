// The withdrawal page and what stands beside it.
#include "WalletTest.h"

#include "core/models/JQXDrawRecordModel.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "wallet/JQXAccountRecordViewController.h"
#include "wallet/JQXDrawMoneyViewController.h"
#include "wallet/JQXDrawMoneyViewModel.h"
#include "wallet/JQXDrawRecordTableViewCell.h"

using namespace wallet_test;

namespace {

// Checks the withdrawal page's choice of amount and its balance display, the records page's title
// and how a record row fills itself, without sending a withdrawal. The tests of the withdrawal
// page go through openWithdrawal, which hands over the balance and the view model before the push
// loads the page. They then call the page directly and read its labels. The record row is a cell
// on its own, outside any table.
class WithdrawalTest : public WalletTest {
protected:
    JQXDrawMoneyViewController *openWithdrawal(const QString &balance) {
        auto *page = new JQXDrawMoneyViewController;
        page->setSurplusMoney(balance);
        page->setViewModel(new JQXDrawMoneyViewModel);
        push(page);
        return page;
    }
};

// The tag of the tapped button becomes count(), and tapping the chosen button again takes the
// choice back: tag 1 gives 1, tag 3 gives 3, tag 3 once more gives 0.
TEST_F(WithdrawalTest, AmountButtonsAreChosenOneAtATime) {
    JQXDrawMoneyViewController *page = openWithdrawal(QStringLiteral("128.50"));
    QList<ui::Button *> amounts;
    for (int tag : {1, 2, 3}) {
        auto *b = new ui::Button(page->view());
        b->setTag(tag);
        amounts << b;
    }
    // QIcon has no equality operator, so both icons are drawn at the same size and compared as
    // images.
    const auto shows = [](ui::Button *b, const char *picture) {
        return b->image().pixmap(20).toImage() == QIcon(resourceImage(QLatin1String(picture))).pixmap(20).toImage();
    };

    page->moneySelect(amounts[0]);
    EXPECT_EQ(page->count(), 1);
    EXPECT_TRUE(shows(amounts[0], "orderCenter_selected"));
    page->moneySelect(amounts[2]);
    EXPECT_EQ(page->count(), 3);
    EXPECT_TRUE(shows(amounts[0], "orderCenter_unSelected"));
    EXPECT_TRUE(shows(amounts[2], "orderCenter_selected"));
    page->moneySelect(amounts[2]);
    EXPECT_EQ(page->count(), 0);
    EXPECT_TRUE(shows(amounts[2], "orderCenter_unSelected"));
}

// The text is shown as given: "6.8" is not padded to "6.80".
TEST_F(WithdrawalTest, ShowsTheBalanceAsHandedOver) {
    JQXDrawMoneyViewController *page = openWithdrawal(QStringLiteral("6.8"));
    EXPECT_EQ(page->moneyView()->rightTitleLabel()->text(), QStringLiteral("6.8"));
    EXPECT_TRUE(navigation()->isNavigationBarHidden());
}

TEST_F(WithdrawalTest, TheBareRecordsPageHasItsTitle) {
    auto *page = new JQXAccountRecordViewController;
    push(page);
    EXPECT_EQ(page->navigationBarView()->titleLabel()->text(), QStringLiteral("提现记录"));
}

TEST_F(WithdrawalTest, ARecordRowShowsWhatTheServiceSentAndItsStatus) {
    JQXDrawRecordTableViewCell cell;
    JQXDrawRecordModel record;
    record.money = QStringLiteral("12.3");
    record.addTime = QStringLiteral("2025-12-03 18:22:45");
    record.status = 3;
    cell.setCellData(record);
    EXPECT_EQ(cell.moneyLabel()->text(), QStringLiteral("金额：12.3"));
    EXPECT_EQ(cell.dateLabel()->text(), QStringLiteral("2025-12-03 18:22:45"));
    EXPECT_EQ(cell.statusLabel()->text(), QStringLiteral("提现成功"));
    EXPECT_EQ(cell.statusLabel()->textColor(), QColor("#09ba07"));

    // A reused row never keeps the status of the record it showed before.
    record.status = 9;
    // The same cell is filled twice, so both text and colour must be set again for a status the
    // row doesn't know, here 9 after 3.
    cell.setCellData(record);
    EXPECT_EQ(cell.statusLabel()->text(), QStringLiteral("未知状态"));
    EXPECT_EQ(cell.statusLabel()->textColor(), QColor("#888888"));
}

} // namespace
