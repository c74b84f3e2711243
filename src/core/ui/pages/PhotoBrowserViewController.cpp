/*
 * Builds a pager with one image view per picture and moves the browser between a page's thumbnail
 * and the full screen. Loading the view reads the data source once into two parallel lists,
 * creates the widgets and then applies the start position, so the position setters just store
 * their value before that and scroll after it. The current index ties the rest together: scrolling
 * updates it, and the label, the saving and both zooms read it. Opening presents first and zooms
 * after; closing zooms first and dismisses after.
 */
#include "core/ui/pages/PhotoBrowserViewController.h"

#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/PagingTapWatcher.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Logging.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <QDir>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QStandardPaths>

namespace {

constexpr int kSaveSide = 50;
constexpr int kSaveInset = 10;

// One string shared by all browsers, handed out by reference so the setter can write to it. Empty
// means that no folder was set.
QString &albumOverride() {
    static QString dir;
    return dir;
}

// A new file in `dir` named after the moment, never over an earlier picture.
QString freshPath(const QString &dir, const QString &suffix) {
    // The suffix carries its own dot. A second save within the same second finds the name taken
    // and gets "_2" before the suffix, a third "_3".
    const QString stem = QStringLiteral("IMG_") +
                         platform::Clock::current().currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString path = QDir(dir).filePath(stem + suffix);
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(dir).filePath(QStringLiteral("%1_%2%3").arg(stem).arg(n).arg(suffix));
    return path;
}

} // namespace

PhotoBrowserViewController::Photo PhotoBrowserViewController::Photo::fromEntry(const QVariant &entry) {
    Photo photo;
    // Thumbnail and page view stay empty here, for the caller to fill in. An entry of a type not
    // listed is read as text and taken for an address.
    switch (entry.typeId()) {
    case QMetaType::QPixmap:
        photo.image = entry.value<QPixmap>();
        break;
    case QMetaType::QImage:
        photo.image = QPixmap::fromImage(entry.value<QImage>());
        break;
    case QMetaType::QUrl:
        photo.url = entry.toUrl();
        break;
    default:
        photo.url = ui::ImageLoader::urlFromString(entry.toString());
        break;
    }
    return photo;
}

PhotoBrowserViewController::PhotoBrowserViewController(QObject *parent) : ui::ViewController(parent) {
    setObjectName(QStringLiteral("photoBrowser"));
}

void PhotoBrowserViewController::setAlbumDirectory(const QString &dir) {
    albumOverride() = dir;
}

// Falls back to the home folder when the platform reports no picture folder. The path is just put
// together here; savePhoto() creates the folder.
QString PhotoBrowserViewController::albumDirectory() {
    if (!albumOverride().isEmpty())
        return albumOverride();
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QDir(pictures.isEmpty() ? QDir::homePath() : pictures).filePath(QStringLiteral("云朵狸"));
}

// Before the view is loaded there are no paths to compare with, so the request is kept and
// viewDidLoad() replays it.
void PhotoBrowserViewController::setCurrentIndexPath(const ui::IndexPath &indexPath) {
    if (!isViewLoaded()) {
        m_startPath = indexPath;
        m_startByPath = true;
        return;
    }
    // The nearest picture at or before the path, so a row past its section's end
    // still lands in that section.
    int index = 0;
    // With sections of 2 and 3 pictures, the path (0, 5) passes (0, 0) and (0, 1) and stops at (1,
    // 0), giving index 1. The scan relies on the ascending order in which readPhotos() fills the
    // list.
    for (int i = 0; i < m_paths.size() && m_paths.at(i) <= indexPath; ++i)
        index = i;
    setCurrentPhotoIndex(index);
}

// Until the pictures are read, a start given as a plain index is reported as an item of section 0.
// Afterwards the answer comes from the list of paths, and is a default path when there are no
// pictures.
ui::IndexPath PhotoBrowserViewController::currentIndexPath() const {
    if (!isViewLoaded())
        return m_startByPath ? m_startPath : ui::IndexPath(0, m_current);
    return m_current >= 0 && m_current < m_paths.size() ? m_paths.at(m_current) : ui::IndexPath();
}

