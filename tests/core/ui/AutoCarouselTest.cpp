/*
 * Checks a picture strip that moves on by itself and seems endless. The strip has a copy of the
 * last picture in front and a copy of the first behind, so three pictures take positions 0 to 4
 * with the real ones at 1 to 3. Reaching a copy moves the strip to the real picture, and the page
 * dot counts pictures from zero. Time passes only through the test clock, so the play interval,
 * the pause after a swipe and the end of a slide can be checked to the millisecond.
 */
#include "ViewsFixture.h"

#include "core/ui/views/JQXAutoCarouselView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"

#include <QPointer>

namespace test {
namespace {

constexpr qint64 kPlay = JQXAutoCarouselView::kPlayIntervalMs;
constexpr qint64 kResume = JQXAutoCarouselView::kResumeDelayMs;
// The time a slide needs to come to rest, and one frame more for its last step.
constexpr qint64 kSettle = ui::ScrollView::kSettleMs + ui::Animation::kFrameMs;
// A swipe comes to rest kSettleMs after the finger lifts; swipe() returns a frame later.
constexpr qint64 kResumeAfterSwipe = kResume - ui::Animation::kFrameMs;

class AutoCarouselTest : public ViewsTest {
protected:
    JQXAutoCarouselView *make(int pictures) {
        carousel = new JQXAutoCarouselView(QRectF(0, 0, 320, 250), page());
        carousel->show();
        QList<QPixmap> images;
        // Each picture has its own colour, so a single pixel tells which one a view shows.
        const QColor colors[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
        for (int i = 0; i < pictures; ++i)
            images.append(solid(QSize(32, 25), colors[i % 4]));
        carousel->setImageArray(images);
        carousel->setClickCustomScrolliew([this](qint64 index) { taps.push_back(index); });
        return carousel.data();
    }
    // The strip position in view.
    int position() const { return qRound(carousel->scrollView()->contentOffset().x() / 320); }
    int dot() const { return carousel->page()->currentPage(); }
    // Sets the offset directly, without a finger or an animation, so it can also put a copy in
    // view.
    void moveTo(int position) { carousel->scrollView()->setContentOffset(QPointF(position * 320.0, 0)); }

    QPointer<JQXAutoCarouselView> carousel;
    std::vector<qint64> taps;
};

TEST_F(AutoCarouselTest, BuildsCopiesAtBothEndsAndStartsOnTheFirstPicture) {
    make(3);
    const auto views = carousel->scrollView()->contentView()->findChildren<ui::ImageView *>();
    ASSERT_EQ(views.size(), 5);
    EXPECT_EQ(carousel->scrollView()->contentSize(), QSizeF(320 * 5, 250));
    // The leading copy is the third picture, blue, and the trailing one the first, red.
    EXPECT_EQ(views.first()->image().toImage().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(views.last()->image().toImage().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(position(), 1);
    EXPECT_EQ(carousel->page()->numberOfPages(), 3);
    EXPECT_EQ(dot(), 0);
    // The dots are 80 wide and centred, (320 - 80) / 2 = 120, with their top 25 above the bottom
    // edge.
    EXPECT_EQ(carousel->page()->geometry(), QRect(120, 225, 80, 20));
}

TEST_F(AutoCarouselTest, MovesOnEveryThreeSecondsAndWrapsToTheFirst) {
    make(3);
    // One millisecond before the first tick nothing may have moved.
    advance(kPlay - 1);
    EXPECT_EQ(position(), 1);
    advance(1 + kSettle);
    EXPECT_EQ(position(), 2);
    EXPECT_EQ(dot(), 1);
    // The clock already stands kSettle past a tick, so each further interval ends just after the
    // next slide has come to rest.
    advance(kPlay);
    EXPECT_EQ(position(), 3);
    EXPECT_EQ(dot(), 2);
    // The third tick slides onto the copy of the first picture, then stands on the real one.
    advance(kPlay);
    // Position 4 has the same look as position 1, so the jump back is not seen, and the next tick
    // can move on to 2 as usual.
    EXPECT_EQ(position(), 1);
    EXPECT_EQ(dot(), 0);
    EXPECT_EQ(carousel->indexNum(), 1);
    advance(kPlay);
    EXPECT_EQ(position(), 2);
    EXPECT_EQ(dot(), 1);
}

TEST_F(AutoCarouselTest, OnePictureKeepsShowingIt) {
    make(1);
    for (int i = 0; i < 3; ++i) {
        advance(kPlay);
        EXPECT_EQ(dot(), 0);
    }
    // The loop stops right on a tick, so the last slide still needs time to finish before the
    // position is read.
    advance(kSettle);
    EXPECT_EQ(position(), 1);
    EXPECT_TRUE(carousel->isPlaying());
}

TEST_F(AutoCarouselTest, NoPicturesShowNothingAndStartNoTimer) {
    // The clock may hold timers of other objects, so the count is compared with this one and not
    // with zero.
    const std::size_t before = clock().pendingCount();
    make(0);
    EXPECT_FALSE(carousel->isPlaying());
    EXPECT_EQ(clock().pendingCount(), before);
    EXPECT_TRUE(carousel->scrollView()->contentView()->findChildren<ui::ImageView *>().isEmpty());
    EXPECT_EQ(carousel->page()->numberOfPages(), 0);
    // Asking for the play outright must not start a timer either while there are no pictures.
    carousel->addCarrouselPlay();
    EXPECT_FALSE(carousel->isPlaying());
    advance(kPlay * 2);
}

TEST_F(AutoCarouselTest, SwipePausesAndPlayResumesEightSecondsLater) {
    make(3);
    // A drag of 200 to the left is more than half a page, so the strip settles on the next
    // picture.
    swipe(carousel->scrollView(), -200);
    EXPECT_EQ(position(), 2);
    EXPECT_EQ(dot(), 1);
    EXPECT_FALSE(carousel->isPlaying());
    EXPECT_TRUE(carousel->isResumePending());
    // Stops one millisecond short of the resume, so the next step of 1 pins down the exact moment.
    advance(kResumeAfterSwipe - 1);
    EXPECT_EQ(position(), 2);
    EXPECT_FALSE(carousel->isPlaying());
    advance(1);
    EXPECT_TRUE(carousel->isPlaying());
    EXPECT_FALSE(carousel->isResumePending());
    // Resuming does not move the strip at once; a full play interval passes first.
    advance(kPlay + kSettle);
    EXPECT_EQ(position(), 3);
}

TEST_F(AutoCarouselTest, SwipeDuringTheWaitRestartsIt) {
    make(3);
    swipe(carousel->scrollView(), -200);
    advance(5000);
    swipe(carousel->scrollView(), -200);
    advance(5000);
    // Eight seconds after the first swipe, but not after the second.
    EXPECT_FALSE(carousel->isPlaying());
    EXPECT_EQ(position(), 3);
    // The rest of the wait counted from the second swipe, 5000 of which has already passed.
    advance(kResumeAfterSwipe - 5000);
    EXPECT_TRUE(carousel->isPlaying());
}

struct WrapCase {
    const char *name;
    int from;
    // Positive values drag to the right, towards the previous picture.
    qreal drag;
    int landsOn;
    int dot;
};

class CarouselWrapTest : public AutoCarouselTest, public ::testing::WithParamInterface<WrapCase> {};

// Dragging right from position 1 reaches the copy at 0 and must end on the real last picture,
// position 3 with dot 2. Dragging left from 3 reaches 4 and must end on 1 with dot 0. The middle
// row shows that an ordinary swipe is not moved further.
TEST_P(CarouselWrapTest, SwipePastAnEndLandsOnTheRealPicture) {
    const WrapCase &c = GetParam();
    make(3);
    moveTo(c.from);
    swipe(carousel->scrollView(), c.drag);
    EXPECT_EQ(position(), c.landsOn);
    // The carousel's own index has to agree with the offset, or the next tick would start from the
    // wrong place.
    EXPECT_EQ(carousel->indexNum(), c.landsOn);
    EXPECT_EQ(dot(), c.dot);
}

INSTANTIATE_TEST_SUITE_P(Ends, CarouselWrapTest,
                         ::testing::Values(WrapCase{"right_from_first_goes_to_last", 1, 200, 3, 2},
                                           WrapCase{"left_from_last_goes_to_first", 3, -200, 1, 0},
                                           WrapCase{"left_in_the_middle", 2, -200, 3, 2}),
                         [](const auto &info) { return std::string(info.param.name); });

struct TapCase {
    const char *name;
    int position;
    qint64 index;
};

class CarouselTapTest : public AutoCarouselTest, public ::testing::WithParamInterface<TapCase> {};

// The reported index counts pictures and not strip positions: position 1 gives 0, and the copies
// give the index of the picture they repeat, so 0 gives 2 and 4 gives 0.
TEST_P(CarouselTapTest, TapReportsThePictureShown) {
    make(3);
    moveTo(GetParam().position);
    ASSERT_TRUE(tap(carousel->scrollView()));
    EXPECT_EQ(taps, std::vector<qint64>{GetParam().index});
    // A tap is no swipe: the play goes on.
    EXPECT_TRUE(carousel->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Positions, CarouselTapTest,
                         ::testing::Values(TapCase{"leading_copy_is_the_last", 0, 2}, TapCase{"first", 1, 0},
                                           TapCase{"last", 3, 2}, TapCase{"trailing_copy_is_the_first", 4, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(AutoCarouselTest, TimersEndWithTheCarousel) {
    const std::size_t before = clock().pendingCount();
    make(3);
    swipe(carousel->scrollView(), -200);
    advance(kResume); // playing again, so both timers have run
    EXPECT_GT(clock().pendingCount(), before);
    delete carousel.data();
    // Back to the count from before the carousel was made: both the play and the resume timer left
    // with it.
    EXPECT_EQ(clock().pendingCount(), before);
    // Runs the clock past both delays, so a timer left behind would fire on the deleted carousel
    // here.
    advance(kResume + kPlay);
}

TEST_F(AutoCarouselTest, StopEndsThePlay) {
    make(3);
    carousel->setIsStop(true);
    // Two whole intervals, enough for two moves if the play were still running.
    advance(kPlay * 2);
    EXPECT_EQ(position(), 1);
    EXPECT_FALSE(carousel->isPlaying());
}

} // namespace
} // namespace test
