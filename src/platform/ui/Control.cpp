/*
 * Follows one left-button touch from press to release and runs the actions registered for each
 * event. A press starts tracking, moves update the highlight, and the release ends tracking before
 * it reports whether the touch finished inside or outside. Moves and releases without a tracked
 * press are ignored, so they can travel on to the parent widget.
 */
#include "platform/ui/Control.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPointer>

namespace ui {

Control::Control(QWidget *parent) : View(parent) {
    setCursor(Qt::PointingHandCursor);
}

void Control::addAction(std::function<void()> action, Event event) {
    // Empty functions are dropped here because calling one in sendActions would throw.
    if (action)
        m_actions.push_back({event, std::move(action)});
}

void Control::removeAllActions() {
    m_actions.clear();
}

void Control::sendActions(Event event) {
    // An action may delete this control or change its actions: run a snapshot and
    // stop once the control is gone.
    QPointer<Control> self(this);
    const auto actions = m_actions;
    for (const auto &entry : actions) {
        if (!self)
            return;
        if (entry.event == event)
            entry.fn();
    }
}

void Control::setSelected(bool selected) {
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

Control::State Control::state() const {
    if (!isEnabled())
        return State::Disabled;
    if (m_highlighted)
        return State::Highlighted;
    if (m_selected)
        return State::Selected;
    return State::Normal;
}

void Control::setHighlighted(bool highlighted) {
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

// For a control 44 wide, x positions from -20 to 64 still count as inside.
bool Control::inside(const QPointF &pos) const {
    // A finger may wander a little outside before the touch counts as outside.
    return QRectF(rect()).adjusted(-20, -20, 20, 20).contains(pos);
}

void Control::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_tracking = true;
    setHighlighted(true);
    event->accept();
    sendActions(Event::TouchDown);
}

void Control::mouseMoveEvent(QMouseEvent *event) {
    if (!m_tracking) {
        event->ignore();
        return;
    }
    setHighlighted(inside(event->position()));
    event->accept();
}

void Control::mouseReleaseEvent(QMouseEvent *event) {
    if (!m_tracking || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_tracking = false;
    setHighlighted(false);
    event->accept();
    if (inside(event->position())) {
        // touchEnded() is virtual and may lead to this control being deleted, so the pointer is
        // checked before the actions run.
        QPointer<Control> self(this);
        touchEnded(event->position());
        if (self)
            sendActions(Event::TouchUpInside);
    } else {
        sendActions(Event::TouchUpOutside);
    }
}

void Control::changeEvent(QEvent *event) {
    // Disabling in the middle of a touch drops the tracking, so the release that follows sends no
    // action.
    if (event->type() == QEvent::EnabledChange) {
        m_tracking = false;
        m_highlighted = false;
        update();
    }
    View::changeEvent(event);
}

} // namespace ui