void PhotoBrowserViewController::setCurrentPhotoIndex(int index) {
    // Stored unclamped at first, since the count is unknown until the view loads. Clearing the
    // flag lets the later of the two position setters win.
    m_current = index;
    m_startByPath = false;
    if (!m_strip)
        return;
    // The inner max keeps the upper bound from falling to -1 in an empty browser, which std::clamp
    // does not allow. The index is set before the strip moves, so a scroll report for that page
    // finds nothing to change in pageChanged(). Index 2 on a strip 400 wide scrolls to 800.
    m_current = std::clamp(index, 0, std::max(0, photoCount() - 1));
    m_strip->setContentOffset(QPointF(m_current * m_strip->width(), 0));
    updateIndexLabel();
}

void PhotoBrowserViewController::viewDidLoad() {
    ui::View *root = view();
    root->setBackgroundColor(Qt::black);

    // Must come first: the content width and the loop below both depend on the number of pictures.
    readPhotos();

    const QRect bounds = root->rect();
    m_strip = new ui::ScrollView(root);
    m_strip->setObjectName(QStringLiteral("photoScrollView"));
    m_strip->setGeometry(bounds);
    m_strip->setPagingEnabled(true);
    m_strip->setContentSize(QSizeF(bounds.width() * qreal(photoCount()), bounds.height()));
    m_strip->setScrollAction([this](const QPointF &) { pageChanged(); });
    for (int i = 0; i < photoCount(); ++i) {
        auto *picture = new ui::ImageView(m_strip->contentView());
        picture->setObjectName(QStringLiteral("photoImageView"));
        picture->setContentMode(ui::ImageView::ContentMode::ScaleAspectFit);
        picture->setGeometry(bounds.translated(i * bounds.width(), 0));
        const Photo &photo = m_photos.at(i);
        if (!photo.image.isNull())
            picture->setImage(photo.image);
        else if (photo.url.isValid())
            picture->setImageUrl(photo.url, photo.thumbnail);
        else
            picture->setImage(photo.thumbnail);
        // One view per picture in the same order, so an index is valid for the pictures, their
        // paths and their views alike.
        m_views.append(picture);
    }
    m_tapWatcher = new PagingTapWatcher(m_strip, [this](int) { close(); });

    m_indexLabel = new ui::Label(root);
    m_indexLabel->setObjectName(QStringLiteral("photoIndexLabel"));
    m_indexLabel->setTextColor(Qt::white);
    m_indexLabel->setFont(ui::Font::systemFont(16));
    m_indexLabel->setTextAlignment(Qt::AlignCenter);
    // Equal margins of 60 on both sides keep the text centred and clear of the button: at a width
    // of 400 the label spans 60 to 340, and the button starts at 340.
    m_indexLabel->setGeometry(kSaveSide + kSaveInset, kSaveInset, bounds.width() - 2 * (kSaveSide + kSaveInset),
                              kSaveSide);

    m_saveButton = new ui::Button(QStringLiteral("保存"), root);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setTitleColor(Qt::white);
    m_saveButton->setFont(ui::Font::systemFont(15));
    m_saveButton->setGeometry(bounds.width() - kSaveInset - kSaveSide, kSaveInset, kSaveSide, kSaveSide);
    // With no offset the shadow forms an even dark halo, which keeps the white title readable over
    // a bright picture.
    auto *shadow = new QGraphicsDropShadowEffect(m_saveButton);
    shadow->setColor(Qt::black);
    shadow->setOffset(0, 0);
    shadow->setBlurRadius(6);
    m_saveButton->setGraphicsEffect(shadow);
    m_saveButton->addAction([this] { savePhoto(); });

    m_zoomView = new ui::ImageView(root);
    m_zoomView->setObjectName(QStringLiteral("photoZoomImageView"));
    // Filling the frame crops the picture to the thumbnail's shape at one end of the flight. At
    // the other end the frame has the picture's own proportions, so the whole of it shows.
    m_zoomView->setContentMode(ui::ImageView::ContentMode::ScaleAspectFill);
    m_zoomView->hide();

    // Both branches end in setCurrentPhotoIndex(), which now has a strip and so clamps the start,
    // scrolls to it and writes the label.
    if (m_startByPath)
        setCurrentIndexPath(m_startPath);
    else
        setCurrentPhotoIndex(m_current);
}

