#pragma once

#include "platform/foundation/Clock.h"
#include "platform/ui/View.h"

#include <QList>
#include <QPixmap>
#include <QPointer>

#include <functional>

class PagingTapWatcher;

namespace ui {
class ImageView;
class PageControl;
class ScrollView;
} // namespace ui

// A strip of already loaded pictures shown one at a time: it moves on every 3 seconds,
// wraps from the last picture to the first, pauses when the user swipes and goes on
// 8 seconds after the last swipe, and reports a tap by the picture's index.
//
// The strip holds count + 2 pages: a copy of the last picture, the pictures in order,
// and a copy of the first, so it wraps without a visible jump.
class JQXAutoCarouselView : public ui::View {
    Q_OBJECT
public:
    static constexpr qint64 kPlayIntervalMs = 3000;
    static constexpr qint64 kResumeDelayMs = 8000;

    explicit JQXAutoCarouselView(const QRectF &frame, QWidget *parent = nullptr);
    ~JQXAutoCarouselView() override;

    ui::ScrollView *scrollView() const { return m_scrollView; }
    ui::PageControl *page() const { return m_page; }
    QList<QPixmap> dataItem() const { return m_dataItem; }
    // The strip position in view: 0 to count + 1.
    qint64 indexNum() const { return m_indexNum; }

    bool isStop() const { return m_isStop; }
    // True ends the running auto-scroll.
    void setIsStop(bool stop);
    bool startCarrousel() const { return m_startCarrousel; }
    // True ends a pending resume wait.
    void setStartCarrousel(bool start);
    bool isPlaying() const { return m_playTimer.isActive(); }
    bool isResumePending() const { return m_resumeTimer.isActive(); }

    // Builds the strip, shows the first picture and starts playing. Without pictures
    // the carousel shows nothing and never plays.
    void setImageArray(const QList<QPixmap> &images);
    void setClickCustomScrolliew(std::function<void(qint64 index)> click) { m_click = std::move(click); }

    void addCarrouselPlay();
    void restartCarrouselPlay();
    // A user swipe came to rest.
    void scrollViewDidEndDecelerating();

private:
    void tick();
    void stripStopped();
    void pageTapped(int position);
    void showPosition(qint64 position, bool animated);
    qint64 count() const { return m_dataItem.size(); }

    ui::ScrollView *m_scrollView = nullptr;
    ui::PageControl *m_page = nullptr;
    PagingTapWatcher *m_tapWatcher = nullptr;
    QList<QPointer<ui::ImageView>> m_pictures;
    QList<QPixmap> m_dataItem;
    qint64 m_indexNum = 0;
    bool m_isStop = true;
    bool m_startCarrousel = true;
    // The user's hand is on the strip; the next time it rests is a swipe's end.
    bool m_userScroll = false;
    // The auto-scroll slid onto the copy of the first picture; once it rests there the
    // strip jumps back to the real first one.
    bool m_wrapPending = false;
    std::function<void(qint64)> m_click;
    platform::ScopedTimer m_playTimer;
    platform::ScopedTimer m_resumeTimer;
};
