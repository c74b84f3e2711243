#pragma once

#include "platform/foundation/Clock.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/View.h"

#include <QList>
#include <QPixmap>
#include <QUrl>

#include <functional>

namespace ui {

class ImageLoader;

// Shows a picture: a still image, a remote picture loaded through the program's
// ImageLoader (the placeholder shows until it arrives), or a sequence of frames.
// Rounded corners come from View::setCornerRadius; setCircle() clips to a circle.
class ImageView : public View {
    Q_OBJECT
public:
    enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center };

    explicit ImageView(QWidget *parent = nullptr);
    explicit ImageView(const QPixmap &image, QWidget *parent = nullptr);
    ~ImageView() override;

    // A picture set directly wins over a load still running, which is dropped.
    void setImage(const QPixmap &image);
    void setImage(const QImage &image);
    QPixmap image() const { return m_image; }

    // Shows the placeholder, then the picture once loaded. A new URL (or setImage,
    // or cancelImageLoad) drops the earlier load: its late answer never shows here.
    // `completed` runs once the picture shows (true) or could not be loaded (false).
    void setImageUrl(const QUrl &url, const QPixmap &placeholder = QPixmap(),
                     std::function<void(bool loaded)> completed = nullptr);
    void setImageUrl(const QString &url, const QPixmap &placeholder = QPixmap(),
                     std::function<void(bool loaded)> completed = nullptr);
    QUrl imageUrl() const { return m_url; }
    bool isLoading() const { return !m_load.isDisposed(); }
    void cancelImageLoad();
    // Another loader than the shared one (tests).
    void setImageLoader(ImageLoader *loader) { m_loader = loader; }

    void setContentMode(ContentMode mode);
    ContentMode contentMode() const { return m_mode; }
    void setCircle(bool circle);
    bool isCircle() const { return m_circle; }

    // Frame animation: the frames in turn over `durationMs` per cycle, `repeatCount`
    // cycles (0 repeats until stopped).
    void setAnimationImages(const QList<QPixmap> &frames);
    QList<QPixmap> animationImages() const { return m_frames; }
    void setAnimationDuration(qint64 durationMs) { m_cycleMs = durationMs; }
    void setAnimationRepeatCount(int count) { m_repeatCount = count; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_frameTimer.isActive(); }
    // The frame on show while animating, else -1.
    int currentFrame() const { return isAnimating() ? m_frame : -1; }

    QSize sizeHint() const override;

    // Where a picture of `imageSize` lands inside `bounds` under `mode`.
    static QRectF targetRect(const QSizeF &imageSize, const QRectF &bounds, ContentMode mode);

signals:
    void imageChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showImage(const QPixmap &image);
    ImageLoader &loader() const;

    QPixmap m_image;
    QUrl m_url;
    ImageLoader *m_loader = nullptr;
    ContentMode m_mode = ContentMode::ScaleToFill;
    bool m_circle = false;
    quint64 m_generation = 0;

    QList<QPixmap> m_frames;
    qint64 m_cycleMs = 0;
    int m_repeatCount = 0;
    int m_frame = 0;
    int m_framesShown = 0;
    platform::ScopedTimer m_frameTimer;

    rx::Disposable m_load; // last: ends the load before the rest goes
};

} // namespace ui
