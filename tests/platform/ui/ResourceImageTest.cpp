/*
 * Checks that named pictures load at their expected size and that icons really draw something. The
 * picture test reads each name twice, so both the decoding and the cached path give the same
 * answer. The icon test paints into a small transparent image and counts the pixels that were
 * touched.
 */
#include "AppTest.h"

#include "platform/foundation/Resources.h"

#include <QPainter>
#include <QPixmapCache>

namespace {

// The program's own pictures, each read as its extension says.
struct ResourceCase {
    const char *name;
    const char *resource;
    QSize size; // empty: no such picture
    friend void PrintTo(const ResourceCase &c, std::ostream *os) { *os << c.name; }
};

class ResourceImageTest : public test::AppTest, public ::testing::WithParamInterface<ResourceCase> {};
class ResourceIconTest : public test::AppTest {};

TEST_P(ResourceImageTest, ReadsThePictureByItsExtension) {
    const ResourceCase &c = GetParam();
    for (int round = 0; round < 2; ++round) { // the second from the cache
        const QPixmap picture = platform::Resources::image(QLatin1String(c.resource));
        // A missing picture has to come back null in both rounds, so a failed lookup must not turn
        // into a cached picture.
        EXPECT_EQ(picture.isNull(), c.size.isEmpty()) << round;
        if (!c.size.isEmpty()) {
            EXPECT_EQ(picture.size(), c.size) << round;
        }
    }
    // The pixmap cache is shared by the whole process; emptying it lets the next case start with a
    // real read.
    QPixmapCache::clear();
}

// Names without an extension are looked up too: pop_close finds the same 40 by 40 picture as
// pop_close.png. QSize() is empty and marks the cases that must yield nothing.
INSTANTIATE_TEST_SUITE_P(Pictures, ResourceImageTest,
                         ::testing::Values(ResourceCase{"Png", "pop_close.png", QSize(40, 40)},
                                           ResourceCase{"PngByName", "pop_close", QSize(40, 40)},
                                           ResourceCase{"Jpeg", "refresh1.jpg", QSize(60, 60)},
                                           ResourceCase{"Svg", "Authentication", QSize(150, 100)},
                                           ResourceCase{"Missing", "no_such_picture", QSize()},
                                           ResourceCase{"Empty", "", QSize()}),
                         [](const auto &info) { return std::string(info.param.name); });

// Icons are drawn at the size asked, an SVG one by Qt Svg without the icon engine plugin.
TEST_F(ResourceIconTest, DrawsTheIconAtTheSizeAsked) {
    for (const char *name : {"tabbar_homefeel_unselect", "pop_close.png"}) {
        const QIcon icon = platform::Resources::icon(QLatin1String(name));
        ASSERT_FALSE(icon.isNull()) << name;
        QImage drawn(25, 25, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, which would be counted as ink below.
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        icon.paint(&painter, drawn.rect());
        painter.end();
        int inked = 0;
        // Each comparison adds 0 or 1, giving the number of the 625 pixels that are not fully
        // transparent.
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                inked += qAlpha(drawn.pixel(x, y)) > 0;
        EXPECT_GT(inked, 20) << name;
        EXPECT_EQ(icon.pixmap(QSize(25, 25)).size(), QSize(25, 25)) << name;
    }
    EXPECT_TRUE(platform::Resources::icon(QStringLiteral("no_such_picture")).isNull());
}

} // namespace
