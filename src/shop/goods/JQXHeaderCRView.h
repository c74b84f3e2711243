#pragma once

#include "platform/foundation/Clock.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <QPointer>

// The goods grid's header: a banner of three slides that moves on every three seconds
// (sliding on from the third to a copy of the first, then standing on the first again),
// and the picture "4" below it. A drag pauses the banner until the finger lets go. Its
// page decides when the slides move (only while the grid shows); the timer ends with the
// header and never keeps it alive.
class JQXHeaderCRView : public ui::View {
    Q_OBJECT
public:
    static constexpr qint64 kSlideMs = 3000;
    static constexpr int kSlides = 3;
    enum { kScrollTag = 100 };

    explicit JQXHeaderCRView(QWidget *parent = nullptr);
    ~JQXHeaderCRView() override;

    // The header's height for a grid of the screen's width.
    static qreal headerHeight();

    ui::ScrollView *scrollView() const { return m_scrollView; }
    ui::PageControl *pageControl() const { return m_pageControl; }
    bool isTimerRunning() const { return m_timer.isActive(); }

    void addTimer();
    void removeTimer();
    // The next slide, animated.
    void startPalyimage();

private:
    void initSubviews();
    void scrollViewDidScroll();

    QPointer<ui::ScrollView> m_scrollView;
    QPointer<ui::PageControl> m_pageControl;
    // Held while the page lets the banner move; a drag ends and restarts it.
    bool m_wanted = false;
    platform::ScopedTimer m_timer; // last: stops before the views go
};
