/*
 * Builds the rolling counter, the ranking row, the two prize cards and the how-to-play page on
 * their own, without a page that opens them, and reads back their texts, colours and layout. The
 * fixture swaps the sound players for a silent log, so the card tests can tell whether the prize
 * sound was started. Views are often given a second value in the same test, which shows that
 * nothing of the first one remains. The last test differs: it logs in, puts the ranking page in a
 * window and waits for the service's answer.
 */
#include "ShakeFixture.h"

#include "platform/foundation/Resources.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "shake/JQXIntrolViewController.h"
#include "shake/JQXRankViewController.h"
#include "shake/JQXRedPacketCards.h"
#include "shake/JTNumberScrollAnimatedView.h"

#include <QFile>

namespace shake_test {
namespace {

// The views no page opens, built and driven directly.
class StandReadyTest : public test::AppTest {
protected:
    // Built before each test body and destroyed after it, so its player factory is in place before
    // a card can make a sound and is taken out again before the next test.
    SoundLog sounds;
};

TEST_F(StandReadyTest, DigitColumnsPadToTheMinimumAndNeverCut) {
    JTNumberScrollAnimatedView counter;
    // Five columns of 28 with four gaps of 2.5 make 150. One column's step is therefore 30.5, and
    // the last one starts at 122 and ends exactly at the right edge.
    counter.resize(5 * 28 + 4 * 2.5, 38);
    counter.setMinLength(5);
    counter.setValue(7);
    EXPECT_EQ(counter.numbersText(), (QStringList{"0", "0", "0", "0", "7"}));
    // Default density: d, d+1 ... d+9, d, d for each column, stacked from y 2.
    EXPECT_EQ(counter.scrollLabels().size(), 5 * 12);
    EXPECT_EQ(counter.scrollLayers().last()->frame().left(), 4 * 30.5);
    // Six digits against a minimum of five: the minimum only pads, so the number is shown whole.
    // With a minimum of 0 below, 7 stands alone.
    counter.setValue(123456);
    EXPECT_EQ(counter.numbersText().join(QString()), QStringLiteral("123456"));
    counter.setMinLength(0);
    counter.setValue(7);
    EXPECT_EQ(counter.numbersText(), QStringList{"7"});
}

TEST_F(StandReadyTest, DigitRollsStopLeftToRightAndRestOnTheDigit) {
    JTNumberScrollAnimatedView counter;
    counter.resize(200, 38);
    counter.setMinLength(5);
    counter.setValue(42);
    // The value is padded to 00042. The first column rolls for 0.5 s and the fifth for 1.3 s, 0.8
    // s more over four steps, so the digits come to rest from left to right.
    EXPECT_DOUBLE_EQ(counter.rollDuration(0), 0.5);
    EXPECT_DOUBLE_EQ(counter.rollDuration(4), 1.3);
    counter.startAnimation();
    EXPECT_TRUE(counter.isAnimating());
    // The longest column's time, after which the whole counter must be still.
    advance(1300);
    EXPECT_FALSE(counter.isAnimating());
    // At rest the column's own digit is on top (descending order puts it first).
    const auto labels = counter.scrollLabels();
    // Each column owns 12 labels in a row, so index 48 is the first label of the fifth column,
    // whose digit is the 2 of 42.
    EXPECT_EQ(labels.at(4 * 12)->property("digit").toInt(), 2);
    EXPECT_EQ(labels.at(4 * 12)->frame().top(), 2);

    // Without rolling a column needs just its own digit, so five columns give five labels instead
    // of sixty.
    counter.setDensity(JTNumberScrollAnimatedView::kNoRolling);
    counter.setValue(5);
    EXPECT_EQ(counter.scrollLabels().size(), 5);
}

TEST_F(StandReadyTest, RankRowsReadTheirPlace) {
    // The place is padded to two digits but not cut, and 0 gets no special treatment.
    EXPECT_EQ(JQXRankTableViewCell::placeText(1), QStringLiteral("第 01 名"));
    EXPECT_EQ(JQXRankTableViewCell::placeText(0), QStringLiteral("第 00 名"));
    EXPECT_EQ(JQXRankTableViewCell::placeText(123), QStringLiteral("第 123 名"));
    JQXRankTableViewCell cell;
    JQXRankModel third;
    third.rank = 3;
    third.count = QStringLiteral("12");
    third.nickname = QStringLiteral("桃友");
    cell.setCellData(third);
    EXPECT_EQ(cell.rankLabel()->textColor(), QColor(0xed, 0x60, 0x4f));
    EXPECT_EQ(cell.boxNumLabel()->text(), QStringLiteral("12"));
    // The same cell is filled again, as a table does when it reuses rows: the colour of the first
    // three places has to be set back for the fourth.
    third.rank = 4;
    cell.setCellData(third);
    EXPECT_EQ(cell.rankLabel()->textColor(), QColor(0x33, 0x33, 0x33));
}

// A rank row shows the player's picture from the image host; one without a picture
// keeps the placeholder and asks the host for nothing.
TEST_F(StandReadyTest, RankRowsAskForTheirPictureOnlyWithAPath) {
    // The host ends in a slash and the picture's path begins with one; the joined address must
    // hold a single slash. Only the address is compared, so no picture has to arrive.
    platform::Settings::instance().setOverride(QStringLiteral("hosts/image"),
                                               QStringLiteral("http://127.0.0.1:1/images/"));
    // The list is shared by the whole program, so entries from earlier tests are dropped first.
    ui::ImageLoader::clearEmptyPathRequests();
    JQXRankTableViewCell cell;
    JQXRankModel player;
    player.pic = QStringLiteral("/head/7.jpg");
    cell.setCellData(player);
    EXPECT_EQ(cell.logoImgView()->imageUrl(), QUrl(QStringLiteral("http://127.0.0.1:1/images/head/7.jpg")));
    // The cell still holds the previous player's address, which must go, or the row would show
    // someone else's picture.
    player.pic.clear();
    cell.setCellData(player);
    EXPECT_TRUE(cell.logoImgView()->imageUrl().isEmpty());
    EXPECT_TRUE(ui::ImageLoader::emptyPathRequests().isEmpty());
}

struct CardCase {
    const char *name;
    // An absent amount is a case of its own beside the empty text, and both must end as no prize.
    std::optional<const char *> money;
    const char *shown;
    bool sound;
};
void PrintTo(const CardCase &c, std::ostream *os) {
    *os << c.name;
}

class PassWordCardTest : public StandReadyTest, public ::testing::WithParamInterface<CardCase> {};

TEST_P(PassWordCardTest, ShowsTheAmountAndClosesTheCard) {
    JQXRedPacketView card;
    card.setMoney(GetParam().money ? std::optional<QString>(QString::fromUtf8(*GetParam().money)) : std::nullopt);
    EXPECT_EQ(card.moneyLabel()->text(), QString::fromUtf8(GetParam().shown));
    // The sound goes with a prize only, but the button is disabled in every case, so a card cannot
    // be opened twice.
    EXPECT_EQ(sounds.count(QStringLiteral("get.wav")), GetParam().sound ? 1 : 0);
    EXPECT_FALSE(card.openButton()->isEnabled());
}

// The test for "no prize" looks at the text, not at its value: "0" stays as it is without a sound,
// while "0.00" counts as an amount. Anything else is read as a number with two decimals, so "12.5"
// gives "12.50" and "abc", which is no number, gives "0.00".
INSTANTIATE_TEST_SUITE_P(
    Amounts, PassWordCardTest,
    ::testing::Values(CardCase{"Null", "null", "0", false}, CardCase{"CapitalNull", "Null", "0", false},
                      CardCase{"Empty", "", "0", false}, CardCase{"Absent", std::nullopt, "0", false},
                      CardCase{"Zero", "0", "0", false}, CardCase{"ZeroWithDecimals", "0.00", "0.00", true},
                      CardCase{"Fraction", "12.5", "12.50", true}, CardCase{"Letters", "abc", "0.00", true}),
    [](const auto &info) { return std::string(info.param.name); });

struct LotteryCase {
    const char *name;
    std::optional<const char *> money;
    const char *title;
    const char *picture;
    bool sound;
};
void PrintTo(const LotteryCase &c, std::ostream *os) {
    *os << c.name;
}

class LotteryCardTest : public StandReadyTest, public ::testing::WithParamInterface<LotteryCase> {};

// Unlike the password card, this one treats "0" as a result and opens with "0.00". Without an
// amount the title is empty and the closed picture stays.
TEST_P(LotteryCardTest, OpensOnAnyNonEmptyAmountZeroIncluded) {
    JQXLotteryView card;
    int taps = 0;
    card.setClickOpenBlock([&](ui::Button *) { ++taps; });
    card.clickOpen(card.openButton());
    EXPECT_EQ(taps, 1);
    card.setMoney(GetParam().money ? std::optional<QString>(QString::fromUtf8(*GetParam().money)) : std::nullopt);
    EXPECT_EQ(card.openButton()->currentTitle(), QString::fromUtf8(GetParam().title));
    EXPECT_EQ(card.openButtonPicture(), QString::fromUtf8(GetParam().picture));
    EXPECT_EQ(sounds.count(QStringLiteral("get.wav")), GetParam().sound ? 1 : 0);
    EXPECT_FALSE(card.openButton()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Amounts, LotteryCardTest,
                         ::testing::Values(LotteryCase{"Null", "null", "", "LotteryNormal", false},
                                           LotteryCase{"Empty", "", "", "LotteryNormal", false},
                                           LotteryCase{"Absent", std::nullopt, "", "LotteryNormal", false},
                                           LotteryCase{"Eight", "8", "8.00", "LotteryOpend", true},
                                           LotteryCase{"Zero", "0", "0.00", "LotteryOpend", true},
                                           LotteryCase{"Letters", "abc", "0.00", "LotteryOpend", true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(StandReadyTest, PassWordCardHandsOverWhatWasTyped) {
    JQXRedPacketView card;
    // A starting value that the card would not produce: it tells a block called with empty text
    // from one that was not called.
    QString typed = QStringLiteral("unset");
    card.setClickOpenBlock([&](ui::Button *, const QString &text) { typed = text; });
    card.openButtonClick(card.openButton());
    EXPECT_EQ(typed, QString());
}

TEST_F(StandReadyTest, HowToPlayPageShipsWithTheProgram) {
    const QString url = JQXIntrolViewController::pageUrl();
    ASSERT_EQ(url, QStringLiteral("qrc:/html/wan.html"));
    // QFile reads resources under ":/", while the web page needs the "qrc:/" form of the same
    // path.
    QFile page(QStringLiteral(":/html/wan.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(page.readAll()).contains(QStringLiteral("摇一摇")));
    JQXIntrolViewController intro;
    EXPECT_EQ(intro.titleString(), QStringLiteral("玩法介绍"));
    EXPECT_EQ(intro.urlString(), url);
}

// The rankings against the service: the own row first, then yesterday's places.
TEST_F(ShakeTest, RankingsShowTheOwnPlaceFirst) {
    logIn();
    window = std::make_unique<ui::Window>();
    auto *rank = new JQXRankViewController;
    rank->setViewModel(new JQXRankViewModel);
    window->setRootViewController(new ui::NavigationController(rank));
    window->makeKeyAndVisible();
    // The answer comes asynchronously, and the model's fields mean something only once it has been
    // mapped.
    ASSERT_TRUE(test::waitUntil([&] { return rank->viewModel()->rankModel().mapped; }));
    test::processEvents();
    const JQXShakeRankModel &answer = rank->viewModel()->rankModel();
    ASSERT_EQ(answer.allsort.size(), 3);
    EXPECT_EQ(answer.rankModel.rank, 2);
    // Section 0 holds the user's own row and section 1 the list of places, so row 0 of each shows
    // a different player: place 2 with 21 boxes, then place 1 with 36.
    EXPECT_EQ(rank->numberOfRows(rank->tableView(), 0), 1);
    EXPECT_EQ(rank->numberOfRows(rank->tableView(), 1), 3);
    auto *own = qobject_cast<JQXRankTableViewCell *>(rank->tableView()->cellForRow(ui::IndexPath(0, 0)));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->rankLabel()->text(), QStringLiteral("第 02 名"));
    EXPECT_EQ(own->boxNumLabel()->text(), QStringLiteral("21"));
    auto *first = qobject_cast<JQXRankTableViewCell *>(rank->tableView()->cellForRow(ui::IndexPath(1, 0)));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->rankLabel()->text(), QStringLiteral("第 01 名"));
    EXPECT_EQ(first->boxNumLabel()->text(), QStringLiteral("36"));
}

} // namespace
} // namespace shake_test
