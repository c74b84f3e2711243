// The group-buy views on their own: the members cell's places and count-down on the
// virtual clock, the invitation sheet over the window, the steps view's one action.
#include "AppTest.h"
#include "UiTest.h"

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "shop/groupbuy/JQXGroupShareView.h"
#include "shop/groupbuy/JQXMyGroupsCell.h"
#include "shop/groupbuy/JQXPlayIntroduce.h"

#include <QPointer>

#include <memory>

namespace {

// Drives the group-buy views inside a real window, with taps and a clock that moves when a test
// advances it. A detail built here goes through setModel into a members cell, which lays out its
// slots and starts a count-down; the clock's pending count then shows whether a timer was left
// behind. The share sheet is opened by its own class and reports choices through a block, so its
// tests watch both the reports and whether the sheet still exists. Records made here are named m0,
// m1 and so on, in list order.
JQXGroupDetailModel detail(const QString &groupNum, const QString &state, const QString &hour, int records = 0,
                           const QString &num = QStringLiteral("2")) {
    JQXGroupDetailModel d;
    d.mapped = true;
    d.code = QStringLiteral("10000");
    d.group.group_num = groupNum;
    d.group.state = state;
    d.group.hour = hour;
    d.group.num = num;
    for (int i = 0; i < records; ++i) {
        GroupRecordList r;
        r.uname = QStringLiteral("m%1").arg(i);
        r.headpic = QStringLiteral("avatar/%1.jpg").arg(i);
        d.groupRecordList << r;
    }
    return d;
}

class GroupBuyViews : public test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        window = std::make_unique<ui::Window>();
        page = new ui::ViewController;
        window->setRootViewController(page);
        window->makeKeyAndVisible();
        test::processEvents();
    }
    // Undoes SetUp in reverse: the window goes first, then the events it left are run, and the
    // base fixture is torn down last, once no view is left to use it.
    void TearDown() override {
        window.reset();
        test::processEvents();
        AppTest::TearDown();
    }
    // A members cell laid in the page, as the table would show it.
    JQXMyGroupsCell *membersCell() {
        // The cell is a child of the page's view, which deletes it, so tests must not delete it
        // themselves. Kind 2 is the one that holds the member slots and the count-down.
        auto *cell =
            new JQXMyGroupsCell(ui::TableViewCell::Style::Default, JQXMyGroupsCell::identifierFor(2), page->view());
        cell->setGeometry(0, 0, 320, 300);
        cell->show();
        return cell;
    }

    std::unique_ptr<ui::Window> window;
    // A guarded pointer, because a test may delete the page itself before TearDown; it then reads
    // as null instead of dangling.
    QPointer<ui::ViewController> page;
};

// The kind comes from the identifier's last digit, so "JQXMyGroupsCell13" is kind 3. A digit
// without a kind, such as 7, still gives a usable cell, but one without these labels.
TEST_F(GroupBuyViews, EachIndexBuildsItsOwnKindAndTheLastDigitDecides) {
    EXPECT_EQ(JQXMyGroupsCell(ui::TableViewCell::Style::Default, "JQXMyGroupsCell1").kind(), 1);
    EXPECT_EQ(JQXMyGroupsCell(ui::TableViewCell::Style::Default, "JQXMyGroupsCell13").kind(), 3);
    JQXMyGroupsCell none(ui::TableViewCell::Style::Default, "JQXMyGroupsCell7");
    EXPECT_FALSE(none.titleLabel());
    EXPECT_FALSE(none.nameLabel());
    ui::TableView table;
    JQXMyGroupsCell *cell = JQXMyGroupsCell::jqxMyGroupsCellWithTableView(&table, 3);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), "JQXMyGroupsCell3");
    EXPECT_TRUE(cell->nameLabel());
    // This cell was never placed in a parent by the test, so it is deleted here, while the table
    // still stands.
    delete cell;
}

