/*
 * Checks the layout, the answers and the closing of QVActionSheet in a 320 by 568 window. show()
 * puts a sheet up over the page and advances the clock until it has slid in; a test then taps
 * somewhere and looks at the indexes collected in `chosen`. A sheet deletes itself after sliding
 * out, so it is held in a QPointer that turns null at that point. Most layouts are rows of a
 * table, while the remaining tests cover taps beside the buttons, repeated showing and taps during
 * closing.
 */
#include "ViewsFixture.h"

#include "core/ui/views/QVActionSheet.h"
#include "platform/ui/Button.h"

#include <QPointer>

namespace test {
namespace {

// One frame more than the slide, so that the last animation step has run too.
constexpr qint64 kSlide = QVActionSheet::kSlideMs + ui::Animation::kFrameMs;

class ActionSheetTest : public ViewsTest {
protected:
    QVActionSheet *show(const QString &title, const QString &cancel, const QString &destructive,
                        const QStringList &others) {
        sheet = new QVActionSheet(title, cancel, destructive, others);
        // The block captures the fixture, so the answers outlive the sheet that gave them.
        sheet->showInView(page(), [this](qint64 index) { chosen.push_back(index); });
        advance(kSlide);
        return sheet.data();
    }
    QPointer<QVActionSheet> sheet;
    std::vector<qint64> chosen;
};

struct SheetCase {
    const char *name;
    QString title;
    QString cancel;
    QString destructive;
    QStringList others;
    // Buttons are 40 high and start at 20, or at 65 below a title. They follow each other every
    // 50, but cancel comes 60 after the one before it. Two others and cancel therefore stand at
    // 20, 70 and 130.
    std::vector<int> buttonTops; // in index order
    // The top of the last button plus 60, which is its height and a margin of 20: 130 gives 190.
    int panelHeight;
    QString tapped;
    // Counts from the top: the destructive button first if there is one, then the others, then
    // cancel. With two others and no destructive button, cancel is 2.
    qint64 index;
};

class ActionSheetLayoutTest : public ActionSheetTest, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(ActionSheetLayoutTest, PanelStacksButtonsAndReportsTheTappedIndex) {
    const SheetCase &c = GetParam();
    show(c.title, c.cancel, c.destructive, c.others);
    EXPECT_EQ(sheet->geometry(), QRect(0, 0, 320, 568));
    // The panel rests on the bottom edge, so a height of 190 puts its top at 378.
    EXPECT_EQ(sheet->backGroundView()->geometry(), QRect(0, 568 - c.panelHeight, 320, c.panelHeight));
    const auto buttons = sheet->buttons();
    // Ends the test on a wrong count, before the loop reads past the shorter list.
    ASSERT_EQ(buttons.size(), int(c.buttonTops.size()));
    for (int i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(buttons[i]->tag(), i);
        EXPECT_EQ(buttons[i]->geometry(), QRect(0, c.buttonTops[i], 320, 40));
    }
    ASSERT_TRUE(tap(findByText(sheet, c.tapped)));
    EXPECT_EQ(chosen, std::vector<qint64>{c.index});
    // The chosen button also closes the sheet.
    advance(kSlide);
    EXPECT_FALSE(sheet);
}

const QString kCancel = QStringLiteral("取消");

INSTANTIATE_TEST_SUITE_P(
    Configurations, ActionSheetLayoutTest,
    ::testing::Values(
        SheetCase{
            "delete_post", {}, kCancel, {}, {QStringLiteral("删除帖子")}, {20, 80}, 140, QStringLiteral("删除帖子"), 0},
        SheetCase{"picture_source",
                  {},
                  kCancel,
                  {},
                  {QStringLiteral("拍照"), QStringLiteral("本地相册")},
                  {20, 70, 130},
                  190,
                  QStringLiteral("本地相册"),
                  1},
        SheetCase{"picture_source_cancel",
                  {},
                  kCancel,
                  {},
                  {QStringLiteral("拍照"), QStringLiteral("本地相册")},
                  {20, 70, 130},
                  190,
                  kCancel,
                  2},
        SheetCase{"cancel_only", {}, kCancel, {}, {}, {20}, 80, kCancel, 0},
        SheetCase{"destructive_first",
                  {},
                  kCancel,
                  QStringLiteral("删除"),
                  {QStringLiteral("编辑")},
                  {20, 70, 130},
                  190,
                  QStringLiteral("删除"),
                  0},
        SheetCase{"title_and_destructive",
                  QStringLiteral("确定删除？"),
                  kCancel,
                  QStringLiteral("删除"),
                  {},
                  {65, 125},
                  185,
                  kCancel,
                  1},
        SheetCase{"title_and_others",
                  QStringLiteral("选择"),
                  kCancel,
                  {},
                  {QStringLiteral("一"), QStringLiteral("二")},
                  {65, 115, 175},
                  235,
                  QStringLiteral("二"),
                  1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ActionSheetTest, DimmedAreaClosesWithoutAnAnswer) {
    show({}, kCancel, {}, {QStringLiteral("拍照")});
    // This sheet has a panel 140 high whose top is at 428, so a tap at 100 lands well above it.
    ASSERT_TRUE(tapAt(sheet, QPointF(160, 100)));
    advance(kSlide);
    EXPECT_FALSE(sheet);
    EXPECT_TRUE(chosen.empty());
}

TEST_F(ActionSheetTest, PanelBetweenButtonsNeitherChoosesNorCloses) {
    show({}, kCancel, {}, {QStringLiteral("拍照"), QStringLiteral("本地相册")});
    // The gap between the first button (20-60) and the second (70-110).
    ASSERT_TRUE(tapAt(sheet->backGroundView(), QPointF(160, 65)));
    advance(kSlide);
    ASSERT_TRUE(sheet);
    // The tap on the panel must not fall through to the dimmed area behind it, which would close
    // the sheet.
    EXPECT_TRUE(chosen.empty());
}

TEST_F(ActionSheetTest, ShowingAgainReplacesTheBlock) {
    show({}, kCancel, {}, {QStringLiteral("拍照")});
    std::vector<qint64> second;
    // The same sheet is shown a second time, with the new block in place of the one from show();
    // the first must hear nothing.
    sheet->showInView(page(), [&](qint64 index) { second.push_back(index); });
    ASSERT_TRUE(tap(findByText(sheet, QStringLiteral("拍照"))));
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(second, std::vector<qint64>{0});
}

TEST_F(ActionSheetTest, TapWhileClosingIsNotASecondChoice) {
    show({}, kCancel, {}, {QStringLiteral("删除帖子")});
    QPointer<ui::Button> button = sheet->buttons().first();
    ASSERT_TRUE(tap(button));
    // One frame into the slide the sheet is closing, but its buttons still exist.
    advance(ui::Animation::kFrameMs);
    ASSERT_TRUE(button);
    // Fires the button's action directly, so the test does not depend on where the moving button
    // is.
    button->sendActions(ui::Control::Event::TouchUpInside);
    EXPECT_EQ(chosen, std::vector<qint64>{0});
}

TEST_F(ActionSheetTest, ShowsAboveEverythingInTheWindow) {
    show({}, kCancel, {}, {});
    // The sheet was given the page but hangs on the window, which lets it cover whatever else the
    // window shows.
    EXPECT_EQ(sheet->parentWidget(), window.get());
    // A point near the top edge, far above the panel, must already belong to the sheet.
    EXPECT_EQ(window->childAt(160, 10), sheet.data());
}

} // namespace
} // namespace test
