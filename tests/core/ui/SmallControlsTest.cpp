/*
 * Checks three small controls: a button that centres a picture above its title, a button with a
 * rotating picture, and a search bar. Layout is tested by giving the button a picture and a frame
 * and comparing the resulting child geometry, within one pixel where centring can round. Rotation
 * runs on the fixture's clock, so the tests move time forward in multiples of the step length
 * instead of waiting. Press colours are driven by sending control events directly.
 */
#include "ViewsFixture.h"

#include "core/ui/views/ImageCenterButton.h"
#include "core/ui/views/JQXRotateButton.h"
#include "core/ui/views/JQXSearchBar.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <QPointer>

namespace test {
namespace {

// An omitted maxSize is a default QSizeF, which is invalid, and leaves the button's own limits in
// force. Example: a 200 x 50 picture is first cut to 30 high, giving 120 x 30, then to 64 wide,
// giving 64 x 16. Picture, gap and title space take 16 + 10 + 14 = 40 of the 70, so the picture
// starts at y 15.
struct CenterCase {
    const char *name;
    QSize button;
    QSize image;
    QSizeF maxSize;
    QRectF imageFrame;
};

class ImageCenterLayoutTest : public ViewsTest, public ::testing::WithParamInterface<CenterCase> {};

TEST_P(ImageCenterLayoutTest, ImageAndTitleAreCentredTogether) {
    const CenterCase &c = GetParam();
    auto *button = new ImageCenterButton(page());
    button->show();
    button->setImageViewMaxSize(c.maxSize);
    button->setImage(solid(c.image, Qt::red));
    // The frame comes last, so this also checks that a resize lays out a picture that was set
    // earlier.
    button->setGeometry(QRect(QPoint(0, 0), c.button));
    const QRect img = button->imageView()->geometry();
    EXPECT_NEAR(img.x(), c.imageFrame.x(), 1);
    EXPECT_NEAR(img.y(), c.imageFrame.y(), 1);
    EXPECT_NEAR(img.width(), c.imageFrame.width(), 1);
    EXPECT_NEAR(img.height(), c.imageFrame.height(), 1);
    // Without a title the layout keeps 14 points for it, 10 below the picture.
    const QRect title = button->titleLabel()->geometry();
    // QRectF::bottom() is y + height, without the -1 of QRect. For the 20 x 20 picture that is 33,
    // and the title is expected at 43.
    EXPECT_NEAR(title.y(), c.imageFrame.bottom() + ImageCenterButton::kDefaultImageTextSpace, 1);
    EXPECT_NEAR(title.height(), ImageCenterButton::kEmptyTitleHeight, 1);
    EXPECT_EQ(title.width(), c.button.width());
}

// Button 80 x 70 without a title: at most 64 wide and 70 - 14 - 10 - 16 = 30 high.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ImageCenterLayoutTest,
    ::testing::Values(CenterCase{"small_image_keeps_its_size", {80, 70}, {20, 20}, {}, {30, 13, 20, 20}},
                      CenterCase{"tall_image_scaled_by_height", {80, 70}, {40, 60}, {}, {30, 8, 20, 30}},
                      CenterCase{"wide_image_scaled_by_height_then_width", {80, 70}, {200, 50}, {}, {8, 15, 64, 16}},
                      CenterCase{"own_maximum", {80, 70}, {40, 40}, {20, 20}, {30, 13, 20, 20}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ViewsTest, TitledImageCenterButtonPutsTheTitleUnderThePicture) {
    auto *button = new ImageCenterButton(page());
    button->show();
    button->setTitle(QStringLiteral("聊天"));
    button->setImage(solid(QSize(20, 20), Qt::red));
    button->setGeometry(0, 0, 80, 70);
    const QRect img = button->imageView()->geometry();
    const QRect title = button->titleLabel()->geometry();
    EXPECT_NEAR(title.y(), img.y() + img.height() + 10, 1);
    // Picture and title together are centred vertically.
    EXPECT_NEAR(img.y(), 70 - (title.y() + title.height()), 2);
}

// An invalid colour means the setter is not called, so the row tests the button's default.
struct PressCase {
    const char *name;
    QColor highlighted;
    QColor normal;
    QColor whilePressed;
    QColor afterwards;
};

class ImageCenterPressTest : public ViewsTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ImageCenterPressTest, BackgroundFollowsThePress) {
    const PressCase &c = GetParam();
    auto *button = new ImageCenterButton(page());
    button->setGeometry(0, 0, 80, 70);
    button->show();
    if (c.highlighted.isValid())
        button->setBackgroundHighlightedColor(c.highlighted);
    if (c.normal.isValid())
        button->setBackgroundNormalColor(c.normal);
    button->sendActions(ui::Control::Event::TouchDown);
    EXPECT_EQ(button->backgroundColor(), c.whilePressed);
    button->sendActions(ui::Control::Event::TouchUpOutside);
    EXPECT_EQ(button->backgroundColor(), c.afterwards);
    // A second press ends in a tap, so the colour must come back after a release inside the button
    // as well as outside.
    button->sendActions(ui::Control::Event::TouchDown);
    ASSERT_TRUE(tap(button));
    EXPECT_EQ(button->backgroundColor(), c.afterwards);
}

INSTANTIATE_TEST_SUITE_P(Colours, ImageCenterPressTest,
                         ::testing::Values(PressCase{"defaults", {}, {}, QColor::fromRgbF(0.9f, 0.9f, 0.9f), Qt::white},
                                           PressCase{"own_colours", Qt::blue, Qt::yellow, Qt::blue, Qt::yellow}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ViewsTest, RotateButtonTurnsUntilStoppedThenStandsUpright) {
    auto *button = new JQXRotateButton(page());
    button->show();
    button->setGeometry(0, 0, 60, 60);
    ASSERT_FALSE(button->rotateView()->image().isNull());
    EXPECT_EQ(button->rotateView()->geometry().center(), QRect(0, 0, 60, 60).center());

    button->beginRotate();
    advance(JQXRotateButton::kStepMs * 5);
    const qreal early = button->rotateView()->rotation();
    EXPECT_GT(early, 0);
    advance(JQXRotateButton::kStepMs * 3);
    // Only a difference is asked for: the picture must still be turning after eight steps.
    EXPECT_NE(button->rotateView()->rotation(), early);

    button->stopRotate();
    advance(JQXRotateButton::kStepMs);
    // One step after stopping, both the shown rotation and the stored angle are back at zero.
    EXPECT_EQ(button->rotateView()->rotation(), 0);
    EXPECT_EQ(button->angle(), 0.0f);
    // Ten more steps would expose a leftover timer that turns the picture again.
    advance(JQXRotateButton::kStepMs * 10);
    EXPECT_EQ(button->rotateView()->rotation(), 0);
}

TEST_F(ViewsTest, RotateButtonGoneWhileTurningStopsItsSteps) {
    const std::size_t before = clock().pendingCount();
    auto *button = new JQXRotateButton(page());
    button->beginRotate();
    advance(JQXRotateButton::kStepMs * 2);
    delete button;
    // Deleting the button must cancel its scheduled step, so the count returns to what it was
    // before the button existed.
    EXPECT_EQ(clock().pendingCount(), before);
    // A step that survived the deletion would run here, on a destroyed object.
    advance(JQXRotateButton::kStepMs * 5);
}

TEST_F(ViewsTest, SearchBarShowsItsMagnifierAndClearButtonAlways) {
    JQXSearchBar *bar = JQXSearchBar::searchBar(page());
    bar->setGeometry(0, 0, 215, 30);
    bar->show();
    auto *magnifier = qobject_cast<ui::ImageView *>(bar->leftView());
    ASSERT_NE(magnifier, nullptr);
    EXPECT_FALSE(magnifier->image().isNull());
    // The view is 15 wider than its picture, which leaves blank space beside the magnifier.
    EXPECT_EQ(magnifier->width(), magnifier->image().width() + 15);
    EXPECT_TRUE(magnifier->isVisible());
    bar->setText(QStringLiteral("桃"));
    // The clear button must show as soon as there is text, even though the field is not being
    // edited.
    EXPECT_FALSE(bar->isEditing());
    EXPECT_TRUE(findWidget(bar, QStringLiteral("clearButton"))->isVisible());
}

} // namespace
} // namespace test
