// The progress bar: its share kept between empty and full, and drawn as fill over track
// inside the view's own border and corners.
#include "AppTest.h"

#include "platform/ui/ProgressView.h"

#include <QImage>

#include <cmath>
#include <limits>

namespace test {
namespace {

// given goes into setProgress(), kept is what progress() must return.
struct ShareCase {
    const char *name;
    float given;
    float kept;
};

class ProgressShare : public ::testing::TestWithParam<ShareCase> {};

TEST_P(ProgressShare, StaysBetweenEmptyAndFull) {
    ui::ProgressView bar;
    bar.setProgress(GetParam().given);
    EXPECT_FLOAT_EQ(bar.progress(), GetParam().kept);
}

// NaN needs its own row because its comparisons are false, so a plain clamp can let it through. It
// would then fail the check, as NaN does not equal itself.
INSTANTIATE_TEST_SUITE_P(Shares, ProgressShare,
                         ::testing::Values(ShareCase{"Part", 0.375f, 0.375f}, ShareCase{"Below", -0.5f, 0.0f},
                                           ShareCase{"Above", 1.7f, 1.0f},
                                           ShareCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), 0.0f}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ProgressViewDrawing, FillsItsShareFromTheLeftInsideTheBorder) {
    ui::ProgressView bar;
    bar.resize(100, 10);
    bar.setTrackTintColor(Qt::white);
    bar.setProgressTintColor(QColor(0xed, 0x60, 0x4f));
    bar.setBorder(1, QColor(0x00, 0x00, 0xff));
    bar.setProgress(0.35f);
    const QImage shot = bar.grab().toImage();
    // At 0.35 of a width of 100 the fill ends near x = 35, so 20 lies well inside it and 60 well
    // inside the track.
    EXPECT_EQ(shot.pixelColor(20, 5), QColor(0xed, 0x60, 0x4f));
    EXPECT_EQ(shot.pixelColor(60, 5), QColor(Qt::white));
    // Row 0 belongs to the one-pixel border; the fill's own blue is only 0x4f.
    EXPECT_EQ(shot.pixelColor(20, 0).blue(), 0xff) << "the border lies over the fill";
}

} // namespace
} // namespace test
