#pragma once

#include "platform/ui/Control.h"

#include <QStringList>

namespace ui {

// A row of segments of which one is selected. A tap on another segment selects it
// and runs the value-changed actions; choosing in code runs none.
class SegmentedControl : public Control {
    Q_OBJECT
public:
    explicit SegmentedControl(const QStringList &items = {}, QWidget *parent = nullptr);

    void setItems(const QStringList &items);
    QStringList items() const { return m_items; }
    int numberOfSegments() const { return int(m_items.size()); }
    // -1 when none is selected.
    int selectedSegmentIndex() const { return m_selectedIndex; }
    void setSelectedSegmentIndex(int index);
    void setTintColor(const QColor &color);
    QColor tintColor() const { return m_tint; }
    QRectF segmentRect(int index) const;
    QColor selectedTitleColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void touchEnded(const QPointF &pos) override;

private:
    QStringList m_items;
    int m_selectedIndex = -1;
    QColor m_tint;
};

} // namespace ui
