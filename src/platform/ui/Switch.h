#pragma once

#include "platform/ui/Control.h"

namespace ui {

// An on/off switch of 51 by 31 points. A tap flips it and runs the value-changed
// actions; setOn() in code runs none.
class Switch : public Control {
    Q_OBJECT
public:
    explicit Switch(QWidget *parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn(bool on);
    void setOnTintColor(const QColor &color);
    QColor onTintColor() const { return m_onTint; }

    QSize sizeHint() const override { return QSize(51, 31); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void touchEnded(const QPointF &pos) override;

private:
    bool m_on = false;
    QColor m_onTint;
};

} // namespace ui
