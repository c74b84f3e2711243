/*
 * Builds settings-style rows in several modes and checks which labels they carry, where those land
 * and how taps are delivered. Every test gets its row from makeRow, which applies mode, arrow
 * flag, icon and frame first and then builds the sub views. Parameterised suites cover the modes
 * and the screen heights; single tests cover offsets and taps. Children are looked up through the
 * row's accessors or by object name, so renaming an object in the view breaks the lookup here.
 */
#include "ViewsFixture.h"

#include "core/ui/kit/ResourceImage.h"
#include "core/ui/views/JQXRowsView.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/ImageView.h"

namespace test {
namespace {

class RowsViewTest : public ViewsTest {
protected:
    // The order matters to the tests: the row is fully configured, frame included, when
    // creatSubViews runs, so labels and images are built from the final values. A fractional
    // height is rounded to whole pixels, e.g. 55 * 736 / 568 = 71.27 gives 71.
    JQXRowsView *makeRow(quint64 mode, bool arrow, const QPixmap &icon, qreal height = JQXRowsView::kRowHeight) {
        auto *row = new JQXRowsView(page());
        row->setMode(mode);
        row->setIsArrow(arrow);
        row->setIconImage(icon);
        row->setGeometry(0, 79, ui::Screen::width(), qRound(height));
        row->creatSubViews();
        row->show();
        return row;
    }
};

struct ModeCase {
    const char *name;
    quint64 mode;
    bool arrow;
    bool title;
    bool subtitle;
    bool right;
};

class RowsModeTest : public RowsViewTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(RowsModeTest, ModeBuildsItsOwnLabels) {
    const ModeCase &c = GetParam();
    JQXRowsView *row = makeRow(c.mode, c.arrow, solid(QSize(22, 22), Qt::red));
    // A label that does not belong to the mode must be null, not just hidden, so presence is
    // compared with the flag in both directions.
    EXPECT_EQ(row->titleLabel() != nullptr, c.title);
    EXPECT_EQ(row->subTitleLabel() != nullptr, c.subtitle);
    EXPECT_EQ(row->rightTitleLabel() != nullptr, c.right);
    EXPECT_EQ(row->contentLabel(), nullptr);
    EXPECT_EQ(find<ui::ImageView>(row, QStringLiteral("arrowImageView")) != nullptr, c.arrow);
    EXPECT_EQ(row->backgroundColor(), QColor(Qt::white));
    // The hairline lies along the bottom in every mode.
    QWidget *line = findWidget(row, QStringLiteral("separatorView"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->geometry().bottom(), row->height() - 1);
    EXPECT_EQ(line->width(), row->width());
    if (c.arrow) {
        QWidget *arrow = findWidget(row, QStringLiteral("arrowImageView"));
        // QRect::right() is the last column inside the rectangle, hence the extra -1: on a row 320
        // wide a gap of 10 puts it at 309.
        EXPECT_EQ(arrow->geometry().right(), row->width() - 10 - 1);
        EXPECT_EQ(arrow->size(), resourceImage(QStringLiteral("myAccount_arrow")).size());
    }
}

// Mode 2 matches none of the label sets: it yields no labels, yet the white background, the
// hairline and the requested arrow must still be there.
INSTANTIATE_TEST_SUITE_P(Modes, RowsModeTest,
                         ::testing::Values(ModeCase{"account_with_arrow", 0, true, true, false, false},
                                           ModeCase{"peach", 1, false, true, true, true},
                                           ModeCase{"balance", 3, false, true, false, true},
                                           ModeCase{"unknown_mode_keeps_only_the_frame", 2, true, false, false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(RowsViewTest, TitleStartsTenPointsRightOfTheIcon) {
    JQXRowsView *bare = makeRow(0, true, QPixmap());
    // Without an icon the title starts at 15 + 10 = 25, as if the icon were zero wide.
    EXPECT_EQ(bare->titleLabel()->x(), 25);
    EXPECT_EQ(bare->titleLabel()->height(), bare->height());
    JQXRowsView *withIcon = makeRow(3, false, solid(QSize(22, 30), Qt::red));
    EXPECT_EQ(withIcon->titleLabel()->x(), 15 + 22 + 10);
    auto *icon = find<ui::ImageView>(withIcon, QStringLiteral("iconImageView"));
    // Centred: the top at 12.5 lands on 13.
    EXPECT_EQ(icon->geometry(), QRect(15, 13, 22, 30));
    // The balance title fills the row's height; the value sits 10 in from the right.
    EXPECT_EQ(withIcon->titleLabel()->height(), withIcon->height());
    EXPECT_EQ(withIcon->rightTitleLabel()->geometry().right() + 1, withIcon->width() - 10);
}

TEST_F(RowsViewTest, AccountTitleStopsBeforeTheArrow) {
    JQXRowsView *row = makeRow(0, true, solid(QSize(22, 22), Qt::red));
    QWidget *arrow = findWidget(row, QStringLiteral("arrowImageView"));
    EXPECT_LE(row->titleLabel()->geometry().right(), arrow->x());
}

struct ScreenCase {
    const char *name;
    int screenHeight;
};

class PeachRowScaleTest : public RowsViewTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(PeachRowScaleTest, LabelsScaleWithTheScreenHeight) {
    // Set before makeRow, so that the row is built and laid out under the screen height of this
    // case.
    platform::Settings::instance().setOverride(QStringLiteral("screen/height"),
                                               QString::number(GetParam().screenHeight));
    // For 736 the factor is about 1.296: the title is expected near y 12.96 with a height near
    // 25.9. The tolerance of 1 absorbs rounding to whole pixels.
    const qreal k = GetParam().screenHeight / 568.0;
    JQXRowsView *row = makeRow(1, false, solid(QSize(24, 24), Qt::red), 55 * k);
    const QRect title = row->titleLabel()->geometry();
    const QRect subtitle = row->subTitleLabel()->geometry();
    EXPECT_NEAR(title.y(), 10 * k, 1);
    EXPECT_NEAR(title.height(), 20 * k, 1);
    EXPECT_NEAR(subtitle.height(), 20 * k, 1);
    EXPECT_NEAR(row->height() - (subtitle.y() + subtitle.height()), 10 * k, 1);
    // Horizontal offsets are not multiplied by k; the text starts at 51 on both screens.
    EXPECT_EQ(subtitle.x(), 15 + 24 + 12);
    EXPECT_EQ(row->rightTitleLabel()->geometry().right() + 1, row->width() - 15);
}

INSTANTIATE_TEST_SUITE_P(Screens, PeachRowScaleTest,
                         ::testing::Values(ScreenCase{"design_568", 568}, ScreenCase{"tall_736", 736}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(RowsViewTest, TapAnywhereRunsTheBlockWithNull) {
    JQXRowsView *row = makeRow(1, false, solid(QSize(22, 22), Qt::red));
    row->titleLabel()->setText(QStringLiteral("普通蟠桃"));
    std::vector<QObject *> args;
    row->setViewClick([&](QObject *arg) { args.push_back(arg); });
    ASSERT_TRUE(tapAt(row, QRectF(row->titleLabel()->geometry()).center()));
    // Near the top right corner, outside the right label, which ends 15 before the edge. The row
    // itself has to take this tap.
    ASSERT_TRUE(tapAt(row, QPointF(row->width() - 3, 3)));
    // Comparing the whole list also proves that the block ran exactly once per tap.
    EXPECT_EQ(args, (std::vector<QObject *>{nullptr, nullptr}));
}

TEST_F(RowsViewTest, RowWithoutBlockIgnoresTaps) {
    JQXRowsView *row = makeRow(0, false, QPixmap());
    EXPECT_TRUE(tap(row));
}

} // namespace
} // namespace test
