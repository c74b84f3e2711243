/*
 * Shows a bottom sheet of share buttons in a window and checks its grid, the indices it reports
 * and its lifetime. The show helper builds a sheet from the first titles and images, connects a
 * recording delegate and installs a tap action that schedules the sheet's deletion. A tap on a
 * button reaches the delegate and leaves the sheet in place; a tap elsewhere runs the tap action,
 * and the sheet is gone once events are processed. The fixture therefore holds the sheet in a
 * guarded pointer, which turns null on deletion.
 */
#include "ViewsFixture.h"

#include "core/ui/views/JQXShareBottomView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lifetime.h"

#include <QPointer>

namespace test {
namespace {

// Position is meaning here: entry i pairs with entry i of kImages, and i is the index reported to
// the delegate. Reordering one list means reordering the other and the indices expected below.
const QStringList kTitles{QStringLiteral("微信好友"), QStringLiteral("微信朋友圈"), QStringLiteral("新浪微博"),
                          QStringLiteral("QQ好友"),   QStringLiteral("QQ空间"),     QStringLiteral("短信")};
const QStringList kImages{QStringLiteral("share_weixin.png"), QStringLiteral("share_friend.png"),
                          QStringLiteral("share_sina.png"),   QStringLiteral("share_qq.png"),
                          QStringLiteral("share_zone.png"),   QStringLiteral("share_massage.png")};

// A delegate that is not a QObject and lives in the fixture. It records the sender next to the
// index, so a test can check both.
struct Choices : ShareBottomViewDelegate {
    void sendShareBtnWithView(JQXShareBottomView *view, int index) override {
        sheets.push_back(view);
        indices.push_back(index);
    }
    std::vector<JQXShareBottomView *> sheets;
    std::vector<int> indices;
};

// A page as delegate: a QObject that may go away while its sheet still shows.
class PageDelegate : public QObject, public ShareBottomViewDelegate {
public:
    void sendShareBtnWithView(JQXShareBottomView *, int index) override { indices.push_back(index); }
    std::vector<int> indices;
};

class ShareBottomViewTest : public ViewsTest {
protected:
    JQXShareBottomView *show(int titles, int images) {
        sheet = new JQXShareBottomView;
        sheet->setGeometry(10, 10, 50, 50); // the sheet covers the screen whatever it is given
        sheet->setTag(1);
        sheet->createShareViewWithTitleArray(kTitles.mid(0, titles), kImages.mid(0, images));
        sheet->setDelegate(&choices);
        // What the pages do: a tap outside the buttons removes the sheet.
        sheet->setTapAction([this] { ui::deleteSoon(sheet); });
        window->addOverlay(sheet);
        // The frame is set again once the sheet is in the window; the position checks measure
        // against these full screen bounds.
        sheet->setGeometry(ui::Screen::bounds());
        return sheet.data();
    }
    // The panel and its buttons are nested, so their own geometry is relative to a parent. Mapping
    // to the window gives screen positions that can be compared directly.
    QRect inWindow(QWidget *w) const { return QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size()); }

    QPointer<JQXShareBottomView> sheet;
    Choices choices;
};

// The number of items is the smaller of titles and images, e.g. 6 titles with 2 images give 2.
// Columns equal the item count up to three. The empty case has 0 columns, which is harmless
// because the loop that divides by it does not run.
struct GridCase {
    const char *name;
    int titles;
    int images;
    int items;
    int columns;
};

class ShareGridTest : public ShareBottomViewTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(ShareGridTest, ItemsFillRowsOfAtMostThree) {
    const GridCase &c = GetParam();
    show(c.titles, c.images);
    const auto items = sheet->itemButtons();
    ASSERT_EQ(items.size(), c.items);
    for (int i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i]->tag(), i);
        // Columns of a 1/columns share of the screen, meeting on whole pixels.
        const int left = qRound(320.0 * (i % c.columns) / c.columns);
        // Both edges are rounded, not the width, so neighbours share an edge. Three columns start
        // at 0, 107 and 213 and end at 320, giving widths of 107, 106 and 107.
        const int right = qRound(320.0 * (i % c.columns + 1) / c.columns);
        EXPECT_EQ(items[i]->geometry(), QRect(left, (i / c.columns) * 97, right - left, 97));
        auto *caption = find<ui::Label>(items[i], QStringLiteral("shareItemTitleLabel"));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(), kTitles[i]);
        EXPECT_FALSE(items[i]->image().isNull()) << kImages[i].toStdString();
    }
    EXPECT_EQ(sheet->geometry(), ui::Screen::bounds());
    EXPECT_EQ(inWindow(sheet->shareView()), QRect(0, 568 - 270, 320, 270));
    EXPECT_EQ(inWindow(sheet->cancelButton()), QRect(0, 568 - 50, 320, 50));
    EXPECT_EQ(sheet->cancelButton()->tag(), JQXShareBottomView::kCancelIndex);
}

