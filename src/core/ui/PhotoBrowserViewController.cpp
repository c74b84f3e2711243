/*
 * Shows a list of pictures as full-width pages and saves the one on show to disk. viewDidLoad
 * copies the photos, lays them side by side in a paging strip and then applies the index chosen
 * beforehand. From then on scrolling arrives through pageChanged and code moves the strip through
 * setCurrentPhotoIndex; both keep m_current and the label in step. Saving reads m_current to find
 * the pixels, either in the photo itself or in its loaded view.
 */
#include "core/ui/PhotoBrowserViewController.h"

#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/JQXLoading.h"
#include "core/ui/PagingTapWatcher.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Logging.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <QDir>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QStandardPaths>

namespace {

constexpr int kSaveSide = 50;
constexpr int kSaveInset = 10;

// Shared by all browsers; the empty text means that no folder was set.
QString &albumOverride() {
    static QString dir;
    return dir;
}

// A new file in `dir` named after the moment, never over an earlier picture.
QString freshPath(const QString &dir, const QString &suffix) {
    const QString stem = QStringLiteral("IMG_") + platform::Clock::current().currentDateTime().toString(
                                                      QStringLiteral("yyyyMMdd_HHmmss"));
    QString path = QDir(dir).filePath(stem + suffix);
    // A second save within the same second finds the name taken: after stem.jpg come stem_2.jpg,
    // stem_3.jpg and so on, up to the first free one.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(dir).filePath(QStringLiteral("%1_%2%3").arg(stem).arg(n).arg(suffix));
    return path;
}

} // namespace

PhotoBrowserViewController::PhotoBrowserViewController(QObject *parent) : ui::ViewController(parent) {
    setObjectName(QStringLiteral("photoBrowser"));
}

void PhotoBrowserViewController::setAlbumDirectory(const QString &dir) {
    albumOverride() = dir;
}

QString PhotoBrowserViewController::albumDirectory() {
    if (!albumOverride().isEmpty())
        return albumOverride();
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The home folder stands in when the system names no picture folder. The result is only a
    // path; savePhoto creates the folder.
    return QDir(pictures.isEmpty() ? QDir::homePath() : pictures).filePath(QStringLiteral("云朵狸"));
}

void PhotoBrowserViewController::setCurrentPhotoIndex(int index) {
    // Before the view is loaded the index is kept unchecked, because the number of photos is not
    // known yet; viewDidLoad passes it in again.
    m_current = index;
    if (!m_strip)
        return;
    // With 3 photos, 7 becomes 2 and -1 becomes 0. With none, the inner max keeps the upper bound
    // at 0, since clamp needs a range that is not reversed.
    m_current = std::clamp(index, 0, std::max(0, photoCount() - 1));
    // m_current is already set, so if this move triggers the scroll action, pageChanged finds the
    // same page and returns.
    m_strip->setContentOffset(QPointF(m_current * m_strip->width(), 0));
    updateIndexLabel();
}

