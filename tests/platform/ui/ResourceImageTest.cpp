#include "AppTest.h"

#include "platform/foundation/Resources.h"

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

TEST_P(ResourceImageTest, ReadsThePictureByItsExtension) {
    const ResourceCase &c = GetParam();
    for (int round = 0; round < 2; ++round) { // the second from the cache
        const QPixmap picture = platform::Resources::image(QLatin1String(c.resource));
        EXPECT_EQ(picture.isNull(), c.size.isEmpty()) << round;
        if (!c.size.isEmpty()) {
            EXPECT_EQ(picture.size(), c.size) << round;
        }
    }
    QPixmapCache::clear();
}

INSTANTIATE_TEST_SUITE_P(Pictures, ResourceImageTest,
                         ::testing::Values(ResourceCase{"Png", "pop_close.png", QSize(40, 40)},
                                           ResourceCase{"PngByName", "pop_close", QSize(40, 40)},
                                           ResourceCase{"Jpeg", "refresh1.jpg", QSize(60, 60)},
                                           ResourceCase{"Svg", "Authentication", QSize(150, 100)},
                                           ResourceCase{"Missing", "no_such_picture", QSize()},
                                           ResourceCase{"Empty", "", QSize()}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
