// What the group-buy pages work out from the service's texts: the members row and its
// slots, the count-down and its borrows, a record's words and actions, the price.
#include "AppTest.h"

#include "shop/groupbuy/GroupBuyRules.h"
#include "shop/groupbuy/JQXMyGroupsDetailViewModel.h"

#include <gtest/gtest.h>

namespace {

using namespace groupbuy;

// Checks the group-buy rules as plain functions: texts from the service go in; heights, points,
// times, words and colours come out. Each table pairs a struct of inputs and expected values with
// one test body, and the struct's name field ends the test's name, so names within a table must
// differ. Record states take two steps: shownState folds the service's state, then recordLook and
// recordStep work from the folded one. This helper fills the two fields the row-height cases vary
// and leaves the rest of the detail at its defaults.
JQXGroupDetailModel detailOf(const QString &groupNum, const QString &state) {
    JQXGroupDetailModel d;
    d.group.group_num = groupNum;
    d.group.state = state;
    return d;
}

// The members area is 20 high plus 52 for each started row of five slots: five members give 72,
// six give 124. The table row adds 60 to that, or 45 once the group has formed, so five members
// give 132 and 117.
struct MembersCase {
    const char *name;
    const char *groupNum;
    int area;
    int rowOpen;            // any state but "2"
    int rowFormed;          // state "2"
    QList<QPointF> centres; // on a 320-point screen: s = 56
};

class MembersRow : public ::testing::TestWithParam<MembersCase> {};

TEST_P(MembersRow, HeightAndSlotCentresFollowTheGroupSize) {
    const MembersCase &c = GetParam();
    const int n = count(QString::fromLatin1(c.groupNum));
    EXPECT_EQ(membersAreaHeight(n), c.area);
    EXPECT_EQ(JQXMyGroupsDetailViewModel::getCellHeight(detailOf(c.groupNum, "1")), c.rowOpen);
    // A failed group keeps the height of an open one; the lower row belongs to state "2".
    EXPECT_EQ(JQXMyGroupsDetailViewModel::getCellHeight(detailOf(c.groupNum, "-2")), c.rowOpen);
    EXPECT_EQ(JQXMyGroupsDetailViewModel::getCellHeight(detailOf(c.groupNum, "2")), c.rowFormed);
    // The lists are compared in order, so the centres must come row by row and from left to right.
    EXPECT_EQ(slotCentres(n, 320), c.centres);
}

// Five slots 52 apart, centred on a width of 320: the middle one is at 160 and the outer ones are
// 56 from either edge, as 56 + 4 * 52 = 264 and 320 - 264 = 56.
const QList<QPointF> kFullRow = {{56, 31}, {108, 31}, {160, 31}, {212, 31}, {264, 31}};

// An empty or unreadable size counts as zero and still leaves the 20 points of base height, with
// no slots. The second row lies 52 lower, at 83, and is centred by its own length: a single slot
// sits at 160, two sit at 160 - 26 and 160 + 26.
INSTANTIATE_TEST_SUITE_P(
    GroupSizes, MembersRow,
    ::testing::Values(MembersCase{"zero", "0", 20, 80, 65, {}}, MembersCase{"empty", "", 20, 80, 65, {}},
                      MembersCase{"notANumber", "abc", 20, 80, 65, {}},
                      MembersCase{"five", "5", 72, 132, 117, kFullRow},
                      MembersCase{"six", "6", 124, 184, 169, kFullRow + QList<QPointF>{{160, 83}}},
                      // A short last row is centred under the full one.
                      MembersCase{"seven", "7", 124, 184, 169, kFullRow + QList<QPointF>{{134, 83}, {186, 83}}},
                      MembersCase{"ten", "10", 124, 184, 169,
                                  kFullRow + QList<QPointF>{{56, 83}, {108, 83}, {160, 83}, {212, 83}, {264, 83}}}),
    [](const auto &info) { return std::string(info.param.name); });

struct StartCase {
    const char *name;
    const char *hour;
    CountDown start;
    bool runs;
};

class CountDownStart : public ::testing::TestWithParam<StartCase> {};

// A positive number of hours starts one second short of itself, so "12" gives 11:59:59. Zero, an
// empty text and a negative number all give zero, so no field can start below it.
TEST_P(CountDownStart, StartsAnHourShortAt59_59) {
    EXPECT_EQ(countDownStart(QString::fromLatin1(GetParam().hour)), GetParam().start);
}

INSTANTIATE_TEST_SUITE_P(Hours, CountDownStart,
                         ::testing::Values(StartCase{"one", "1", {0, 59, 59}, true},
                                           StartCase{"twelve", "12", {11, 59, 59}, true},
                                           StartCase{"zero", "0", {0, 0, 0}, false},
                                           StartCase{"empty", "", {0, 0, 0}, false},
                                           StartCase{"negative", "-3", {0, 0, 0}, false}),
                         [](const auto &info) { return std::string(info.param.name); });

struct TickCase {
    const char *name;
    CountDown before;
    CountDown after;
    bool runs;
};

class CountDownTick : public ::testing::TestWithParam<TickCase> {};

// countDownTick changes its argument in place, so the case is copied first. The time is compared
// after the call, when it holds the result.
TEST_P(CountDownTick, MinutesAndHoursLendAndZeroStops) {
    CountDown value = GetParam().before;
    EXPECT_EQ(countDownTick(value), GetParam().runs);
    EXPECT_EQ(value, GetParam().after);
}

// From 1:00:00 the borrow runs through two fields: the hour lends 60 minutes and one of those
// lends 60 seconds, giving 0:59:59. At zero nothing is left to lend, so the time stays as it is
// and the tick returns false.
INSTANTIATE_TEST_SUITE_P(Borrows, CountDownTick,
                         ::testing::Values(TickCase{"seconds", {0, 59, 59}, {0, 59, 58}, true},
                                           TickCase{"hourLends", {1, 0, 0}, {0, 59, 59}, true},
                                           TickCase{"minuteLends", {0, 10, 0}, {0, 9, 59}, true},
                                           TickCase{"zeroStops", {0, 0, 0}, {0, 0, 0}, false}),
                         [](const auto &info) { return std::string(info.param.name); });

struct UntilCase {
    const char *name;
    const char *end;
    // The hours left as the service gives them. They are a ceiling on the result, and its whole
    // source when the end cannot be read.
    const char *hour;
    int secondsSinceOpened; // the group opened at 10:00:00, its window twelve hours
    CountDown shown;
};

class CountDownUntil : public ::testing::TestWithParam<UntilCase> {};

// The present moment is an argument of countDownTo, so the result does not depend on when the
// tests run.
TEST_P(CountDownUntil, CountsToTheGroupsEndHoweverLateThePageOpens) {
    const QDateTime opened(QDate(2026, 12, 18), QTime(10, 0));
    EXPECT_EQ(countDownTo(QString::fromLatin1(GetParam().end), QString::fromLatin1(GetParam().hour),
                          opened.addSecs(GetParam().secondsSinceOpened)),
              GetParam().shown);
}

// The result is the time from the given moment to the end, held between zero and the hours given.
// Twelve hours less 81 s are 43119 s, or 11:58:39; five seconds past the end give zero, not a
// negative time. Without a readable end the count starts as countDownStart does, so "12" gives
// 11:59:59 even 81 s after the opening.
INSTANTIATE_TEST_SUITE_P(Ends, CountDownUntil,
                         ::testing::Values(UntilCase{"atOnce", "2026-12-18 22:00:00", "12", 0, {12, 0, 0}},
                                           // Reopened 81 s later: 11:58:39, not 11:59:59 again.
                                           UntilCase{"reopened", "2026-12-18 22:00:00", "12", 81, {11, 58, 39}},
                                           UntilCase{
                                               "lastSecond", "2026-12-18 22:00:00", "1", 12 * 3600 - 1, {0, 0, 1}},
                                           UntilCase{"ended", "2026-12-18 22:00:00", "1", 12 * 3600 + 5, {0, 0, 0}},
                                           // A phone clock behind the service's never shows more than the hours left.
                                           UntilCase{"clockBehind", "2026-12-18 22:00:00", "2", 0, {2, 0, 0}},
                                           UntilCase{"noHoursLeft", "2026-12-18 22:00:00", "0", 0, {0, 0, 0}},
                                           UntilCase{"noEnd", "", "12", 81, {11, 59, 59}},
                                           UntilCase{"unreadableEnd", "soon", "1", 0, {0, 59, 59}}),
                         [](const auto &info) { return std::string(info.param.name); });

struct HeaderCase {
    const char *name;
    const char *state;
    const char *leaderUid; // the group's "uid"; empty: the first record's
    const char *firstRecordUid;
    const char *myUid;
    const char *title;
    const char *hint;
};

class HeaderWordsByMember : public ::testing::TestWithParam<HeaderCase> {};

// In states "2" and "-2" the title tells the group's outcome. In state "1" it depends on whether
// the viewer's uid is the leader's, and the hint is the same for both.
TEST_P(HeaderWordsByMember, TellWhoOpenedTheGroupAndHowItStands) {
    const HeaderCase &c = GetParam();
    JQXGroupDetailModel d;
    d.group.state = QString::fromLatin1(c.state);
    d.group.uid = QString::fromLatin1(c.leaderUid);
    GroupRecordList first;
    first.uid = QString::fromLatin1(c.firstRecordUid);
    // The blank record after the first makes the place count: a leader taken from the last record
    // would fail the leaderFromTheRecords case.
    d.groupRecordList << first << GroupRecordList{};
    const HeaderWords words = headerWords(d, QString::fromLatin1(c.myUid));
    EXPECT_EQ(words.title, QString::fromUtf8(c.title));
    EXPECT_EQ(words.hint, QString::fromUtf8(c.hint));
}

// With nobody logged in, the leader's uid and the viewer's are both empty. Two equal empty texts
// must not count as a match, so the title is that of a member who joined.
INSTANTIATE_TEST_SUITE_P(
    Members, HeaderWordsByMember,
    ::testing::Values(HeaderCase{"leader", "1", "7", "7", "7", "开团成功", "快去邀请好友加入吧"},
                      HeaderCase{"joined", "1", "7", "7", "9", "参团成功", "快去邀请好友加入吧"},
                      HeaderCase{"leaderFromTheRecords", "1", "", "9", "9", "开团成功", "快去邀请好友加入吧"},
                      HeaderCase{"nobodyLoggedIn", "1", "", "", "", "参团成功", "快去邀请好友加入吧"},
                      HeaderCase{"formed", "2", "7", "7", "9", "拼团成功", "人已凑齐，商家将尽快发货"},
                      HeaderCase{"failed", "-2", "7", "7", "7", "拼团失败",
                                 "费用将在24小时之内退还到您的零用钱账户里"}),
    [](const auto &info) { return std::string(info.param.name); });

// The argument is the record's place in the list, counted from 0.
TEST(RecordWord, TheFirstOpenedTheOthersJoined) {
    EXPECT_EQ(recordWord(0), "开团");
    EXPECT_EQ(recordWord(1), "参团");
    EXPECT_EQ(recordWord(4), "参团");
}

// Two is the least width, not a fixed one: 7 is padded to "07", while 123 keeps its three digits
// instead of being cut.
TEST(CountDownField, HasAtLeastTwoDigits) {
    EXPECT_EQ(CountDown::field(0), "00");
    EXPECT_EQ(CountDown::field(7), "07");
    EXPECT_EQ(CountDown::field(59), "59");
    EXPECT_EQ(CountDown::field(123), "123");
}

struct RecordCase {
    const char *name;
    const char *state;
    // The state after folding. In this table it differs from the service's state for "-1" and
    // "-2", which both become "3".
    const char *shown;
    const char *status;
    const char *left;
    const char *right;
    const char *rightColor;
    RecordStep leftStep;
    RecordStep rightStep;
};

class RecordRow : public ::testing::TestWithParam<RecordCase> {};

TEST_P(RecordRow, WordsAndActionsByState) {
    const RecordCase &c = GetParam();
    const QString shown = shownState(QString::fromLatin1(c.state));
    EXPECT_EQ(shown, QString::fromLatin1(c.shown));
    const RecordLook look = recordLook(shown);
    EXPECT_EQ(look.status, QString::fromUtf8(c.status));
    EXPECT_EQ(look.leftTitle, QString::fromUtf8(c.left));
    EXPECT_EQ(look.rightTitle, QString::fromUtf8(c.right));
    EXPECT_EQ(look.rightColor, QColor(QString::fromLatin1(c.rightColor)));
    // The second argument picks the button: 0 is the left one, 1 the right one.
    const RecordStep left = recordStep(shown, 0);
    const RecordStep right = recordStep(shown, 1);
    EXPECT_EQ(left.action, c.leftStep.action);
    EXPECT_EQ(left.detailType, c.leftStep.detailType);
    EXPECT_EQ(right.action, c.rightStep.action);
    EXPECT_EQ(right.detailType, c.rightStep.detailType);
}

using A = RecordAction;
// The number beside an action is its detailType: GroupDetail carries 0 for an open group, 1 for a
// formed one and 2 for a failed one. A title may stand without an action, as the grey 退款成功 does. A
// state with no words of its own, such as "7", passes through with empty titles and no actions but
// still gets the usual right colour.
INSTANTIATE_TEST_SUITE_P(
    States, RecordRow,
    ::testing::Values(
        RecordCase{"unpaid", "0", "0", "待付款", "去支付", "取消", "#ed604f", {A::Pay, 0}, {A::AskCancel, 0}},
        RecordCase{"open", "1", "1", "正在开团", "", "查看团详情", "#ed604f", {A::None, 0}, {A::GroupDetail, 0}},
        RecordCase{"formed",
                   "2",
                   "2",
                   "团购成功",
                   "查看团详情",
                   "查看订单详情",
                   "#ed604f",
                   {A::GroupDetail, 1},
                   {A::OrderDetail, 0}},
        RecordCase{
            "failed", "3", "3", "组团失败", "查看团详情", "退款成功", "#ababab", {A::GroupDetail, 2}, {A::None, 0}},
        RecordCase{"openFailed", "4", "4", "开团失败", "", "", "#ed604f", {A::None, 0}, {A::None, 0}},
        RecordCase{
            "minusOne", "-1", "3", "组团失败", "查看团详情", "退款成功", "#ababab", {A::GroupDetail, 2}, {A::None, 0}},
        RecordCase{
            "refunded", "-2", "3", "组团失败", "查看团详情", "退款成功", "#ababab", {A::GroupDetail, 2}, {A::None, 0}},
        RecordCase{"unknown", "7", "7", "", "", "", "#ed604f", {A::None, 0}, {A::None, 0}}),
    [](const auto &info) { return std::string(info.param.name); });

// Counting in cents keeps large prices exact: a 32-bit float would hold 1234567.89 as 1234567.875.
// The text has two decimals whatever came in, and an empty price reads as zero.
TEST(GroupPrice, IsReadIntoCentsAndShownExactly) {
    EXPECT_EQ(groupPriceText("1234567.89"), "1234567.89");
    EXPECT_EQ(groupPriceText("9.9"), "9.90");
    EXPECT_EQ(groupPriceText("25"), "25.00");
    EXPECT_EQ(groupPriceText(""), "0.00");
}

} // namespace