void PhotoBrowserViewController::viewDidLoad() {
    ui::View *root = view();
    root->setBackgroundColor(Qt::black);

    // The pictures are copied now; the data source is not asked again.
    if (m_dataSource) {
        const int n = m_dataSource->numberOfPhotos(this);
        for (int i = 0; i < n; ++i)
            m_photos.append(m_dataSource->photoAt(this, i));
    }
    // The browser does not own the source, so it keeps no pointer to it past the copy.
    m_dataSource = nullptr;

    const QRect bounds = root->rect();
    m_strip = new ui::ScrollView(root);
    m_strip->setObjectName(QStringLiteral("photoScrollView"));
    m_strip->setGeometry(bounds);
    m_strip->setPagingEnabled(true);
    // Three photos on a 400-wide view give a strip 1200 wide, with pages starting at 0, 400 and
    // 800.
    m_strip->setContentSize(QSizeF(bounds.width() * qreal(photoCount()), bounds.height()));
    m_strip->setScrollAction([this](const QPointF &) { pageChanged(); });
    for (int i = 0; i < photoCount(); ++i) {
        auto *picture = new ui::ImageView(m_strip->contentView());
        picture->setObjectName(QStringLiteral("photoImageView"));
        picture->setContentMode(ui::ImageView::ContentMode::ScaleAspectFit);
        picture->setGeometry(bounds.translated(i * bounds.width(), 0));
        const Photo &photo = m_photos.at(i);
        // A picture at hand wins over an address. A photo with neither still gets its empty view,
        // so page numbers and photo numbers stay equal.
        if (!photo.image.isNull())
            picture->setImage(photo.image);
        else if (photo.url.isValid())
            picture->setImageUrl(photo.url);
        // The order must match m_photos: shownImage uses one index for both lists.
        m_views.append(picture);
    }
    m_tapWatcher = new PagingTapWatcher(m_strip, [this](int) { close(); });

    m_indexLabel = new ui::Label(root);
    m_indexLabel->setObjectName(QStringLiteral("photoIndexLabel"));
    m_indexLabel->setTextColor(Qt::white);
    m_indexLabel->setFont(ui::Font::systemFont(16));
    m_indexLabel->setTextAlignment(Qt::AlignCenter);
    // On a 400-wide view the label runs from 60 to 340, exactly where the save button begins, and
    // stays centred because the same 60 is left free on the left.
    m_indexLabel->setGeometry(kSaveSide + kSaveInset, kSaveInset,
                              bounds.width() - 2 * (kSaveSide + kSaveInset), kSaveSide);

    m_saveButton = new ui::Button(QStringLiteral("保存"), root);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setTitleColor(Qt::white);
    m_saveButton->setFont(ui::Font::systemFont(15));
    m_saveButton->setGeometry(bounds.width() - kSaveInset - kSaveSide, kSaveInset, kSaveSide, kSaveSide);
    // With no offset the blur forms a dark halo around the white title, which sets it off from a
    // bright picture.
    auto *shadow = new QGraphicsDropShadowEffect(m_saveButton);
    shadow->setColor(Qt::black);
    shadow->setOffset(0, 0);
    shadow->setBlurRadius(6);
    m_saveButton->setGraphicsEffect(shadow);
    m_saveButton->addAction([this] { savePhoto(); });

    // Comes last because it needs the strip, the photos and the label; it also brings an index set
    // too high or too low into range.
    setCurrentPhotoIndex(m_current);
}

void PhotoBrowserViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    // The browser presents nothing, so going away means it is being closed.
    JQXUserInfoManagerShared::sharedInstance().setIsDismiss(true);
}

ui::ImageView *PhotoBrowserViewController::photoView(int index) const {
    // Null for an index out of range, and also for a view that has been destroyed, since the list
    // holds guarded pointers.
    return index >= 0 && index < m_views.size() ? m_views.at(index).data() : nullptr;
}

void PhotoBrowserViewController::pageChanged() {
    if (!m_strip || m_strip->width() <= 0)
        return;
    const int page = std::clamp(m_strip->currentPage(), 0, std::max(0, photoCount() - 1));
    // Scrolling within one page ends here; the label is rewritten only when the page changes.
    if (page == m_current)
        return;
    m_current = page;
    updateIndexLabel();
}

void PhotoBrowserViewController::updateIndexLabel() {
    // The index counts from 0 and the label from 1: index 0 of 3 reads "1/3". Without photos the
    // label is blank.
    if (m_indexLabel)
        m_indexLabel->setText(photoCount() > 0 ? QStringLiteral("%1/%2").arg(m_current + 1).arg(photoCount())
                                               : QString());
}

QImage PhotoBrowserViewController::shownImage() const {
    // Guards against an empty list and against an index set before the view was loaded. A null
    // image tells savePhoto that there is nothing to save.
    if (m_current < 0 || m_current >= photoCount())
        return {};
    const Photo &photo = m_photos.at(m_current);
    if (!photo.image.isNull())
        return photo.image.toImage();
    // Only a picture that finished loading; a placeholder is not the picture.
    ui::ImageView *view = photoView(m_current);
    if (!view || view->isLoading())
        return {};
    return view->image().toImage();
}

void PhotoBrowserViewController::savePhoto() {
    const QImage image = shownImage();
    // Stays false when there is no image, the folder cannot be made or the write fails, so all
    // three end in the same failure tip.
    bool saved = false;
    if (!image.isNull()) {
        const QString dir = albumDirectory();
        if (QDir().mkpath(dir)) {
            // JPEG cannot hold transparency, so such pictures become PNG at the default setting
            // (-1); the others are JPEG at quality 95 of 100.
            const bool alpha = image.hasAlphaChannel();
            const QString path = freshPath(dir, alpha ? QStringLiteral(".png") : QStringLiteral(".jpg"));
            saved = image.save(path, alpha ? "PNG" : "JPG", alpha ? -1 : 95);
        }
    }
    if (!saved)
        qCWarning(lcUi) << "the picture could not be saved";
    JQXLoading::JQXToolTipInWindow(saved ? QStringLiteral("保存成功") : QStringLiteral("保存失败"), view());
}

void PhotoBrowserViewController::close() {
    dismissViewController(true);
}
