/*
 * Opens the full-screen picture browser in two ways, from a plain list of pictures and from a page
 * that answers as its data source, then swipes, taps and saves in it. Opening from a list slides
 * the browser in, while a data source can name a view on the page for the picture to zoom out of
 * and back into. Tests advance the clock by the length of that movement before they check its end.
 * Saved pictures go to an album folder inside a temporary directory, set anew for each test. A
 * closed browser deletes itself, so it is held through a guarded pointer that then reads null.
 */
#include "ViewsFixture.h"

#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/views/JQXPhotoBrowser.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>

#include <vector>

namespace test {
namespace {

// One frame more than the transition, so that its last step has surely run.
constexpr qint64 kPresent = ui::ViewController::kTransitionMs + ui::Animation::kFrameMs;

// Opens browsers from a list of pictures, and is the base of the data-source and saving fixtures
// further down.
class PhotoBrowserTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        // A fatal failure during set-up skips the test body, so no test goes on without a folder
        // to save into.
        ASSERT_TRUE(album.isValid());
        // Only the path is set; the folder does not exist yet, and saving has to make it.
        PhotoBrowserViewController::setAlbumDirectory(album.filePath(QStringLiteral("相册")));
        // The flag lives in a shared object and closing a browser sets it, so it is cleared before
        // a test as well as after it.
        JQXUserInfoManagerShared::sharedInstance().setIsDismiss(false);
    }
    void TearDown() override {
        // A browser still open is closed without animation while the controller that presents it
        // is alive. The pointer is null if the test has already closed it.
        if (browser)
            browser->dismissViewController(false);
        // The album path is static, and the folder it points into disappears with this fixture.
        PhotoBrowserViewController::setAlbumDirectory(QString());
        JQXUserInfoManagerShared::sharedInstance().setIsDismiss(false);
        ViewsTest::TearDown();
    }

