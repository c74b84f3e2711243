// What the wallet's pages refuse before anything is sent, in one table.
#include "WalletTest.h"

#include "core/ui/views/JQXCountDownButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextField.h"
#include "wallet/JQXBalanceViewController.h"
#include "wallet/JQXBalanceViewModel.h"
#include "wallet/JQXDrawMoneyViewController.h"
#include "wallet/JQXDrawMoneyViewModel.h"
#include "wallet/JQXSellMyPeachViewModel.h"
#include "wallet/JQXSellPeachViewController.h"
#include "wallet/JQXSendPeachViewController.h"
#include "wallet/JQXTakePhotoController.h"

#include <QImage>

#include <functional>

using namespace wallet_test;

namespace {

// Runs a table of inputs through the wallet's pages and checks, for each, whether an alert refused
// it and whether its request went out. A row holds a function that works on the fixture; the
// fixture's methods build a page, fill it in and, in most cases, press its button. The single test
// then waits for the traffic to end and compares the alert and the recorded requests with the row.
// Rows that must pass stand beside rows that must fail, so that a page refusing everything would
// be noticed too.
class InputRefusalsTest;

// In a row that must pass, the title is empty and the message is the refusal that must not appear.
struct RefusalCase {
    const char *name;
    // Takes the fixture by reference, for which the forward declaration above is enough; the
    // lambdas in the table are compiled after the full class.
    std::function<void(InputRefusalsTest &)> act;
    QString title; // of the alert; empty: no alert
    QString message;
    QString route; // the request the input leads to
    bool sent;     // whether it went out
    WALLET_ROW_NAME(RefusalCase)
};

// The methods are public because the table's lambdas call them from outside the class.
class InputRefusalsTest : public WalletTest, public ::testing::WithParamInterface<RefusalCase> {
public:
    void SetUp() override {
        WalletTest::SetUp();
        logIn(kRich);
    }