// The second setModel is the point of the test: a cell must replace the slots of the first detail,
// not add to them.
TEST_F(GroupBuyViews, ANewDetailBuildsItsSlotsOnceAndTheRecordsFillThemInOrder) {
    JQXMyGroupsCell *cell = membersCell();
    cell->setModel(detail("7", "1", "2", 3));
    cell->setModel(detail("5", "1", "2", 3));
    const QList<ui::Button *> places = cell->slotButtons();
    ASSERT_EQ(places.size(), 5);
    // findChildren also returns widgets that merely wait for a deferred delete, so the seven old
    // slots must be gone at once; otherwise the count would be 12.
    EXPECT_EQ(cell->topView()->findChildren<ui::Button *>().size(), 5) << "no places of the earlier detail stay";
    EXPECT_EQ(cell->topView()->frame().height(), 72);
    QList<int> tags;
    for (ui::Button *slot : places)
        tags << slot->property("tag").toInt();
    // Tags start at 1, not 0, so the slot at index 4 reports tag 5.
    EXPECT_EQ(tags, (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(cell->noteLabel()->text(), "还差2人,盼你如南方人暖暖气~");
    EXPECT_TRUE(cell->noteLabel()->attributedText().contains("font-size:18px"));
    int tapped = 0;
    ui::Button *reported = nullptr;
    // The block writes to locals of this test while the cell lives on until TearDown, so no slot
    // may be tapped once the body has ended.
    cell->setBlock([&](int tag, ui::Button *slot) {
        tapped = tag;
        reported = slot;
    });
    ASSERT_TRUE(test::tap(places.at(4))); // an empty slot reports like a filled one
    EXPECT_EQ(tapped, 5);
    EXPECT_EQ(reported, places.at(4));
}

// One hour starts at 00:59:59, which is 3599 seconds: one tick and then 3598 more bring it to
// zero.
TEST_F(GroupBuyViews, TheCountDownTicksOnTheClockAndStopsAtZero) {
    JQXMyGroupsCell *cell = membersCell();
    cell->setModel(detail("3", "1", "1"));
    EXPECT_EQ(cell->countDownText(), "00 : 59 : 59");
    advance(1000);
    EXPECT_EQ(cell->countDownText(), "00 : 59 : 58");
    advance(3598 * 1000);
    EXPECT_EQ(cell->countDownText(), "00 : 00 : 00");
    // Reaching zero does not end the count. The timer stays until the next tick finds nothing to
    // take away, so it runs one second longer than the display changes.
    EXPECT_TRUE(cell->isCountingDown());
    advance(1000);
    EXPECT_EQ(cell->countDownText(), "00 : 00 : 00");
    EXPECT_FALSE(cell->isCountingDown());
    EXPECT_EQ(clock().pendingCount(), 0u);
}

TEST_F(GroupBuyViews, ANewDetailRestartsTheCountDownAndTheOldOneNeverTicksAgain) {
    JQXMyGroupsCell *cell = membersCell();
    cell->setModel(detail("3", "1", "1"));
    advance(5000);
    cell->setModel(detail("3", "1", "12"));
    EXPECT_EQ(cell->countDownText(), "11 : 59 : 59");
    advance(1000);
    EXPECT_EQ(cell->countDownText(), "11 : 59 : 58");
    // Exactly one timer may be pending. If the first detail's timer had survived, the new time
    // would drop by two each second.
    EXPECT_EQ(clock().pendingCount(), 1u);
    // Without hours the cell shows zero and starts no timer at all.
    cell->setModel(detail("3", "1", ""));
    EXPECT_EQ(cell->countDownText(), "00 : 00 : 00");
    EXPECT_EQ(clock().pendingCount(), 0u);
}

// The detail still carries five hours, so it is the formed state that hides the count-down, not a
// lack of time.
TEST_F(GroupBuyViews, AFormedGroupThanksAndHidesTheCountDown) {
    JQXMyGroupsCell *cell = membersCell();
    cell->setModel(detail("3", "2", "5", 3));
    EXPECT_EQ(cell->noteLabel()->text(), "对于诸位大侠的相助，团长感激涕零");
    EXPECT_FALSE(cell->downView()->isVisible());
}

TEST_F(GroupBuyViews, AReusedOrClosedCellKeepsNoTimer) {
    QPointer<JQXMyGroupsCell> cell = membersCell();
    cell->setModel(detail("3", "1", "3"));
    cell->prepareForReuse();
    EXPECT_EQ(clock().pendingCount(), 0u);
    cell->setModel(detail("3", "1", "3"));
    // The count must be running again before the page is deleted, or the last check would pass
    // without proving anything.
    EXPECT_EQ(clock().pendingCount(), 1u);
    delete page; // the page goes, and its cells with it
    test::processEvents();
    EXPECT_FALSE(cell);
    EXPECT_EQ(clock().pendingCount(), 0u);
}

// The block stores each tag in the fixture, which outlives the test body. Events are run after
// opening so that the sheet is in place before it is tapped.
class ShareSheet : public GroupBuyViews {
protected:
    JQXGroupShareView *open() {
        JQXGroupShareView *sheet = JQXGroupShareView::shareInstance();
        sheet->setBlock([this](int tag) { reports << tag; });
        test::processEvents();
        return sheet;
    }
    QList<int> reports;
};

// WeChat is tapped twice to show that the first choice neither closes the sheet nor silences it;
// the tags are 0 for WeChat and 1 for friends.
TEST_F(ShareSheet, EitherChoiceReportsItsTagAndStays) {
    QPointer<JQXGroupShareView> sheet = open();
    EXPECT_EQ(sheet->geometry(), window->rect()) << "over the whole window";
    ASSERT_TRUE(test::tap(sheet->button(JQXGroupShareView::kWeChat)));
    ASSERT_TRUE(test::tap(sheet->button(JQXGroupShareView::kWeChat)));
    ASSERT_TRUE(test::tap(sheet->button(JQXGroupShareView::kFriends)));
    test::processEvents();
    EXPECT_EQ(reports, (QList<int>{0, 0, 1}));
    EXPECT_TRUE(sheet && sheet->isVisible());
}

TEST_F(ShareSheet, CancelClosesAndReportsTwo) {
    QPointer<JQXGroupShareView> sheet = open();
    ASSERT_TRUE(test::tap(sheet->button(JQXGroupShareView::kCancel)));
    test::processEvents();
    EXPECT_EQ(reports, (QList<int>{2}));
    // The guarded pointer turns null when the sheet is destroyed, so this asks for more than a
    // hidden sheet. Events are run first because the deletion may be deferred.
    EXPECT_FALSE(sheet);
}

TEST_F(ShareSheet, ATapBesideTheButtonsClosesWithoutAReport) {
    QPointer<JQXGroupShareView> sheet = open();
    ASSERT_TRUE(test::tapAt(sheet->dimView(), QPointF(160, 40)));
    test::processEvents();
    EXPECT_FALSE(sheet);
    // The first sheet is gone by now, so shareInstance has to supply a new one.
    sheet = open();
    ASSERT_TRUE(test::tapAt(sheet->panel(), QPointF(160, 5))); // the panel's empty top
    test::processEvents();
    EXPECT_FALSE(sheet);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(ShareSheet, WithoutABlockTheChoicesDoNothingAndCancelStillCloses) {
    // Opened directly, since open() would set a block.
    QPointer<JQXGroupShareView> sheet = JQXGroupShareView::shareInstance();
    test::processEvents();
    ASSERT_TRUE(test::tap(sheet->button(JQXGroupShareView::kWeChat)));
    EXPECT_TRUE(sheet);
    ASSERT_TRUE(test::tap(sheet->button(JQXGroupShareView::kCancel)));
    test::processEvents();
    EXPECT_FALSE(sheet);
}

// Runs are counted over three taps: the link and the arrow add one each, the step button none, so
// the total is 2. Passing a null action must leave the earlier one in force, or the total would be
// 0.
TEST_F(GroupBuyViews, TheStepsViewRunsOneActionFromTheLinkAndTheArrowOnly) {
    JQXPlayIntroduce *steps = JQXPlayIntroduce::defaultView(page->view());
    steps->show();
    EXPECT_EQ(steps->frame().width(), 320);
    EXPECT_GT(steps->frame().height(), JQXPlayIntroduce::kHeaderHeight);
    ASSERT_TRUE(test::tap(steps->detailButton())); // no action yet: nothing
    int runs = 0;
    EXPECT_EQ(steps->accessNextVC([&] { ++runs; }), steps);
    EXPECT_EQ(steps->accessNextVC(nullptr), steps); // keeps the action
    ASSERT_TRUE(test::tap(steps->detailButton()));
    ASSERT_TRUE(test::tap(steps->arrowButton()));
    ASSERT_TRUE(test::tap(steps->stepButtons().at(2)));
    EXPECT_EQ(runs, 2);
    ASSERT_EQ(steps->stepButtons().size(), 4);
    EXPECT_EQ(steps->stepButtons().at(0)->titleColor(), QColor(Qt::white));
    EXPECT_EQ(steps->stepButtons().at(3)->titleColor(), QColor(Qt::black));
    EXPECT_EQ(steps->stepButtons().at(3)->title(), "4");
}

} // namespace
