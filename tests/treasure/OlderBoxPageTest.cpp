// The older box page and its views, which nothing opens yet: tested directly.
#include "TreasureFixture.h"

#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/ProgressHUD.h"
#include "treasure/JQXBoxInfoViewController.h"
#include "treasure/JQXBoxInfoViews.h"
#include "treasure/JQXBoxRules.h"

#include <QFontMetricsF>
#include <QLineEdit>

namespace treasure_test {
namespace {

JQXBoxInfoModel boxWith(const QString &content, int pictures = 0) {
    JQXBoxInfoModel m;
    m.mapped = true;
    m.code = QStringLiteral("10000");
    m.title = QStringLiteral("老字号烧麦");
    m.content = content;
    for (int i = 0; i < pictures; ++i) {
        AdvertisingPics p;
        p.pic = QStringLiteral("packet/x-%1.jpg").arg(i);
        p.content = QStringLiteral("图%1").arg(i);
        m.advertisingPics << p;
    }
    return m;
}

// Two hundred copies of one character: the fold tests need a text that wraps past three lines at
// the screen's width.
const QString kLongText = QString(200, QChar(0x70e7));

class HeaderViewTest : public test::ServerTest {};

TEST_F(HeaderViewTest, AShortTextHasNoFoldButtonAndTheHeaderEndsUnderIt) {
    // The test owns and deletes this header, so shareInstance must hand out a fresh one at each
    // call. The footer's shareInstance does the opposite and returns the same object.
    std::unique_ptr<JQXBoxInfoHeaderView> header(JQXBoxInfoHeaderView::shareInstance());
    header->setModel(boxWith(QStringLiteral("买一送一")));
    EXPECT_FALSE(header->noteButton()->isVisibleTo(header.get()));
    EXPECT_EQ(header->upView(), header->contentLabel());
    // With no pictures and no fold button the text is the lowest view, so the header closes 10
    // below it.
    EXPECT_NEAR(header->height(), header->contentLabel()->frame().bottom() + 10, 1);
    EXPECT_EQ(header->width(), ui::Screen::width());
}

TEST_F(HeaderViewTest, ALongTextFoldsToThreeLinesAndTheToggleGrowsTheHeader) {
    std::unique_ptr<JQXBoxInfoHeaderView> header(JQXBoxInfoHeaderView::shareInstance());
    int calls = 0;
    header->setModel(boxWith(kLongText, 1));
    EXPECT_TRUE(header->noteButton()->isVisibleTo(header.get()));
    EXPECT_EQ(header->noteButton()->title(), QStringLiteral("全文"));
    EXPECT_EQ(header->contentLabel()->numberOfLines(), 3);
    // Kept as the yardstick: the first toggle must exceed this height and the second must come
    // back to it exactly.
    const qreal folded = header->height();
    header->noteBtn(); // without a block: laid out, nothing called
    EXPECT_GT(header->height(), folded);
    header->setBlock([&] { ++calls; });
    header->noteBtn();
    EXPECT_DOUBLE_EQ(header->height(), folded);
    header->noteBtn();
    // Three toggles but two calls, because the first one ran before setBlock.
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(header->noteButton()->isSelected());
    EXPECT_EQ(header->noteButton()->title(ui::Control::State::Selected), QStringLiteral("收起"));
    // After an odd number of toggles the text is open: 0 lifts the three-line limit, and the first
    // picture starts 10 under the button.
    EXPECT_EQ(header->contentLabel()->numberOfLines(), 0);
    EXPECT_DOUBLE_EQ(header->viewWithTag(3)->y(), header->noteButton()->frame().bottom() + 10);
}

TEST_F(HeaderViewTest, PicturesCarryTheirTagsAndTakeTheirOwnProportions) {
    std::unique_ptr<JQXBoxInfoHeaderView> header(JQXBoxInfoHeaderView::shareInstance());
    header->setModel(boxWith(QStringLiteral("短"), 3));
    // Picture tags count up from 3, so three pictures take 3, 4 and 5, and tag 6 must find
    // nothing.
    for (int tag : {3, 4, 5})
        ASSERT_TRUE(header->viewWithTag(tag)) << tag;
    EXPECT_FALSE(header->viewWithTag(6));
    const QPixmap placeholder = resourceImage(QStringLiteral("orderCenter_placeHolder"));
    // Until a picture loads, its height comes from the placeholder's proportions over the full
    // screen width. The loaded height below uses the column, which is 20 narrower.
    EXPECT_NEAR(header->viewWithTag(3)->height(), ui::Screen::width() * placeholder.height() / placeholder.width(),
                0.5);
    // The stand-in draws square pictures: the column's width high once loaded.
    ASSERT_TRUE(test::waitUntil([&] { return !header->viewWithTag(5)->isLoading(); }));
    // Lets the layout that follows the load run before anything is measured.
    test::processEvents();
    // Square pictures are as high as the column is wide: on a screen 320 wide that would be 300.
    EXPECT_NEAR(header->viewWithTag(3)->height(), ui::Screen::width() - 20, 0.5);
    EXPECT_NEAR(header->height(), header->captions().last()->frame().bottom() + 10, 1);
}

// The cells.

class OlderCellsTest : public test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        table = std::make_unique<ui::TableView>();
        table->resize(320, 568);
    }
    std::unique_ptr<ui::TableView> table;
};

