#pragma once

#include "platform/ui/CollectionViewCell.h"

#include <QList>
#include <QPointer>

class QLabel;

namespace ui {

class ImageView;
class TableView;
struct IndexPath;

// A row of a TableView. The content view holds what the page adds; the default
// styles add a picture, a text and a detail text on demand. The table sets the
// separator and the editing mark; the page may set an accessory.
class TableViewCell : public CollectionViewCell {
    Q_OBJECT
public:
    enum class Style { Default, Value1, Value2, Subtitle };
    enum class AccessoryType { None, DisclosureIndicator, Checkmark };
    enum class SelectionStyle { None, Default };
    // What the table shows in front of the row while editing.
    enum class EditingControl { None, SelectionMark, DeleteMark };

    explicit TableViewCell(Style style = Style::Default, const QString &reuseIdentifier = QString(),
                           QWidget *parent = nullptr);
    explicit TableViewCell(const QString &reuseIdentifier, QWidget *parent = nullptr)
        : TableViewCell(Style::Default, reuseIdentifier, parent) {}

    Style style() const { return m_style; }

    // Created on first use, inside the content view.
    QLabel *textLabel();
    QLabel *detailTextLabel();
    ImageView *imageView();

    void setAccessoryType(AccessoryType type);
    AccessoryType accessoryType() const { return m_accessory; }
    // A view of the page's own at the right (owned by the cell); replaces the type's mark.
    void setAccessoryView(QWidget *view);
    QWidget *accessoryView() const { return m_accessoryView; }

    void setSelectionStyle(SelectionStyle style);
    SelectionStyle selectionStyle() const { return m_selectionStyle; }

    // Left and right inset of the separator line; a negative left keeps the table's.
    void setSeparatorInset(qreal left, qreal right = 0);
    qreal separatorInsetLeft() const { return m_separatorLeft; }

    // Automatic heights: the height is the bottom edge of the bottom view (else the
    // lowest of the bottom views, the earlier on a tie; else the lowest view in the
    // content view) plus the bottom offset, unless the content view has a layout,
    // whose size hint then decides.
    void setBottomView(QWidget *view) { m_bottomView = view; }
    void setBottomViews(const QList<QWidget *> &views);
    void setBottomOffset(qreal offset) { m_bottomOffset = offset; }
    // A table inside the cell, made as tall as its content whenever the list places or
    // measures the cell.
    void setNestedTableView(TableView *table);
    TableView *nestedTableView() const;
    void fitNestedTableView();
    QSize sizeHint() const override;

    // The self-sizing height of a row: the table's data source makes the row's cell,
    // which is laid out at the table's width and measured as sizeHint() says. The
    // table keeps the height per section and row, at that width, until the row is
    // reloaded (reloadData, reloadRows, reloadSections); inserts and deletes move the
    // kept heights with their rows. Pages call it from their delegate's heightForRow:
    // `return JQXCommunityInfoCell::whc_CellHeightForIndexPath(indexPath, tableView) + 2;`
    static qreal whc_CellHeightForIndexPath(const IndexPath &indexPath, TableView *tableView);

    void prepareForReuse() override;
    void layoutSubviews() override;

    bool isEditing() const { return m_editingControl != EditingControl::None; }
    EditingControl editingControl() const { return m_editingControl; }

    // Set by the table.
    void setEditingControl(EditingControl control);
    void setSeparator(bool visible, const QColor &color, qreal tableInsetLeft);

signals:
    // The red delete mark in front of an editing row was tapped.
    void deleteMarkTapped();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int accessoryWidth() const;
    qreal separatorLeft() const;

    Style m_style;
    QLabel *m_textLabel = nullptr;
    QLabel *m_detailLabel = nullptr;
    ImageView *m_imageView = nullptr;
    AccessoryType m_accessory = AccessoryType::None;
    QPointer<QWidget> m_accessoryView;
    SelectionStyle m_selectionStyle = SelectionStyle::Default;
    EditingControl m_editingControl = EditingControl::None;
    View *m_editingMark = nullptr;
    View *m_separator = nullptr;
    bool m_separatorVisible = true;
    qreal m_separatorLeft = -1;
    qreal m_separatorRight = 0;
    qreal m_tableSeparatorLeft = 15;
    QPointer<QWidget> m_bottomView;
    QList<QPointer<QWidget>> m_bottomViews;
    QPointer<QWidget> m_nestedTable;
    qreal m_bottomOffset = 0;
};

} // namespace ui
