#include "ViewsFixture.h"

#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/JQXLoading.h"
#include "core/ui/JQXPhotoBrowser.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toast.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>

namespace test {
namespace {

constexpr qint64 kPresent = ui::ViewController::kTransitionMs + ui::Animation::kFrameMs;

class PhotoBrowserTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        ASSERT_TRUE(album.isValid());
        PhotoBrowserViewController::setAlbumDirectory(album.filePath(QStringLiteral("相册")));
        JQXUserInfoManagerShared::sharedInstance().setIsDismiss(false);
    }
    void TearDown() override {
        if (browser)
            browser->dismissViewController(false);
        PhotoBrowserViewController::setAlbumDirectory(QString());
        JQXUserInfoManagerShared::sharedInstance().setIsDismiss(false);
        ViewsTest::TearDown();
    }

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
        EXPECT_TRUE(image.save(path));
        return path;
    }
    QStringList saved() const {
        return QDir(PhotoBrowserViewController::albumDirectory()).entryList(QDir::Files);
    }
    void waitForPicture(int index) {
        ui::ImageView *view = browser->photoView(index);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(waitUntil([view] { return !view->isLoading(); }));
    }

    QTemporaryDir album;
    QPointer<PhotoBrowserViewController> browser;
};

TEST_F(PhotoBrowserTest, OpensOverThePageAtTheIndex) {
    open(1, {solid(QSize(40, 30), Qt::red), solid(QSize(40, 30), Qt::green), solid(QSize(40, 30), Qt::blue)});
    ASSERT_TRUE(browser);
    EXPECT_EQ(root->presentedViewController(), browser.data());
    EXPECT_EQ(browser->currentPhotoIndex(), 1);
    EXPECT_EQ(find<ui::Label>(browser->view(), QStringLiteral("photoIndexLabel"))->text(), "2/3");
    EXPECT_EQ(browser->saveButton()->currentTitle(), "保存");
    EXPECT_EQ(browser->saveButton()->geometry(), QRect(320 - 60, 10, 50, 50));
}

TEST_F(PhotoBrowserTest, SwipeMovesToTheNextPicture) {
    open(0, {solid(QSize(40, 30), Qt::red), solid(QSize(40, 30), Qt::green)});
    swipe(find<ui::ScrollView>(browser->view(), QStringLiteral("photoScrollView")), -200);
    EXPECT_EQ(browser->currentPhotoIndex(), 1);
    EXPECT_EQ(find<ui::Label>(browser->view(), QStringLiteral("photoIndexLabel"))->text(), "2/2");
}

TEST_F(PhotoBrowserTest, TapOnThePictureClosesAndMarksTheDismissal) {
    open(0, {solid(QSize(40, 30), Qt::red)});
    ASSERT_TRUE(tap(browser->photoView(0)));
    advance(kPresent);
    processEvents();
    EXPECT_FALSE(browser);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_TRUE(JQXUserInfoManagerShared::sharedInstance().isDismiss());
}

TEST_F(PhotoBrowserTest, NothingOpensWithoutPictures) {
    EXPECT_EQ(open(0, {}), nullptr);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(PhotoBrowserTest, IndexOutsideThePicturesIsKeptWithin) {
    open(7, {solid(QSize(40, 30), Qt::red), solid(QSize(40, 30), Qt::green)});
    EXPECT_EQ(browser->currentPhotoIndex(), 1);
}

TEST_F(PhotoBrowserTest, SavedAddressedPictureIsTheOneShown) {
    const QString a = pictureFile(QStringLiteral("a.png"), Qt::red);
    const QString b = pictureFile(QStringLiteral("b.png"), Qt::blue);
    open(1, {a, b});
    waitForPicture(1);
    ASSERT_TRUE(tap(browser->saveButton()));
    EXPECT_EQ(currentTipText(), "保存成功");
    const QStringList files = saved();
    ASSERT_EQ(files.size(), 1);
    const QImage written(QDir(PhotoBrowserViewController::albumDirectory()).filePath(files.first()));
    EXPECT_EQ(written.size(), QSize(40, 30));
    const QColor middle = written.pixelColor(20, 15);
    EXPECT_GT(middle.blue(), 240);
    EXPECT_LT(middle.red(), 15);
}

TEST_F(PhotoBrowserTest, SavingTwiceKeepsBothPictures) {
    open(0, {solid(QSize(40, 30), Qt::red)});
    ASSERT_TRUE(tap(browser->saveButton()));
    // The tip holds touches while it shows.
    advance(qint64(JQXLoading::kTipSeconds * 1000) + ui::Toast::kFadeMs + ui::Animation::kFrameMs);
    ASSERT_TRUE(tap(browser->saveButton()));
    EXPECT_EQ(saved().size(), 2);
}

enum class Album { Usable, BlockedByAFile };
enum class Picture { AtHand, Unloadable };

struct SaveCase {
    const char *name;
    Picture picture;
    Album album;
    const char *tip;
    bool written;
};

class PhotoSaveTest : public PhotoBrowserTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(PhotoSaveTest, TipTellsWhatHappened) {
    const SaveCase &c = GetParam();
    if (c.album == Album::BlockedByAFile) {
        // A file where the album folder would go: the folder cannot be made.
        QFile blocker(album.filePath(QStringLiteral("blocker")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        PhotoBrowserViewController::setAlbumDirectory(album.filePath(QStringLiteral("blocker/相册")));
    }
    QVariantList pictures;
    if (c.picture == Picture::AtHand)
        pictures.append(solid(QSize(40, 30), Qt::green));
    else
        pictures.append(album.filePath(QStringLiteral("missing.png")));
    open(0, pictures);
    if (c.picture == Picture::Unloadable)
        waitForPicture(0);

    ASSERT_TRUE(tap(browser->saveButton()));
    EXPECT_EQ(currentTipText().toStdString(), c.tip);
    EXPECT_EQ(!saved().isEmpty(), c.written);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, PhotoSaveTest,
                         ::testing::Values(SaveCase{"saved", Picture::AtHand, Album::Usable, "保存成功",
                                                    true},
                                           SaveCase{"album_cannot_be_made", Picture::AtHand,
                                                    Album::BlockedByAFile, "保存失败", false},
                                           SaveCase{"picture_never_loaded", Picture::Unloadable,
                                                    Album::Usable, "保存失败", false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace test