TEST_F(OlderCellsTest, TheSignUpCellHandsOverWhatWasTypedWithoutChecks) {
    auto *cell = jqxCommodityDetailCellWithTableView<JQXBoxInfoCell>(table.get());
    ASSERT_TRUE(cell);
    // The cell belongs to the test and is deleted before the fixture's table.
    std::unique_ptr<JQXBoxInfoCell> owned(cell);
    cell->click(); // no block: nothing
    QStringList got;
    cell->setBlock([&](const QString &name, const QString &phone) { got << name << phone; });
    cell->click();
    // An untouched form hands over two empty strings. Refusing an empty name is the page's job, as
    // the page test further down shows.
    EXPECT_EQ(got, (QStringList{"", ""}));
    // The phone field holds eleven.
    QLineEdit *edit = cell->telTf()->lineEdit();
    edit->setText(QStringLiteral("13812345678"));
    // Moves the cursor to the end with nothing selected, so the insert tries to add a twelfth
    // digit instead of replacing some. The text must stay at eleven.
    edit->end(false);
    edit->insert(QStringLiteral("9"));
    EXPECT_EQ(edit->text(), QStringLiteral("13812345678"));
    // A full field must still accept deletions: eleven digits become ten.
    edit->backspace();
    EXPECT_EQ(edit->text(), QStringLiteral("1381234567"));
    cell->resize(320, 300);
    // Laid out by hand, so the sizes below belong to the new 320 by 300 frame.
    cell->layoutSubviews();
    EXPECT_DOUBLE_EQ(cell->submitButton()->height(), 42);
    // 320 - 60 - 34.33 leaves 225.67 for the name field, give or take 1.
    EXPECT_NEAR(cell->nameTf()->width(), 320 - 60 - 34.33, 1);
}

TEST_F(OlderCellsTest, TheInfoRowKeepsThePhoneIconsBoxForAnyPicture) {
    auto *cell = jqxCommodityDetailCellWithTableView<JQXBoxExtraInfoCel>(table.get());
    ASSERT_TRUE(cell);
    std::unique_ptr<JQXBoxExtraInfoCel> owned(cell);
    cell->resize(320, 44);
    // Any picture other than the phone icon will do here: the image view must take its size from
    // that icon and not from the picture passed in.
    cell->getData(QStringLiteral("更多详情"), resourceImage(QStringLiteral("orderCenter_placeHolder")), 1);
    const QSize box = resourceImage(QStringLiteral("iconfont-dianhua-(11)")).size();
    EXPECT_EQ(cell->profileUrlImageView()->size(), box);
    EXPECT_EQ(cell->contentLabel()->text(), QStringLiteral("更多详情"));
}

// The footer.

