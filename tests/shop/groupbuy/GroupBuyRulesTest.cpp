// What the group-buy pages work out from the service's texts: the members row and its
// slots, the count-down and its borrows, a record's words and actions, the price.
#include "AppTest.h"

#include "shop/groupbuy/GroupBuyRules.h"
#include "shop/groupbuy/JQXMyGroupsDetailViewModel.h"

#include <gtest/gtest.h>

namespace {

using namespace groupbuy;

JQXGroupDetailModel detailOf(const QString &groupNum, const QString &state) {
    JQXGroupDetailModel d;
    d.group.group_num = groupNum;
    d.group.state = state;
    return d;
}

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
    EXPECT_EQ(JQXMyGroupsDetailViewModel::getCellHeight(detailOf(c.groupNum, "-2")), c.rowOpen);
    EXPECT_EQ(JQXMyGroupsDetailViewModel::getCellHeight(detailOf(c.groupNum, "2")), c.rowFormed);
    EXPECT_EQ(slotCentres(n, 320), c.centres);
}

const QList<QPointF> kFullRow = {{56, 31}, {108, 31}, {160, 31}, {212, 31}, {264, 31}};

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

TEST_P(CountDownStart, StartsAnHourShortAt59_59) {
    EXPECT_EQ(countDownStart(QString::fromLatin1(GetParam().hour)), GetParam().start);
    EXPECT_EQ(countDownRuns(QString::fromLatin1(GetParam().hour)), GetParam().runs);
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

TEST_P(CountDownTick, MinutesAndHoursLendAndZeroStops) {
    CountDown value = GetParam().before;
    EXPECT_EQ(countDownTick(value), GetParam().runs);
    EXPECT_EQ(value, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Borrows, CountDownTick,
                         ::testing::Values(TickCase{"seconds", {0, 59, 59}, {0, 59, 58}, true},
                                           TickCase{"hourLends", {1, 0, 0}, {0, 59, 59}, true},
                                           TickCase{"minuteLends", {0, 10, 0}, {0, 9, 59}, true},
                                           TickCase{"zeroStops", {0, 0, 0}, {0, 0, 0}, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CountDownField, HasAtLeastTwoDigits) {
    EXPECT_EQ(CountDown::field(0), "00");
    EXPECT_EQ(CountDown::field(7), "07");
    EXPECT_EQ(CountDown::field(59), "59");
    EXPECT_EQ(CountDown::field(123), "123");
}

struct RecordCase {
    const char *name;
    const char *state;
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
    const RecordStep left = recordStep(shown, 0);
    const RecordStep right = recordStep(shown, 1);
    EXPECT_EQ(left.action, c.leftStep.action);
    EXPECT_EQ(left.detailType, c.leftStep.detailType);
    EXPECT_EQ(right.action, c.rightStep.action);
    EXPECT_EQ(right.detailType, c.rightStep.detailType);
}

using A = RecordAction;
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

TEST(GroupPrice, IsReadIntoCentsAndShownExactly) {
    EXPECT_EQ(groupPriceText("1234567.89"), "1234567.89");
    EXPECT_EQ(groupPriceText("9.9"), "9.90");
    EXPECT_EQ(groupPriceText("25"), "25.00");
    EXPECT_EQ(groupPriceText(""), "0.00");
}

} // namespace