    // Hands the page back unpressed, so that a row can choose between the code button and the sale
    // button. The texts are set after the push, directly into the fields and without typing.
    JQXSellPeachViewController *sellPage(const QString &count, const QString &code) {
        auto *page = new JQXSellPeachViewController;
        page->setViewModel(new JQXSellMyPeachViewModel);
        page->setPeachCount(QStringLiteral("8650"));
        push(page);
        page->sellCountField()->setText(count);
        page->verificationField()->setText(code);
        return page;
    }
    // Sets a receiver first, so that the count is the one input that varies between the rows.
    void gift(const QString &count) {
        auto *page = new JQXSendPeachViewController;
        page->setPersonID(QStringLiteral("yunduo10002"));
        push(page);
        page->textField()->setText(count);
        test::tap(page->btn());
    }
    void withdraw(const QString &amount) {
        auto *page = new JQXDrawMoneyViewController;
        // Well above the amounts in the table that must pass, so the balance does not decide those
        // rows.
        page->setSurplusMoney(QStringLiteral("128.50"));
        page->setViewModel(new JQXDrawMoneyViewModel);
        push(page);
        page->moneyTextField()->setText(amount);
        test::tap(page->sureBtn());
    }
    // "我要提现" once the balance page shows the account's money.
    void withdrawWithBalanceOf(const Account &account, int peachesSold) {
        // Replaces the session that SetUp opened, so the page loads the balance of this account.
        logIn(account);
        // Selling peaches first raises the money; with 0 the account keeps what it was seeded
        // with.
        if (peachesSold > 0)
            sellPeaches(account.mobile, peachesSold);
        auto *page = new JQXBalanceViewController;
        page->setViewModel(new JQXBalanceViewModel);
        push(page);
        // The balance must have arrived before the button is pressed, or the row would test the
        // unknown balance instead.
        waitIdle();
        test::tap(page->drawButton());
    }
    void withdrawBeforeTheBalance() {
        // The slow answer keeps the balance unknown when the button is pressed straight after the
        // push. The page must then refuse just as it does for too little money.
        server().setFault(QStringLiteral("main/user/money"), server::Fault{server::FaultKind::Slow});
        auto *page = new JQXBalanceViewController;
        page->setViewModel(new JQXBalanceViewModel);
        push(page);
        test::tap(page->drawButton());
    }
    // Puts the pictures straight into the image views and calls the submit handler, so neither the
    // chooser nor a navigation bar is involved. A side left false keeps an empty view.
    void submitPhotos(bool front, bool back) {
        auto *page = new JQXTakePhotoController;
        push(page);
        QImage card(64, 40, QImage::Format_RGB32);
        card.fill(Qt::darkCyan);
        if (front)
            page->imageView(JQXTakePhotoController::Front)->setImage(card);
        if (back)
            page->imageView(JQXTakePhotoController::Back)->setImage(card);
        page->rightButtonClick();
    }
};

TEST_P(InputRefusalsTest, RefusesBeforeSending) {
    const RefusalCase &c = GetParam();
    c.act(*this);
    // Gives a request that should not have been sent the time to show up, so that its absence
    // below means something.
    waitIdle();
    const auto alert = test::currentAlert();
    if (c.title.isEmpty()) {
        // What comes next (a confirmation) may be an alert, but not the refusal.
        EXPECT_FALSE(alert && alert->message == c.message);
    } else {
        // Stops here when there is no alert, as the lines below read through the optional.
        ASSERT_TRUE(alert.has_value());
        EXPECT_EQ(alert->title, c.title);
        EXPECT_EQ(alert->message, c.message);
        // A refusal offers one button to close it and no way to go on.
        EXPECT_EQ(alert->buttons, QStringList{QStringLiteral("确定")});
    }
    // Compares in both directions: a refused input must leave the route unused, and an accepted
    // one must have reached it.
    EXPECT_EQ(!requestsTo(c.route).isEmpty(), c.sent);
}

const QString kAlert = QStringLiteral("温馨提示");
// The gift page titles its alert with this shorter word, while the other pages here use the one
// above.
const QString kHint = QStringLiteral("提示");
const QString kSellRoute = QStringLiteral("main/trade/peach/sell");
const QString kInputRefusalsGiftRoute = QStringLiteral("community/flowers/add");
const QString kCheckRoute = QStringLiteral("main/trade/withdraw/checkBingdCard");
const QString kAmountRefusal = QStringLiteral("请输入正确的金额");
const QString kGiftRefusal = QStringLiteral("请输出送桃数量");

// Builds both kinds of row from one flag. For "1.99" the flag is false, so the alert's title is
// expected and no check request; for "2" it is true, so the title is empty and the request must be
// seen. The text is captured by value, since the lambda runs long after this function has
// returned.
RefusalCase amount(const char *name, const QString &typed, bool passes) {
    return RefusalCase{name,
                       [typed](InputRefusalsTest &t) { t.withdraw(typed); },
                       passes ? QString() : kAlert,
                       kAmountRefusal,
                       kCheckRoute,
                       passes};
}
// Works like amount(), for the gift page: "0" expects the alert and no gift request, while "007"
// counts as 7 and must be sent.
RefusalCase giftCount(const char *name, const QString &typed, bool passes) {
    return RefusalCase{name,
                       [typed](InputRefusalsTest &t) { t.gift(typed); },
                       passes ? QString() : kHint,
                       kGiftRefusal,
                       kInputRefusalsGiftRoute,
                       passes};
}

// The rows sit close to the limits. Amounts of 1 and 1.99 are refused and 2 passes; 2.555 is
// refused for its third decimal, while 2.5 passes. For the balance, the same account is used
// twice: without a sale it is just under two and gets the alert, and selling a single peach, worth
// 0.01, is enough to let the request for the binding key go out. One picture is refused with the
// same message as none.
INSTANTIATE_TEST_SUITE_P(
    Inputs, InputRefusalsTest,
    ::testing::Values(
        RefusalCase{"CodeWithoutCount",
                    [](InputRefusalsTest &t) { test::tap(t.sellPage(QString(), QString())->verificationBtn()); },
                    kAlert, QStringLiteral("请输入卖桃数量"), QStringLiteral("main/public/getsigncode"), false},
        RefusalCase{"SaleWithoutCode",
                    [](InputRefusalsTest &t) { test::tap(t.sellPage(QStringLiteral("5"), QString())->sellBtn()); },
                    kAlert, QStringLiteral("数量或者验证码不能为空"), kSellRoute, false},
        RefusalCase{"SaleWithoutCount",
                    [](InputRefusalsTest &t) { test::tap(t.sellPage(QString(), QStringLiteral("1234"))->sellBtn()); },
                    kAlert, QStringLiteral("数量或者验证码不能为空"), kSellRoute, false},
        giftCount("GiftEmpty", QString(), false), giftCount("GiftZero", QStringLiteral("0"), false),
        giftCount("GiftTooLarge", QStringLiteral("1000000000"), false),
        giftCount("GiftLeadingZeros", QStringLiteral("007"), true), amount("AmountEmpty", QString(), false),
        amount("AmountOne", QStringLiteral("1"), false), amount("AmountJustUnder", QStringLiteral("1.99"), false),
        amount("AmountThreeDecimals", QStringLiteral("2.555"), false),
        amount("AmountLetters", QStringLiteral("abc"), false), amount("AmountTwo", QStringLiteral("2"), true),
        amount("AmountTwoAndAHalf", QStringLiteral("2.5"), true),
        RefusalCase{"BalanceNotYetKnown", [](InputRefusalsTest &t) { t.withdrawBeforeTheBalance(); }, kAlert,
                    QStringLiteral("提现金额不足，不能提现！"), QStringLiteral("main/trade/withdraw/getbindkey"),
                    false},
        RefusalCase{"BalanceJustUnderTwo", [](InputRefusalsTest &t) { t.withdrawWithBalanceOf(kPoor, 0); }, kAlert,
                    QStringLiteral("提现金额不足，不能提现！"), QStringLiteral("main/trade/withdraw/getbindkey"),
                    false},
        RefusalCase{"BalanceTwo", [](InputRefusalsTest &t) { t.withdrawWithBalanceOf(kPoor, 1); }, QString(),
                    QStringLiteral("提现金额不足，不能提现！"), QStringLiteral("main/trade/withdraw/getbindkey"), true},
        RefusalCase{"NoPhotos", [](InputRefusalsTest &t) { t.submitPhotos(false, false); }, kAlert,
                    QStringLiteral("身份证正反面图片不能为空！"), QStringLiteral("images/upload"), false},
        RefusalCase{"FrontOnly", [](InputRefusalsTest &t) { t.submitPhotos(true, false); }, kAlert,
                    QStringLiteral("身份证正反面图片不能为空！"), QStringLiteral("images/upload"), false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
