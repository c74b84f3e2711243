#pragma once

#include "platform/ui/Animation.h"

#include <QPointer>

namespace ui {

class View;

// Turns a view's drawing to an angle and back, several times (ease-out each way),
// as the phone's auto-reversing rotation does. The swing ends at rest.
class Swing {
public:
    // `legMs` out, `legMs` back, `repeats` times: 100 ms and 3 give 0.6 seconds.
    void start(View *view, qreal degrees, qint64 legMs, int repeats);
    bool isRunning() const { return m_animation.isRunning(); }
    void stop();

private:
    QPointer<View> m_view;
    Animation m_animation;
};

} // namespace ui