struct FooterCase {
    const char *name;
    const char *link;
    bool row;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
// failing case would be shown as raw bytes.
void PrintTo(const FooterCase &c, std::ostream *os) {
    *os << c.name;
}

class FooterTest : public test::AppTest, public ::testing::WithParamInterface<FooterCase> {};

TEST_P(FooterTest, TheDetailsRowCollapsesWhenNothingIsLeftOfTheLink) {
    // Not wrapped in a unique_ptr, since the same footer is returned to every case. Each case lays
    // its model over the previous one, so a row collapsed by one link must come back for the next.
    JQXBoxInfoFooterView *footer = JQXBoxInfoFooterView::shareInstance();
    EXPECT_EQ(JQXBoxInfoFooterView::shareInstance(), footer);
    JQXBoxInfoModel model = boxWith(QString());
    model.link = QString::fromUtf8(GetParam().link);
    model.tel = QStringLiteral("0311-1234");
    model.address = QStringLiteral("长安区");
    footer->setModel(model);
    EXPECT_EQ(footer->detailBtn()->isVisibleTo(footer), GetParam().row);
    // The details row takes up 51: the phone button starts at 61 below it, or at 10 when the row
    // is gone.
    EXPECT_EQ(footer->telBtn()->y(), GetParam().row ? 61 : 10);
    EXPECT_EQ(footer->telBtn()->title(), QStringLiteral("  0311-1234"));
    EXPECT_NEAR(footer->height(), footer->addressBtn()->frame().bottom() + 10, 1);
}

INSTANTIATE_TEST_SUITE_P(Links, FooterTest,
                         ::testing::Values(FooterCase{"BareScheme", "HTTP://", false},
                                           FooterCase{"Twice", "http://http://", false}, FooterCase{"Empty", "", false},
                                           FooterCase{"Https", "https://x.cn", true},
                                           FooterCase{"Page", "http://x.cn/a", true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(FooterBlockTest, OnlyTheDetailsButtonCallsTheOwner) {
    // A footer of its own and not the shared one: the block captures the local counter by
    // reference and must not outlive this test.
    JQXBoxInfoFooterView footer(QRectF(0, 0, 320, 100));
    // With no block set this must simply return.
    footer.more();
    int calls = 0;
    footer.setBlock([&] { ++calls; });
    footer.detailBtn()->sendActions(ui::Control::Event::TouchUpInside);
    footer.telBtn()->sendActions(ui::Control::Event::TouchUpInside);
    footer.addressBtn()->sendActions(ui::Control::Event::TouchUpInside);
    EXPECT_EQ(calls, 1);
}

struct AmountCase {
    const char *name;
    const char *money;
    const char *text;
};
void PrintTo(const AmountCase &c, std::ostream *os) {
    *os << c.name;
}
class AmountTest : public ::testing::TestWithParam<AmountCase> {};
TEST_P(AmountTest, TwoPlacesWithoutFloatingPoint) {
    EXPECT_EQ(treasure::amountText(QString::fromUtf8(GetParam().money)), QString::fromUtf8(GetParam().text));
}
// Leading digits count and the rest is dropped, so "12abc" gives +12.00; text without a leading
// number gives zero. Zero takes a plus sign, and a half in the third place rounds up, 0.005 to
// +0.01.
INSTANTIATE_TEST_SUITE_P(Amounts, AmountTest,
                         ::testing::Values(AmountCase{"Whole", "8", "+8.00"}, AmountCase{"Half", "1.5", "+1.50"},
                                           AmountCase{"Zero", "0", "+0.00"}, AmountCase{"Empty", "", "+0.00"},
                                           AmountCase{"Letters", "12abc", "+12.00"},
                                           AmountCase{"RoundsUp", "0.005", "+0.01"},
                                           AmountCase{"Negative", "-2", "-2.00"}, AmountCase{"Text", "abc", "+0.00"}),
                         [](const auto &info) { return std::string(info.param.name); });

// The page against the stand-in service.

class OlderBoxPageTest : public TreasureTest {
protected:
    void SetUp() override {
        TreasureTest::SetUp();
        logIn();
    }
    // Pushes the page over an empty root, so tests can leave it and return. Id, status and view
    // model are set before the push, because the push brings the page on screen. The navigation
    // stack owns the page returned.
    JQXBoxInfoViewController *openOlder(const QString &packetId, const QString &status) {
        show(new ui::ViewController);
        auto *page = new JQXBoxInfoViewController;
        page->setPacketId(packetId);
        page->setStatus(status);
        page->setViewModel(new JQXTreasureBoxInfoViewModel);
        nav->pushViewController(page, false);
        settleNetwork();
        advance(kOpenedMs);
        return page;
    }
};

TEST_F(OlderBoxPageTest, ShowsTheHeaderTheSignUpAndTheDetailsRow) {
    auto *page = openOlder(QStringLiteral("101"), QStringLiteral("1"));
    ASSERT_TRUE(page->headerView());
    EXPECT_EQ(page->tableView()->tableHeaderView(), page->headerView());
    EXPECT_EQ(page->headerView()->companyLabel()->text(), QStringLiteral("长安区老字号烧麦"));
    EXPECT_EQ(page->tableView()->numberOfRows(0), 1);
    EXPECT_EQ(page->secondArr(), QStringList{QStringLiteral("更多详情")});
    ASSERT_EQ(music.players.size(), 1u);
    EXPECT_TRUE(music.players[0]->playing);

    // The row is brought on screen and events are run before its cell is asked for.
    page->tableView()->scrollToRow(ui::IndexPath(0, 0));
    test::processEvents();
    auto *form = qobject_cast<JQXBoxInfoCell *>(page->tableView()->cellForRow(ui::IndexPath(0, 0)));
    ASSERT_TRUE(form);
    form->click();
    auto *hud = ui::ProgressHUD::hudFor(nav->view());
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->title(), QStringLiteral("姓名不能为空"));
    form->nameTf()->setText(QStringLiteral("王"));
    form->telTf()->setText(QStringLiteral("13812345678"));
    form->click();
    settleNetwork();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("报名成功"));

    page->tableView()->selectRow(ui::IndexPath(1, 0));
    page->didSelectRow(page->tableView(), ui::IndexPath(1, 0));
    settle();
    // Compared by class name, which needs no declaration of the web page's type here.
    EXPECT_EQ(nav->topViewController()->metaObject()->className(), QByteArray("JQXWebViewController"));
}

TEST_F(OlderBoxPageTest, NothingActsBeforeTheDetail) {
    // Set before the page is pushed, so that its detail request is still unanswered while the
    // buttons are tried.
    server().setFault(QStringLiteral("main/packet/detail"), {server::FaultKind::Slow});
    show(new ui::ViewController);
    // Built by hand because openOlder would wait for the network to settle, and the detail would
    // then be there.
    auto *page = new JQXBoxInfoViewController;
    page->setPacketId(QStringLiteral("101"));
    page->setStatus(QStringLiteral("1"));
    nav->pushViewController(page, false);
    test::processEvents();
    EXPECT_EQ(page->tableView()->numberOfRows(0), 0);
    EXPECT_EQ(page->tableView()->numberOfRows(1), 0);
    for (int tag : {300, 301, 302})
        page->btnClick(tag);
    EXPECT_FALSE(test::currentAlert());
    EXPECT_TRUE(fakes.location->requests.isEmpty());
    EXPECT_TRUE(requestsTo(QStringLiteral("main/collection/add")).isEmpty());
}

TEST_F(OlderBoxPageTest, ABoxStillToClaimIsClaimedOnceSignedAndShownInGold) {
    ASSERT_EQ(shakeForABox(), QStringLiteral("101"));
    const qint64 before = peaches();
    auto *page = openOlder(QStringLiteral("101"), QString());
    // openOlder has already spent kOpenedMs of the wait, so only the remainder is advanced.
    advance(JQXBoxInfoViewController::kClaimWaitMs - kOpenedMs);
    ASSERT_TRUE(waitForRequests(QStringLiteral("main/packet/addpeach"), 1));
    settleNetwork();
    const QJsonObject fields = signedFields(requestsTo(QStringLiteral("main/packet/addpeach")).first());
    // QJsonObject returns its keys sorted, so the expected list is alphabetical. Comparing the
    // whole list also catches an extra field.
    EXPECT_EQ(fields.keys(), (QStringList{"aid", "nonce", "packetId", "token"}));
    EXPECT_EQ(page->moneyLabel()->text(), QStringLiteral("+8.00"));
    EXPECT_TRUE(page->recieveView()->isVisible());
    EXPECT_EQ(peaches(), before + 8);
    advance(1000);
    EXPECT_EQ(sounds.count(QStringLiteral("get.wav")), 1);
    // Adds up to 2100 ms since the claim was answered: the sound has played by 1000, and the gold
    // view is gone by now.
    advance(1100);
    EXPECT_FALSE(page->recieveView()->isVisible());

    // Coming on screen again claims nothing more.
    nav->pushViewController(new ui::ViewController, false);
    nav->popViewController(false);
    test::processEvents();
    // Two full waits, so a timer started again by the return would have fired and sent a second
    // request.
    advance(2 * JQXBoxInfoViewController::kClaimWaitMs);
    settleNetwork();
    EXPECT_EQ(requestsTo(QStringLiteral("main/packet/addpeach")).size(), 1);
}

TEST_F(OlderBoxPageTest, LeavingWithinTenSecondsAndAListedBoxClaimNothing) {
    auto *page = openOlder(QStringLiteral("101"), QStringLiteral("0"));
    advance(5000);
    nav->pushViewController(new ui::ViewController, false);
    // Runs well past the claim wait, so a timer left running after the page was covered would show
    // up as a request.
    advance(20'000);
    settleNetwork();
    EXPECT_TRUE(requestsTo(QStringLiteral("main/packet/addpeach")).isEmpty());
    EXPECT_FALSE(page->player());

    // This page stays on screen throughout; here status "1" alone must hold back the claim.
    openOlder(QStringLiteral("102"), QStringLiteral("1"));
    advance(20'000);
    settleNetwork();
    EXPECT_TRUE(requestsTo(QStringLiteral("main/packet/addpeach")).isEmpty());
}

} // namespace
} // namespace treasure_test
