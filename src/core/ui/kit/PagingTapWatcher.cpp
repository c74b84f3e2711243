/*
 * Turns mouse events filtered from a strip into page taps and touch notices. A left press sets
 * m_pressed, and the left release that follows clears it and works out the page. The filter
 * returns false throughout, so the strip still gets its events.
 */
#include "core/ui/kit/PagingTapWatcher.h"

#include "platform/ui/ScrollView.h"

#include <QMouseEvent>

#include <cmath>

PagingTapWatcher::PagingTapWatcher(ui::ScrollView *strip, std::function<void(int)> tapped,
                                   std::function<void()> touched)
    : QObject(strip), m_strip(strip), m_tapped(std::move(tapped)), m_touched(std::move(touched)) {
    strip->installEventFilter(this);
}

bool PagingTapWatcher::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_strip)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_pressed = true;
            if (m_touched)
                m_touched();
        }
        break;
    case QEvent::Wheel:
        if (m_touched)
            m_touched();
        break;
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_pressed || mouse->button() != Qt::LeftButton)
            break;
        m_pressed = false;
        // Seen before the strip handles the release, so a drag still shows as one.
        if (m_strip->isDragging() || m_strip->width() <= 0 || !m_tapped)
            break;
        const qreal x = mouse->position().x() + m_strip->contentOffset().x();
        // At offset 640, a release at x 100 on a strip 320 wide gives 740 / 320, page 2.
        const int page = int(std::floor(x / m_strip->width()));
        // A local copy survives if the callback deletes the strip, and this watcher with it.
        auto tapped = m_tapped;
        tapped(page);
        break;
    }
    default:
        break;
    }
    return false;
}