INSTANTIATE_TEST_SUITE_P(
    Grids, ShareGridTest,
    ::testing::Values(GridCase{"six_in_two_rows", 6, 6, 6, 3}, GridCase{"three_in_one_row", 3, 3, 3, 3},
                      GridCase{"two_half_width", 2, 2, 2, 2}, GridCase{"fewer_titles_than_pictures", 4, 6, 4, 3},
                      GridCase{"fewer_pictures_than_titles", 6, 2, 2, 2}, GridCase{"nothing_but_cancel", 0, 0, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ShareBottomViewTest, TapsReportIndexOrCancel) {
    show(6, 6);
    ASSERT_TRUE(tap(sheet->itemButtons()[4]));
    QWidget *caption = findByText(sheet, QStringLiteral("微信好友"));
    ASSERT_NE(caption, nullptr);
    // The tap goes to the caption's centre in its parent's coordinates, which shows that the label
    // does not swallow it: index 0 is reported.
    ASSERT_TRUE(tapAt(caption->parentWidget(), QRectF(caption->geometry()).center()));
    ASSERT_TRUE(tap(findByText(sheet, QStringLiteral("取消"))));
    EXPECT_EQ(choices.indices, (std::vector<int>{4, 0, JQXShareBottomView::kCancelIndex}));
    EXPECT_EQ(choices.sheets.front(), sheet.data());
    // The sheet never removes itself.
    processEvents();
    EXPECT_TRUE(sheet);
}

TEST_F(ShareBottomViewTest, TapOutsideButtonsTellsTheDelegateNothing) {
    show(3, 3);
    // The panel shrinks from the top while its bottom stays on the screen edge, so the cancel
    // button keeps its window position.
    sheet->setShareViewHeight(160);
    EXPECT_EQ(inWindow(sheet->cancelButton()), QRect(0, 568 - 50, 320, 50));
    EXPECT_EQ(inWindow(sheet->shareView()), QRect(0, 568 - 160, 320, 160));
    // Between the single row (0-97) and the cancel button (110-160).
    ASSERT_TRUE(tapAt(sheet->shareView(), QPointF(160, 104)));
    processEvents();
    // The tap action only schedules the deletion; processing events carries it out and clears the
    // pointer.
    EXPECT_FALSE(sheet);
    EXPECT_TRUE(choices.indices.empty());
}

TEST_F(ShareBottomViewTest, DimmedAreaRemovesTheSheetThroughThePage) {
    show(6, 6);
    // The panel begins at 568 - 270 = 298, so y 100 lies well above it.
    ASSERT_TRUE(tapAt(sheet, QPointF(160, 100)));
    processEvents();
    EXPECT_FALSE(sheet);
    EXPECT_TRUE(choices.indices.empty());
}

TEST_F(ShareBottomViewTest, DeletedPageIsNoLongerCalled) {
    show(6, 6);
    auto page = std::make_unique<PageDelegate>();
    // Replaces the fixture's recorder, which must stay empty from here on.
    sheet->setDelegate(page.get());
    ASSERT_TRUE(tap(sheet->itemButtons()[1]));
    EXPECT_EQ(page->indices, std::vector<int>{1});
    page.reset();
    // The sheet has to notice the page's destruction by itself, as nobody resets the delegate. The
    // next tap then finds no receiver and must neither crash nor fall back to the earlier one.
    EXPECT_EQ(sheet->delegate(), nullptr);
    ASSERT_TRUE(tap(sheet->itemButtons()[2]));
    EXPECT_TRUE(choices.indices.empty());
}

} // namespace
} // namespace test
