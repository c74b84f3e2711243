#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <vector>

namespace ui {

// Base of the touch controls: a tag, the selected and highlighted states and
// actions per event. Disabled controls (QWidget::setEnabled(false)) take no touches.
class Control : public View {
    Q_OBJECT
public:
    enum class Event { TouchDown, TouchUpInside, TouchUpOutside, ValueChanged };
    enum class State { Normal, Highlighted, Disabled, Selected };

    explicit Control(QWidget *parent = nullptr);

    // Touch-up-inside unless another event is given.
    void addAction(std::function<void()> action, Event event = Event::TouchUpInside);
    void removeAllActions();
    // Runs the actions registered for the event, as a touch would.
    void sendActions(Event event);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    // The state the control draws: disabled, then highlighted, then selected.
    State state() const;

protected:
    void setHighlighted(bool highlighted);
    // Touch tracking shared by the controls; subclasses react in touchEnded().
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Called when a touch ends inside the control, before the touch-up-inside actions.
    virtual void touchEnded(const QPointF &) {}

private:
    bool inside(const QPointF &pos) const;

    struct Entry {
        Event event;
        std::function<void()> fn;
    };
    std::vector<Entry> m_actions;
    int m_tag = 0;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_tracking = false;
};

} // namespace ui
