#pragma once

#include "platform/ui/View.h"

#include <QString>

namespace ui {

// A reusable cell of a grid, and the base of the table's cells: a content view that
// page code fills, a reuse identifier, and the selected/highlighted looks.
class CollectionViewCell : public View {
    Q_OBJECT
public:
    explicit CollectionViewCell(const QString &reuseIdentifier = QString(), QWidget *parent = nullptr);

    View *contentView() const { return m_contentView; }

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    void setReuseIdentifier(const QString &identifier) { m_reuseIdentifier = identifier; }

    // Called before a pooled cell is handed out again. Subclasses reset what they
    // show and call the base, which clears the looks and cancels picture loads so a
    // late answer for the previous row never lands here.
    virtual void prepareForReuse();

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);

    // Painted behind the content while selected or highlighted; transparent: none.
    void setSelectedBackgroundColor(const QColor &color);
    QColor selectedBackgroundColor() const { return m_selectedBackground; }

    // Places the subviews for the current size; runs on every resize and before the
    // list measures the cell.
    virtual void layoutSubviews();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    View *m_contentView = nullptr;
    QString m_reuseIdentifier;
    QColor m_selectedBackground = Qt::transparent;
    bool m_selected = false;
    bool m_highlighted = false;
};

} // namespace ui
