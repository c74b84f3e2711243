#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

namespace ui {

class View;
class ViewController;

enum class PopupAnimation { Fade, Slide, Spring, Drop };

// Shows a view over a page's top view (the view of the outermost container holding
// the page, so the tabs are covered too) above an overlay that dismisses it when
// tapped. One pop-up per page at a time: presenting another first takes the earlier
// one away. Animations run on platform::Clock.
class PopupPresenter {
public:
    static constexpr qint64 kAnimationMs = 300;
    // Where a slide comes from and goes to.
    enum SlideType { SlideFromLeft = 0, SlideFromRight = 1, SlideFromTop = 2, SlideFromBottom = 3 };

    // `dismissed` runs once the pop-up has gone, however it went.
    static void present(ViewController *page, View *popup, PopupAnimation animation,
                        std::function<void()> dismissed = {}, int slideType = SlideFromBottom);
    // With the animation it was presented with; nothing when the page shows none.
    static void dismiss(ViewController *page);
    static void dismiss(ViewController *page, PopupAnimation animation, int slideType = SlideFromBottom);

    // The pop-up the page shows now, or null.
    static View *popupView(ViewController *page);
    // The overlay under it (for tests), or null.
    static View *overlayView(ViewController *page);
    static bool isAnimating(ViewController *page);
};

} // namespace ui