void PhotoBrowserViewController::readPhotos() {
    // The pictures are copied now; the data source is not asked again.
    if (m_dataSource) {
        const int sections = m_dataSource->numberOfSectionInPhotosInPickerBrowser(this);
        for (int section = 0; section < sections; ++section) {
            const int items = m_dataSource->photoBrowserNumberOfItemsInSection(this, section);
            for (int item = 0; item < items; ++item) {
                const ui::IndexPath path(section, item);
                m_photos.append(m_dataSource->photoBrowserPhotoAtIndexPath(this, path));
                m_paths.append(path);
            }
        }
    }
    // Dropping the pointer means the browser no longer depends on the data source's lifetime once
    // its view is loaded.
    m_dataSource = nullptr;
}

void PhotoBrowserViewController::showFrom(ui::ViewController *page) {
    if (!page)
        return;
    view(); // the pictures, with their views on the page
    const int index = std::clamp(m_current, 0, std::max(0, photoCount() - 1));
    const Photo *photo = index < photoCount() ? &m_photos.at(index) : nullptr;
    // Decided before presenting, because the slide must be switched off when a zoom is to replace
    // it.
    const bool fromView =
        photo && photo->toView && photo->toView->isVisible() && photo->toView->window() == page->view()->window();
    // Guards against the browser being destroyed during the presentation; the members may be
    // touched only after this check.
    QPointer<PhotoBrowserViewController> self(this);
    page->presentViewController(this, !fromView);
    // Refused (the page presents something already): nothing flies.
    if (!self || !fromView || presentingViewController() == nullptr)
        return;
    // The thumbnail can be measured only now, since sourceRect() needs the strip and the thumbnail
    // to be in the same window.
    zoom(true, {});
}

// An empty result means there is nowhere to fly from or to; zoom() and close() both test for it.
QRectF PhotoBrowserViewController::sourceRect(int index) const {
    if (index < 0 || index >= photoCount() || !isViewLoaded())
        return QRectF();
    QWidget *source = m_photos.at(index).toView;
    QWidget *win = m_strip ? m_strip->window() : nullptr;
    if (!source || !win || !source->isVisible() || source->window() != win)
        return QRectF();
    // Goes through window coordinates, as the two views share no nearer parent for certain. A
    // thumbnail at (30, 200) in the window, with the browser's view at (0, 20), gives (30, 180).
    const QPoint topLeft = m_strip->parentWidget()->mapFrom(win, source->mapTo(win, QPoint(0, 0)));
    return QRectF(topLeft, QSizeF(source->size()));
}

// The index must be valid. zoom() ensures this by first getting a non-empty rectangle from
// sourceRect(), which checks the range.
QPixmap PhotoBrowserViewController::bestPicture(int index) const {
    const Photo &photo = m_photos.at(index);
    if (!photo.image.isNull())
        return photo.image;
    if (ui::ImageView *shown = photoView(index); shown && !shown->image().isNull())
        return shown->image(); // the loaded picture, or the thumbnail meanwhile
    if (auto *onPage = qobject_cast<ui::ImageView *>(photo.toView.data()))
        return onPage->image();
    return photo.thumbnail;
}

// Uses the same fitting mode as the pages, so the flying picture lands where the pager then shows
// it. Without a picture there is no size to fit, and the whole strip is taken.
QRectF PhotoBrowserViewController::shownRect(int index) const {
    const QRectF bounds = m_strip ? QRectF(m_strip->geometry()) : QRectF();
    const QPixmap picture = bestPicture(index);
    if (picture.isNull())
        return bounds;
    return ui::ImageView::targetRect(picture.deviceIndependentSize(), bounds,
                                     ui::ImageView::ContentMode::ScaleAspectFit);
}

