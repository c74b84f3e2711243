#pragma once

#include "platform/ui/View.h"

#include <QColor>
#include <QString>

#include <memory>
#include <vector>

namespace ui {

class PickerView;

// What a picker shows: its columns (components) and the rows of each. The picker
// does not own its data source.
class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponents(PickerView *pickerView) = 0;
    virtual int numberOfRowsInComponent(PickerView *pickerView, int component) = 0;
};

// How the rows look and what a choice does. A row is the delegate's view when it
// gives one (the picker owns it, sizes it to the row and may hand it back as
// `reusingView` for another row), else its title. The picker does not own its delegate.
class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual QString titleForRow(PickerView *, int /*row*/, int /*component*/) { return QString(); }
    // An invalid colour keeps the picker's own; rows that cannot be chosen draw grey.
    virtual QColor titleColorForRow(PickerView *, int /*row*/, int /*component*/) { return QColor(); }
    virtual QWidget *viewForRow(PickerView *, int /*row*/, int /*component*/, QWidget * /*reusingView*/) {
        return nullptr;
    }
    // Zero or less: the picker's defaults (kDefaultRowHeight; the width shared equally).
    virtual qreal rowHeightForComponent(PickerView *, int /*component*/) { return 0; }
    virtual qreal widthForComponent(PickerView *, int /*component*/) { return 0; }
    // The user stopped a wheel on another row (never for selectRow() in code).
    virtual void didSelectRow(PickerView *, int /*row*/, int /*component*/) {}
};

// Wheels side by side, one per component, with the chosen row of each in the band
// across the middle. The mouse drags a wheel (it settles on the nearest row), turns
// it with the wheel or clicks a row to bring it to the band; the keyboard moves the
// focused wheel (up, down, page up, page down, home, end) and the focus between
// wheels (left, right).
class PickerView : public View {
    Q_OBJECT
public:
    static constexpr qreal kDefaultRowHeight = 32;
    static constexpr qint64 kSettleMs = 200;

    explicit PickerView(QWidget *parent = nullptr);
    ~PickerView() override;

    // Setting either reloads every component.
    void setDataSource(PickerViewDataSource *dataSource);
    PickerViewDataSource *dataSource() const { return m_dataSource; }
    void setDelegate(PickerViewDelegate *delegate);
    PickerViewDelegate *delegate() const { return m_delegate; }

    int numberOfComponents() const { return int(m_wheels.size()); }
    int numberOfRowsInComponent(int component) const;
    QSizeF rowSizeForComponent(int component) const;

    // Asks the data source again; a component keeps its chosen row where it still
    // exists, else the nearest one.
    void reloadAllComponents();
    void reloadComponent(int component);

    // Turns the wheel to `row` (kept within the rows); the delegate hears nothing.
    void selectRow(int row, int component, bool animated = false);
    // -1 for a component without rows, or no such component.
    int selectedRowInComponent(int component) const;

    // The delegate's view on show for that row, or nullptr.
    QWidget *viewForRow(int row, int component) const;
    // Where a row shows now, in this view's coordinates (it may lie outside the view).
    QRectF rectForRow(int row, int component) const;
    QRectF rectForComponent(int component) const;
    int focusedComponent() const { return m_focused; }

    void setShowsSelectionIndicator(bool shows);
    bool showsSelectionIndicator() const { return m_showsIndicator; }
    void setTextColor(const QColor &color);
    void setTitleFont(const QFont &font);

    QSize sizeHint() const override { return QSize(320, 216); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Wheel;

    void loadWheel(int component);
    void layoutWheels();
    void placeRows(int component);
    void turnTo(int component, int row, bool animated);
    // A user's choice: turns the wheel and tells the delegate when the row changed.
    void choose(int component, int row);
    int componentAt(qreal x) const;
    int rowAt(int component, qreal y) const;
    qreal rowCenterY(const Wheel &wheel, int row) const;

    PickerViewDataSource *m_dataSource = nullptr;
    PickerViewDelegate *m_delegate = nullptr;
    std::vector<std::unique_ptr<Wheel>> m_wheels;
    bool m_showsIndicator = true;
    QColor m_textColor = Qt::black;
    QFont m_font;
    int m_focused = 0;

    // The press being followed: on which wheel, where, and whether it became a drag.
    int m_pressed = -1;
    QPointF m_pressPos;
    qreal m_pressOffset = 0;
    bool m_dragging = false;
    int m_wheelAngle = 0;
};

} // namespace ui