    // Returns null when no browser opens, as with an empty list. Otherwise the slide has ended on
    // return, so the picture can be tapped straight away.
    PhotoBrowserViewController *open(int index, const QVariantList &pictures) {
        browser = (new JQXPhotoBrowser(root))->photoBrowserWithIndex(index, root, pictures);
        advance(kPresent);
        return browser.data();
    }
    // A picture file on disk, addressed the way the pages address pictures.
    QString pictureFile(const QString &name, const QColor &color) {
        const QString path = album.filePath(name);
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(color);
        // A fatal assertion needs a void function, so a failed save is only recorded here and the
        // path is still returned.
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // A folder that was never made lists as empty, so this also works when saving failed.
    QStringList saved() const { return QDir(PhotoBrowserViewController::albumDirectory()).entryList(QDir::Files); }
    void waitForPicture(int index) {
        ui::ImageView *view = browser->photoView(index);
        ASSERT_NE(view, nullptr);
        // Loading also ends when the file cannot be read, so this waits for success and failure
        // alike. A fatal failure leaves only this helper, not the test that called it.
        ASSERT_TRUE(waitUntil([view] { return !view->isLoading(); }));
    }

    // Removes the folder and all files in it when the fixture is destroyed, after TearDown has
    // run.
    QTemporaryDir album;
    QPointer<PhotoBrowserViewController> browser;
};

TEST_F(PhotoBrowserTest, OpensOverThePageAtTheIndex) {
    open(1, {solid(QSize(40, 30), Qt::red), solid(QSize(40, 30), Qt::green), solid(QSize(40, 30), Qt::blue)});
    ASSERT_TRUE(browser);
    EXPECT_EQ(root->presentedViewController(), browser.data());
    EXPECT_EQ(browser->currentPhotoIndex(), 1);
    // The label counts from 1 while the index counts from 0: index 1 of three pictures reads
    // "2/3".
    EXPECT_EQ(find<ui::Label>(browser->view(), QStringLiteral("photoIndexLabel"))->text(), "2/3");
    EXPECT_EQ(browser->saveButton()->currentTitle(), "保存");
    // The button keeps 10 from the right edge: 320 - 60 = 260, plus its width of 50 ends at 310.
    EXPECT_EQ(browser->saveButton()->geometry(), QRect(320 - 60, 10, 50, 50));
}

TEST_F(PhotoBrowserTest, SwipeMovesToTheNextPicture) {
    open(0, {solid(QSize(40, 30), Qt::red), solid(QSize(40, 30), Qt::green)});
    // A swipe of 200 to the left is more than half of the 320 wide page, enough to turn it.
    swipe(find<ui::ScrollView>(browser->view(), QStringLiteral("photoScrollView")), -200);
    EXPECT_EQ(browser->currentPhotoIndex(), 1);
    EXPECT_EQ(find<ui::Label>(browser->view(), QStringLiteral("photoIndexLabel"))->text(), "2/2");
}

TEST_F(PhotoBrowserTest, TapOnThePictureClosesAndMarksTheDismissal) {
    open(0, {solid(QSize(40, 30), Qt::red)});
    ASSERT_TRUE(tap(browser->photoView(0)));
    advance(kPresent);
    // A deferred deletion needs the event loop, so events run before the guarded pointer is read.
    processEvents();
    EXPECT_FALSE(browser);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // Closing by tap leaves this flag set for the page beneath to read.
    EXPECT_TRUE(JQXUserInfoManagerShared::sharedInstance().isDismiss());
}

TEST_F(PhotoBrowserTest, NothingOpensWithoutPictures) {
    EXPECT_EQ(open(0, {}), nullptr);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(PhotoBrowserTest, IndexOutsideThePicturesIsKeptWithin) {
    // Index 7 with two pictures is brought down to the last valid index, 1.
    open(7, {solid(QSize(40, 30), Qt::red), solid(QSize(40, 30), Qt::green)});
    EXPECT_EQ(browser->currentPhotoIndex(), 1);
}

TEST_F(PhotoBrowserTest, SavedAddressedPictureIsTheOneShown) {
    const QString a = pictureFile(QStringLiteral("a.png"), Qt::red);
    const QString b = pictureFile(QStringLiteral("b.png"), Qt::blue);
    open(1, {a, b});
    // Pictures given by address load in the background, so the test waits before it saves.
    waitForPicture(1);
    ASSERT_TRUE(tap(browser->saveButton()));
    EXPECT_EQ(currentTipText(), "保存成功");
    const QStringList files = saved();
    // One file only: the save takes the picture on show and leaves its neighbour alone.
    ASSERT_EQ(files.size(), 1);
    const QImage written(QDir(PhotoBrowserViewController::albumDirectory()).filePath(files.first()));
    EXPECT_EQ(written.size(), QSize(40, 30));
    // The centre of the 40 by 30 picture. Bounds in place of exact values allow for a lossy file
    // format, while still telling blue from the red neighbour.
    const QColor middle = written.pixelColor(20, 15);
    EXPECT_GT(middle.blue(), 240);
    EXPECT_LT(middle.red(), 15);
}

TEST_F(PhotoBrowserTest, SavingTwiceKeepsBothPictures) {
    open(0, {solid(QSize(40, 30), Qt::red)});
    ASSERT_TRUE(tap(browser->saveButton()));
    // The second tap lands while the first tip still shows.
    ASSERT_TRUE(tap(browser->saveButton()));
    // No time is advanced between the two taps, so file names must differ even for saves made at
    // nearly the same moment.
    EXPECT_EQ(saved().size(), 2);
}

// ---- opened by a page that is its data source ----

using Photo = PhotoBrowserViewController::Photo;

// A page's picture lists in sections, answered as the browser's data source.
class PagePhotos : public PhotoBrowserViewController::DataSource {
public:
    // Open to the tests, which reshape the lists before they show the browser.
    std::vector<std::vector<Photo>> sections;
    int numberOfSectionInPhotosInPickerBrowser(PhotoBrowserViewController *) override { return int(sections.size()); }
    int photoBrowserNumberOfItemsInSection(PhotoBrowserViewController *, int section) override {
        // at() throws for a section or row out of range, so a wrong question from the browser
        // cannot pass unnoticed.
        return int(sections.at(section).size());
    }
    Photo photoBrowserPhotoAtIndexPath(PhotoBrowserViewController *, const ui::IndexPath &path) override {
        return sections.at(path.section).at(path.row);
    }
};

// A strip of three thumbnails on the page, as the compose and publish pages show.
class PhotoZoomTest : public PhotoBrowserTest {
protected:
    void SetUp() override {
        PhotoBrowserTest::SetUp();
        photos.sections.emplace_back();
        for (int i = 0; i < 3; ++i) {
            auto *tile = new ui::ImageView(solid(QSize(8, 6), Qt::gray), page());
            // The tiles stand at x = 10, 110 and 210, so the place where a zoom starts tells which
            // tile it came from.
            tile->setGeometry(10 + i * 100, 200, 80, 60);
            tile->show();
            tiles.append(tile);
            Photo photo;
            photo.image = solid(QSize(40, 30), QColor::fromHsv(i * 100, 255, 255));
            // The small grey thumbnail differs from the large coloured picture in size and colour,
            // so a test can tell which is shown.
            photo.thumbnail = solid(QSize(8, 6), Qt::gray);
            // The view on the page that the zoom starts from and returns to.
            photo.toView = tile;
            photos.sections.back().push_back(photo);
        }
    }
    // The data source goes in first, since the index path is looked up in it, and both must be set
    // before showing. No time is advanced, so a test can check the first moment of the opening.
    void show(const ui::IndexPath &at) {
        browser = new PhotoBrowserViewController;
        // The browser is given a pointer to a member of the fixture, so it must be closed before
        // the fixture goes; TearDown sees to that.
        browser->setDataSource(&photos);
        browser->setCurrentIndexPath(at);
        browser->showFrom(root);
    }
    ui::ScrollView *strip() const { return find<ui::ScrollView>(browser->view(), QStringLiteral("photoScrollView")); }
    QString indexText() const { return find<ui::Label>(browser->view(), QStringLiteral("photoIndexLabel"))->text(); }

    PagePhotos photos;
    // Guarded, because a test may delete a tile while the fixture still lists it.
    QList<QPointer<ui::ImageView>> tiles;
};

// Closing and opening by zoom take this long; a picture that slides needs kPresent instead.
constexpr qint64 kZoom = PhotoBrowserViewController::kZoomMs + ui::Animation::kFrameMs;
// A 40 by 30 picture fitted into the 320 by 568 screen.
const QRect kFitted(0, (568 - 240) / 2, 320, 240);

TEST_F(PhotoZoomTest, OpensByZoomingOutOfThePicturesViewOnThePage) {
    show(ui::IndexPath(0, 1));
    ASSERT_TRUE(browser);
    EXPECT_EQ(root->presentedViewController(), browser.data());
    EXPECT_TRUE(browser->zoomView()->isVisible());
    // The picture starts exactly over the second tile, at x = 10 + 100.
    EXPECT_EQ(browser->zoomView()->geometry(), QRect(110, 200, 80, 60));
    // The strip stays hidden during the zoom, so the picture is not seen twice.
    EXPECT_FALSE(strip()->isVisible());
    advance(kZoom);
    // 40 by 30 grows eightfold to 320 by 240 and is centred: (568 - 240) / 2 = 164 from the top.
    EXPECT_EQ(browser->zoomView()->geometry(), kFitted);
    EXPECT_FALSE(browser->zoomView()->isVisible());
    EXPECT_TRUE(strip()->isVisible());
    EXPECT_EQ(indexText(), "2/3");
    EXPECT_EQ(browser->view()->backgroundColor(), QColor(Qt::black));
}

TEST_F(PhotoZoomTest, ClosingZoomsBackIntoTheViewOfThePictureOnShow) {
    show(ui::IndexPath(0, 0));
    advance(kZoom);
    // The browser moves on before closing, so it must return to the second picture's tile and not
    // to the one it opened from.
    swipe(strip(), -200);
    ASSERT_EQ(browser->currentIndexPath(), ui::IndexPath(0, 1));
    ASSERT_TRUE(tap(browser->photoView(1)));
    EXPECT_TRUE(browser->zoomView()->isVisible());
    // The closing zoom starts from the fitted place, where the picture was just seen.
    EXPECT_EQ(browser->zoomView()->geometry(), kFitted);
    advance(kZoom);
    processEvents();
    EXPECT_FALSE(browser);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_TRUE(JQXUserInfoManagerShared::sharedInstance().isDismiss());
}

TEST_F(PhotoZoomTest, WithoutItsViewOnThePageThePictureSlides) {
    photos.sections[0][1].toView = nullptr; // the post lists name no view
    delete tiles[0];                        // and a view may go meanwhile
    show(ui::IndexPath(0, 1));
    EXPECT_FALSE(browser->zoomView()->isVisible());
    // The view starts below its final place, which shows that the slide replaced the zoom.
    EXPECT_GT(browser->view()->y(), 0); // sliding up
    advance(kPresent);
    EXPECT_EQ(browser->view()->y(), 0);
    // The first picture's tile was deleted above, so closing from here has no view to zoom into
    // and slides as well.
    swipe(strip(), 200);
    ASSERT_EQ(browser->currentPhotoIndex(), 0);
    ASSERT_TRUE(tap(browser->photoView(0)));
    EXPECT_FALSE(browser->zoomView()->isVisible());
    advance(kPresent);
    processEvents();
    EXPECT_FALSE(browser);
}

TEST_F(PhotoZoomTest, ThumbnailShowsUntilTheBigPictureArrives) {
    Photo loads;
    loads.url = QUrl::fromLocalFile(pictureFile(QStringLiteral("big.png"), Qt::blue));
    loads.thumbnail = solid(QSize(4, 3), Qt::red);
    // Shares the thumbnail but points at a file that does not exist, so its load must fail.
    Photo never = loads;
    never.url = QUrl::fromLocalFile(album.filePath(QStringLiteral("missing.png")));
    photos.sections = {{loads, never}};
    show(ui::IndexPath(0, 0));
    // Sizes tell the pictures apart: 4 by 3 is the thumbnail, 40 by 30 the loaded file.
    EXPECT_EQ(browser->photoView(0)->image().size(), QSize(4, 3));
    EXPECT_TRUE(browser->photoView(0)->isLoading());
    waitForPicture(0);
    waitForPicture(1);
    EXPECT_EQ(browser->photoView(0)->image().size(), QSize(40, 30));
    // A failed load leaves the thumbnail in place, not an empty view.
    EXPECT_EQ(browser->photoView(1)->image().size(), QSize(4, 3));
}

TEST_F(PhotoZoomTest, SectionsArePagedThroughInOrder) {
    // The new section copies the first two photos, then the first section drops its third, which
    // leaves two sections of two.
    photos.sections.push_back({photos.sections[0][0], photos.sections[0][1]});
    photos.sections[0].pop_back();
    show(ui::IndexPath(1, 1));
    advance(kZoom);
    EXPECT_EQ(browser->photoCount(), 4);
    // Two photos of section 0 come before row 1 of section 1, so the running index is 2 + 1 = 3.
    EXPECT_EQ(browser->currentPhotoIndex(), 3);
    EXPECT_EQ(indexText(), "4/4");
    swipe(strip(), 200);
    EXPECT_EQ(browser->currentIndexPath(), ui::IndexPath(1, 0));
    browser->setCurrentIndexPath(ui::IndexPath(0, 9)); // past its section: its last picture
    EXPECT_EQ(browser->currentIndexPath(), ui::IndexPath(0, 1));
}

// Says whether the album folder can be made when a picture is saved.
enum class Album { Usable, BlockedByAFile };
// Says whether the picture is given in memory or by the address of a file that does not exist.
enum class Picture { AtHand, Unloadable };

struct SaveCase {
    const char *name;
    Picture picture;
    Album album;
    const char *tip;
    // Whether the album must hold a file afterwards; checked apart from the tip, so a tip cannot
    // claim a save that did not happen.
    bool written;
};

class PhotoSaveTest : public PhotoBrowserTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(PhotoSaveTest, TipTellsWhatHappened) {
    const SaveCase &c = GetParam();
    if (c.album == Album::BlockedByAFile) {
        // A file where the album folder would go: the folder cannot be made.
        QFile blocker(album.filePath(QStringLiteral("blocker")));
        // Opening for writing creates the file, and a path cannot lead through a plain file as if
        // it were a folder.
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        PhotoBrowserViewController::setAlbumDirectory(album.filePath(QStringLiteral("blocker/相册")));
    }
    QVariantList pictures;
    if (c.picture == Picture::AtHand)
        pictures.append(solid(QSize(40, 30), Qt::green));
    else
        pictures.append(album.filePath(QStringLiteral("missing.png")));
    open(0, pictures);
    // The load has to end in failure first, so that the tap meets a picture that failed and not
    // one still loading.
    if (c.picture == Picture::Unloadable)
        waitForPicture(0);

    ASSERT_TRUE(tap(browser->saveButton()));
    EXPECT_EQ(currentTipText().toStdString(), c.tip);
    EXPECT_EQ(!saved().isEmpty(), c.written);
}

// Saving can fail at either end, with no picture to write or no folder to write to, and both give
// the same tip and leave no file.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, PhotoSaveTest,
    ::testing::Values(SaveCase{"saved", Picture::AtHand, Album::Usable, "保存成功", true},
                      SaveCase{"album_cannot_be_made", Picture::AtHand, Album::BlockedByAFile, "保存失败", false},
                      SaveCase{"picture_never_loaded", Picture::Unloadable, Album::Usable, "保存失败", false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace test
