// The confirmation page's own calls: a submit shows that it waits; an answer that is no
// JSON object ends the wait with the page's failure tip, and a failed submit can be made
// again.
#include "../goods/GoodsTest.h"

#include "shop/orders/JQXPayWayViewController.h"
#include "shop/orders/JQXSureOrderViewController.h"
#include "shop/orders/OrderUI.h"

namespace goods_test {
namespace {

// Puts the confirmation page before prepared service answers and watches its waiting sign, its tip
// and the page on top. The answers have to be in place before open(), because the page asks for
// the address as soon as it is pushed. This is the readable address answer; its numeric id 1
// becomes the text "1" in addressId().
const QByteArray kAddress =
    R"({"code":10000,"message":"","resultCode":{"id":1,"type":"0","uname":"陈小桃","mobile":"13800138000","address":"渝中区"}})";

class ConfirmationAnswers : public GoodsTest {
protected:
    // Returns once the address answer has been handled. It checks with EXPECT because ASSERT needs
    // a function that returns void.
    JQXSureOrderViewController *open() {
        logInAs();
        JQXTasteDetailModel goods;
        goods.product.aid = QStringLiteral("1");
        goods.product.pref_price = QStringLiteral("39.90");
        auto *page = new JQXSureOrderViewController;
        page->setNum(QStringLiteral("1"));
        page->setTasteArray({goods});
        push(page);
        EXPECT_TRUE(awaitAnswers());
        test::processEvents();
        return page;
    }
};

TEST_F(ConfirmationAnswers, AnAddressAnswerThatIsNotAnObjectEndsTheWaitWithTheFailureTip) {
    // "[1]" is valid JSON, so it gets past the parser and fails for being an array where an object
    // is expected.
    answerShopWith({{QStringLiteral("order/getCommonAddress"), "[1]"}});
    JQXSureOrderViewController *page = open();
    EXPECT_EQ(test::currentTipText(), "请求失败");
    EXPECT_FALSE(test::isHudShowing(page->view()));
    EXPECT_TRUE(page->addressId().isEmpty());
}

TEST_F(ConfirmationAnswers, AnOrderAnswerThatIsNotAnObjectLetsThePageSubmitAgain) {
    answerShopWith({{QStringLiteral("order/getCommonAddress"), kAddress}, {QStringLiteral("order/addNowOrder"), "[]"}});
    JQXSureOrderViewController *page = open();
    ASSERT_EQ(page->addressId(), "1");
    ASSERT_TRUE(test::tap(page->submitButton()));
    // Checked right after the tap, before the answers are awaited; later the sign would already be
    // gone.
    EXPECT_TRUE(test::isHudShowing(page->view())) << "the tap shows that it waits on the service";
    ASSERT_TRUE(awaitAnswers());
    EXPECT_FALSE(test::isHudShowing(page->view()));
    EXPECT_EQ(test::currentTipText(), "请求失败");
    // The failure leaves the same page on top, so its order is still there to submit again.
    EXPECT_EQ(tastePage<JQXSureOrderViewController>(), page);
    tipGone();

    answerShopWith({{QStringLiteral("order/getCommonAddress"), kAddress},
                    {QStringLiteral("order/addNowOrder"),
                     R"({"code":10000,"message":"","resultCode":{"orderId":"20261217000099"}})"}});
    ASSERT_TRUE(test::tap(page->submitButton()));
    ASSERT_TRUE(awaitAnswers());
    settle();
    auto *way = tastePage<JQXPayWayViewController>();
    ASSERT_TRUE(way);
    // The order number in the answer has to reach the payment page unchanged.
    EXPECT_EQ(way->orderId(), "20261217000099");
}

// A wrapped address leaves no character alone on its last line.
struct LoneCase {
    const char *name;
    // With 0 the text fits one line, with 1 a single character wraps, with 2 the last line already
    // holds a pair.
    int extra; // characters past one full line
    bool mended;
};

class AddressLines : public ::testing::TestWithParam<LoneCase> {};

// Every character in the text is the same, so the wrap depends on the count alone. The mended text
// moves one character down to join the lone one: if a line holds 16, a text of 17 is split into 15
// and 2.
TEST_P(AddressLines, KeepNoCharacterAloneOnTheLastLine) {
    const QFont font = ui::Font::systemFont(12);
    constexpr qreal kWidth = 200;
    ui::Label probe;
    probe.setFont(font);
    probe.setNumberOfLines(0);
    // The most characters one line holds.
    int full = 1;
    // The line's capacity is measured, not written down, because it depends on the font in use.
    // The loop ends when full + 1 characters wrap, so full is the most that fit.
    for (;; ++full) {
        probe.setText(QString(full + 1, QChar(0x53f7)));
        if (probe.lineCount(kWidth) > 1)
            break;
    }
    const QString text = QString(full + GetParam().extra, QChar(0x53f7)); // 号…
    const QString shown = order_ui::withoutLoneLastCharacter(text, font, kWidth);
    if (!GetParam().mended) {
        EXPECT_EQ(shown, text);
        return;
    }
    EXPECT_EQ(shown, text.chopped(2) + QStringLiteral("\n号号"));
    probe.setText(shown);
    // The added break must not cost a further line.
    EXPECT_EQ(probe.lineCount(kWidth), 2);
}

INSTANTIATE_TEST_SUITE_P(Lengths, AddressLines,
                         ::testing::Values(LoneCase{"OneLine", 0, false}, LoneCase{"OneOver", 1, true},
                                           LoneCase{"TwoOver", 2, false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace goods_test
