/*
 * Paints a still picture, a loaded one or the current frame of an animation, scaled, rotated and
 * clipped to the view. Setting a picture or a URL first calls cancelImageLoad(), which raises
 * m_generation; a loader's answer carries the generation it was asked under and is dropped if that
 * is no longer current. Frames are advanced by m_frameTimer, whose activity alone decides whether
 * paintEvent() and sizeHint() use m_frames or m_image.
 */
#include "platform/ui/ImageView.h"

#include "platform/ui/ImageLoader.h"

#include <QPainter>
#include <QPainterPath>

namespace ui {

ImageView::ImageView(QWidget *parent) : View(parent) {}

// Sized in device-independent pixels: a pixmap of 200 by 100 with a ratio of 2 gives a view of 100
// by 50.
ImageView::ImageView(const QPixmap &image, QWidget *parent) : View(parent), m_image(image) {
    if (!image.isNull())
        resize(image.deviceIndependentSize().toSize());
}

ImageView::~ImageView() {
    m_load.dispose();
}

ImageLoader &ImageView::loader() const {
    return m_loader ? *m_loader : ImageLoader::shared();
}

// Leaves the load and m_url alone, so setImageUrl() can show the placeholder and the answer
// through it; setImage() would cancel the load and clear the URL.
void ImageView::showImage(const QPixmap &image) {
    m_image = image;
    updateGeometry();
    update();
    emit imageChanged();
}

void ImageView::setImage(const QPixmap &image) {
    cancelImageLoad();
    m_url = QUrl();
    showImage(image);
}

void ImageView::setImage(const QImage &image) {
    setImage(QPixmap::fromImage(image));
}

void ImageView::cancelImageLoad() {
    ++m_generation;
    auto load = m_load;
    // Emptied before the old handle is disposed, so isLoading() is already false if disposing
    // leads back into this view.
    m_load = rx::Disposable();
    load.dispose();
}

void ImageView::setImageUrl(const QString &url, const QPixmap &placeholder, std::function<void(bool)> completed) {
    setImageUrl(ImageLoader::urlFromString(url), placeholder, std::move(completed));
}

void ImageView::setImageUrl(const QUrl &url, const QPixmap &placeholder, std::function<void(bool)> completed) {
    cancelImageLoad();
    m_url = url;
    showImage(placeholder);
    if (url.isEmpty()) {
        if (completed)
            completed(false);
        return;
    }
    const quint64 generation = m_generation;
    QPointer<ImageView> self(this);
    rx::Disposable handle = loader().load(url, [self, generation, completed](const QImage &image) {
        // Only the latest request of a living view may change what it shows.
        if (!self || self->m_generation != generation)
            return;
        // Done before the picture shows and before `completed` runs, so isLoading() is false for
        // both and a load started by `completed` keeps its handle. On failure the placeholder
        // stays.
        self->m_load = rx::Disposable();
        if (!image.isNull())
            self->showImage(QPixmap::fromImage(image));
        if (completed)
            completed(!image.isNull());
    });
    // A cached picture has already been shown (and may have started another load).
    if (self && m_generation == generation && !handle.isDisposed())
        m_load = handle;
}

void ImageView::setContentMode(ContentMode mode) {
    m_mode = mode;
    update();
}

void ImageView::setCircle(bool circle) {
    m_circle = circle;
    update();
}

void ImageView::setAnimationImages(const QList<QPixmap> &frames) {
    // Stopping first and starting over resets m_frame, which could lie beyond the end of a shorter
    // list. An empty list leaves the animation stopped.
    const bool running = isAnimating();
    stopAnimating();
    m_frames = frames;
    if (running)
        startAnimating();
}

void ImageView::startAnimating() {
    if (m_frames.isEmpty())
        return;
    m_frame = 0;
    // The first frame shows at once and counts as 1. With 3 frames and 2 repeats the count reaches
    // 6 on the fifth tick, and the sixth tick stops, so the last frame gets its full step.
    m_framesShown = 1;
    // Without a duration the pace is about 30 frames a second: 6 frames give a cycle of 200 ms and
    // a step of 33 ms.
    const qint64 cycle = m_cycleMs > 0 ? m_cycleMs : m_frames.size() * 1000 / 30;
    const qint64 step = qMax<qint64>(1, cycle / m_frames.size());
    // The timer lives in this view and ends with it.
    m_frameTimer.every(step, [this] {
        if (m_repeatCount > 0 && m_framesShown >= m_repeatCount * m_frames.size()) {
            stopAnimating();
            return;
        }
        m_frame = (m_frame + 1) % m_frames.size();
        ++m_framesShown;
        update();
    });
    update();
}

void ImageView::stopAnimating() {
    m_frameTimer.cancel();
    update();
}

QSize ImageView::sizeHint() const {
    const QPixmap &shown = isAnimating() ? m_frames.at(m_frame) : m_image;
    if (shown.isNull())
        return QSize(0, 0);
    return shown.deviceIndependentSize().toSize();
}

// A picture of 200 by 100 in bounds of 100 by 100 becomes 100 by 50 under ScaleAspectFit, with 25
// free above and below. ScaleAspectFill keeps it at 200 by 100, reaching 50 past each side, and
// paintEvent() clips that off.
QRectF ImageView::targetRect(const QSizeF &imageSize, const QRectF &bounds, ContentMode mode) {
    if (imageSize.isEmpty() || bounds.isEmpty())
        return bounds;
    QSizeF size = imageSize;
    switch (mode) {
    case ContentMode::ScaleToFill:
        return bounds;
    case ContentMode::ScaleAspectFit:
        size = imageSize.scaled(bounds.size(), Qt::KeepAspectRatio);
        break;
    case ContentMode::ScaleAspectFill:
        size = imageSize.scaled(bounds.size(), Qt::KeepAspectRatioByExpanding);
        break;
    case ContentMode::Center:
        break;
    }
    QRectF r(QPointF(), size);
    r.moveCenter(bounds.center());
    return r;
}

void ImageView::paintEvent(QPaintEvent *event) {
    View::paintEvent(event);
    const QPixmap &shown = isAnimating() ? m_frames.at(m_frame) : m_image;
    if (shown.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds = rect();
    // Turns about the view's centre instead of its corner. It comes before the clip is set, so the
    // clip turns with the picture.
    if (rotation() != 0) {
        p.translate(bounds.center());
        p.rotate(rotation());
        p.translate(-bounds.center());
    }
    // Half the shorter side makes a circle of a square view; a view of 100 by 60 gets a radius of
    // 30 and round ends.
    const qreal radius = m_circle ? qMin(bounds.width(), bounds.height()) / 2 : cornerRadius();
    if (radius > 0) {
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(bounds, radius, radius);
        p.setClipPath(clip);
    } else {
        p.setClipRect(bounds);
    }
    p.drawPixmap(targetRect(shown.deviceIndependentSize(), bounds, m_mode), shown, QRectF(shown.rect()));
}

} // namespace ui