void PhotoBrowserViewController::setChromeVisible(bool visible) {
    m_strip->setVisible(visible);
    m_indexLabel->setVisible(visible);
    m_saveButton->setVisible(visible);
}

// `done` runs at once when there is nowhere to fly, otherwise when the animation ends, so a caller
// can leave its next step to it in either case.
void PhotoBrowserViewController::zoom(bool in, std::function<void()> done) {
    const QRectF page = sourceRect(m_current);
    if (page.isEmpty()) {
        if (done)
            done();
        return;
    }
    const QRectF shown = shownRect(m_current);
    const QRectF from = in ? page : shown;
    const QRectF to = in ? shown : page;
    m_zoomView->setImage(bestPicture(m_current));
    m_zoomView->setGeometry(from.toRect());
    m_zoomView->show();
    m_zoomView->raise();
    // The pager would otherwise show the same picture a second time behind the flying one.
    setChromeVisible(false);
    ui::View *root = view();
    const auto lerp = [](const QRectF &a, const QRectF &b, qreal t) {
        return QRectF(a.topLeft() + (b.topLeft() - a.topLeft()) * t, a.size() + (b.size() - a.size()) * t);
    };
    // The animation is a member: its steps and end never outlive the browser.
    m_zoom.start(
        kZoomMs,
        [this, root, from, to, in, lerp](qreal t) {
            m_zoomView->setGeometry(lerp(from, to, t).toRect());
            // The backdrop's opacity follows the flight: halfway through opening it is 127 of 255,
            // a quarter of the way through closing 191.
            root->setBackgroundColor(QColor(0, 0, 0, int(255 * (in ? t : 1 - t))));
        },
        [this, in, done = std::move(done)] {
            // After closing, the pager stays hidden and the flying picture stays over the
            // thumbnail until `done` removes the browser; restoring them here would flash the full
            // screen again.
            if (in) {
                m_zoomView->hide();
                setChromeVisible(true);
            }
            if (done)
                done();
        });
}

void PhotoBrowserViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    // The browser presents nothing, so going away means it is being closed.
    JQXUserInfoManagerShared::sharedInstance().setIsDismiss(true);
}

ui::ImageView *PhotoBrowserViewController::photoView(int index) const {
    return index >= 0 && index < m_views.size() ? m_views.at(index).data() : nullptr;
}

void PhotoBrowserViewController::pageChanged() {
    if (!m_strip || m_strip->width() <= 0)
        return;
    // The clamp covers a strip pulled past either end. The index is written directly, because
    // setCurrentPhotoIndex() would also move the strip while the user is dragging it.
    const int page = std::clamp(m_strip->currentPage(), 0, std::max(0, photoCount() - 1));
    if (page == m_current)
        return;
    m_current = page;
    updateIndexLabel();
}

void PhotoBrowserViewController::updateIndexLabel() {
    // The index counts from zero and the label from one: index 2 of 5 reads "3/5".
    if (m_indexLabel)
        m_indexLabel->setText(photoCount() > 0 ? QStringLiteral("%1/%2").arg(m_current + 1).arg(photoCount())
                                               : QString());
}

// A null image means there is nothing to save yet, which savePhoto() reports as a failure.
QImage PhotoBrowserViewController::shownImage() const {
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
    bool saved = false;
    if (!image.isNull()) {
        const QString dir = albumDirectory();
        if (QDir().mkpath(dir)) {
            // JPG cannot hold transparency, so a picture with an alpha channel goes to PNG, even
            // if its pixels are all opaque. The 95 is JPG quality; -1 leaves PNG at Qt's default.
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
    // A tap during either flight is ignored, so it can neither restart the animation nor dismiss
    // the browser twice.
    if (m_zoom.isRunning())
        return;
    if (sourceRect(m_current).isEmpty()) {
        dismissViewController(true);
        return;
    }
    QPointer<PhotoBrowserViewController> self(this);
    // The flight has already served as the transition, so the dismissal itself is not animated.
    zoom(false, [self] {
        if (self)
            self->dismissViewController(false);
    });
}
