// Picture addresses as every page joins them: the image host and a path, one "/"
// between; and no request at all for a path that names nothing.
#include "../TableRows.h"
#include "AppTest.h"
#include "UiTest.h"

#include "core/ui/kit/Design.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"

namespace {

// The host belongs to the row as well as the path, because the join depends on both: a host may or
// may not end with a slash.
struct UrlRow {
    std::string name;
    QString host;
    QString path;
    QString url;
    friend void PrintTo(const UrlRow &row, std::ostream *os) { *os << row.name; }
};

class ImageUrlTest : public test::AppTest, public ::testing::WithParamInterface<UrlRow> {
protected:
    // The host override comes after the base set-up and before the first address is built. The
    // loader's record of empty-path requests is static, so it is cleared to keep one row's
    // requests out of the next row's check.
    void SetUp() override {
        AppTest::SetUp();
        platform::Settings::instance().setOverride(QStringLiteral("hosts/image"), GetParam().host);
        ui::ImageLoader::clearEmptyPathRequests();
    }
};

TEST_P(ImageUrlTest, JoinsTheHostAndAsksForNothingWithoutAPath) {
    EXPECT_EQ(Design::imageUrl(GetParam().path), GetParam().url);
    ui::ImageView picture;
    picture.setImageUrl(Design::imageUrl(GetParam().path));
    // Events run before the record is read, so a request that the view only queued would still be
    // seen.
    test::processEvents();
    EXPECT_EQ(picture.imageUrl(), QUrl(GetParam().url));
    EXPECT_TRUE(ui::ImageLoader::emptyPathRequests().isEmpty()) << "the host was asked for a path naming no file";
}

// The last three rows reduce to nothing: blanks are trimmed and a lone slash is dropped, and the
// result is then an empty address and not the bare host.
INSTANTIATE_TEST_SUITE_P(
    Paths, ImageUrlTest,
    ::testing::Values(
        UrlRow{"path", "http://127.0.0.1:1/images/", "shop/1.jpg", "http://127.0.0.1:1/images/shop/1.jpg"},
        UrlRow{"leading_slash", "http://127.0.0.1:1/images/", "/shop/1.jpg", "http://127.0.0.1:1/images/shop/1.jpg"},
        UrlRow{"host_without_slash", "http://127.0.0.1:1/images", "a.jpg", "http://127.0.0.1:1/images/a.jpg"},
        UrlRow{"blanks_around", "http://127.0.0.1:1/images/", " a.jpg ", "http://127.0.0.1:1/images/a.jpg"},
        UrlRow{"whole_address_kept", "http://127.0.0.1:1/images/", "https://cdn.example/a.jpg",
               "https://cdn.example/a.jpg"},
        UrlRow{"empty", "http://127.0.0.1:1/images/", "", ""}, UrlRow{"blank", "http://127.0.0.1:1/images/", "  ", ""},
        UrlRow{"slash_alone", "http://127.0.0.1:1/images/", "/", ""}),
    test::RowName());

} // namespace
