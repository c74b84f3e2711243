/*
 * Builds and lays out one table row: labels and an image made on first use, an accessory at the
 * right, an editing mark at the left and a separator line along the bottom. Setters store their
 * value and end in layoutSubviews(), which works out all the geometry again from the current
 * state, so it can run at any time and in any order with them. Measuring goes the other way:
 * sizeHint() reads the geometry that layout left behind and turns it into a row height, so the
 * cell needs its final width first. Accessory marks are painted rather than being views, which is
 * why changing them also needs a repaint.
 */
#include "platform/ui/TableViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"

#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace ui {

namespace {

constexpr int kMargin = 15;
// Shared by the content's shift, the editing mark's width and the separator's shift, so the three
// stay in line when it changes.
constexpr int kEditingIndent = 38;
constexpr int kAccessoryMarkWidth = 30;
const QColor kSelectedGrey(0xd9, 0xd9, 0xd9);
const QColor kTint(0x00, 0x7a, 0xff);
const QColor kDeleteRed(0xff, 0x3b, 0x30);

QFont pixelFont(int size) {
    QFont f;
    f.setPixelSize(size);
    return f;
}

// The mark in front of an editing row: a circle that shows the row's selection, or
// the red minus that uncovers the row's delete button.
class EditingMark : public View {
public:
    // The cell is both parent and m_cell, so the mark cannot outlive the cell it points to, nor
    // can the tap action that captures it.
    EditingMark(TableViewCell *cell, TableViewCell::EditingControl kind) : View(cell), m_cell(cell), m_kind(kind) {
        setObjectName(kind == TableViewCell::EditingControl::DeleteMark ? QStringLiteral("deleteMarkView")
                                                                        : QStringLiteral("selectionMarkView"));
        if (kind == TableViewCell::EditingControl::DeleteMark)
            setTapAction([cell] { emit cell->deleteMarkTapped(); });
        else
            setAttribute(Qt::WA_TransparentForMouseEvents); // a tap anywhere toggles the row
    }
    TableViewCell::EditingControl kind() const { return m_kind; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A circle of 22 centred in the mark: in a mark of 38 by 44 it covers x 8 to 30 and y 11
        // to 33.
        const QRectF circle(QPointF(width() / 2.0 - 11, height() / 2.0 - 11), QSizeF(22, 22));
        if (m_kind == TableViewCell::EditingControl::DeleteMark) {
            p.setPen(Qt::NoPen);
            p.setBrush(kDeleteRed);
            p.drawEllipse(circle);
            p.setPen(QPen(Qt::white, 2));
            p.drawLine(QPointF(circle.left() + 6, circle.center().y()),
                       QPointF(circle.right() - 6, circle.center().y()));
            return;
        }
        // The selection is read from the cell at paint time and not copied, so the mark shows a
        // change at its next repaint.
        if (m_cell->isSelected()) {
            p.setPen(Qt::NoPen);
            p.setBrush(kTint);
            p.drawEllipse(circle);
            p.setPen(QPen(Qt::white, 2));
            QPainterPath check;
            check.moveTo(circle.left() + 6, circle.center().y());
            check.lineTo(circle.left() + 10, circle.bottom() - 7);
            check.lineTo(circle.right() - 5, circle.top() + 7);
            // drawPath() fills as well as strokes, so the tint brush is taken off to leave only
            // the white line.
            p.setBrush(Qt::NoBrush);
            p.drawPath(check);
        } else {
            p.setPen(QPen(QColor(0xc7, 0xc7, 0xcc), 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(circle);
        }
    }

private:
    TableViewCell *m_cell;
    TableViewCell::EditingControl m_kind;
};

// Adds the view's height and each y on the way up, leaving out the ancestor's own y. A view of
// height 20 at y 10, in a parent at y 5 of the ancestor, gives 35. The view must lie inside the
// ancestor, or the sum runs on to the top-level window.
qreal bottomIn(const QWidget *view, const QWidget *ancestor) {
    qreal y = view->height();
    for (const QWidget *w = view; w && w != ancestor; w = w->parentWidget())
        y += w->y();
    return y;
}

} // namespace

TableViewCell::TableViewCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : CollectionViewCell(reuseIdentifier, parent), m_style(style), m_separator(new View(this)) {
    setBackgroundColor(Qt::white);
    setSelectedBackgroundColor(kSelectedGrey);
    m_separator->setObjectName(QStringLiteral("separatorView"));
    m_separator->setBackgroundColor(QColor(0xc8, 0xc7, 0xcc));
    // The line is raised above the other children, so it has to let the mouse through to the row.
    m_separator->setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(320, 44);
}

// The first call creates the label, so even a call that only reads it changes the cell: from then
// on sizeHint() can take its label branch, with a minimum of 44.
QLabel *TableViewCell::textLabel() {
    if (!m_textLabel) {
        m_textLabel = new QLabel(contentView());
        m_textLabel->setObjectName(QStringLiteral("textLabel"));
        m_textLabel->setFont(pixelFont(m_style == Style::Value2 ? 15 : 17));
        if (m_style == Style::Value2) {
            m_textLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_textLabel->setStyleSheet(QStringLiteral("color: #007aff;"));
        }
        // A child added to a parent already on screen stays hidden until it is shown.
        m_textLabel->show();
        layoutSubviews();
    }
    return m_textLabel;
}

QLabel *TableViewCell::detailTextLabel() {
    if (!m_detailLabel) {
        m_detailLabel = new QLabel(contentView());
        m_detailLabel->setObjectName(QStringLiteral("detailTextLabel"));
        const bool subtitle = m_style == Style::Subtitle;
        m_detailLabel->setFont(pixelFont(subtitle ? 12 : 15));
        if (m_style == Style::Value1) {
            m_detailLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_detailLabel->setStyleSheet(QStringLiteral("color: #8e8e93;"));
        } else if (subtitle) {
            m_detailLabel->setStyleSheet(QStringLiteral("color: #555555;"));
        }
        m_detailLabel->show();
        layoutSubviews();
    }
    return m_detailLabel;
}

ImageView *TableViewCell::imageView() {
    if (!m_imageView) {
        m_imageView = new ImageView(contentView());
        m_imageView->setObjectName(QStringLiteral("cellImageView"));
        m_imageView->setContentMode(ImageView::ContentMode::ScaleAspectFit);
        // The text starts after the image, so a new image has to move the labels too.
        connect(m_imageView, &ImageView::imageChanged, this, &TableViewCell::layoutSubviews);
        m_imageView->show();
        layoutSubviews();
    }
    return m_imageView;
}

// The layout alone is not enough: two painted marks reserve the same width, so switching between
// them moves nothing and only update() redraws the row.
void TableViewCell::setAccessoryType(AccessoryType type) {
    m_accessory = type;
    layoutSubviews();
    update();
}

// Takes ownership of the view. The old one goes through deleteLater(), so it may be replaced from
// one of its own signals; passing the same view again keeps it. With nullptr the accessory type
// counts again.
void TableViewCell::setAccessoryView(QWidget *view) {
    if (m_accessoryView && m_accessoryView != view)
        m_accessoryView->deleteLater();
    m_accessoryView = view;
    if (view) {
        // setParent() hides a widget, hence the show() after it.
        view->setParent(this);
        view->show();
    }
    layoutSubviews();
    update();
}

void TableViewCell::setSelectionStyle(SelectionStyle style) {
    m_selectionStyle = style;
    setSelectedBackgroundColor(style == SelectionStyle::None ? QColor(Qt::transparent) : kSelectedGrey);
}

void TableViewCell::setSeparatorInset(qreal left, qreal right) {
    m_separatorLeft = left;
    m_separatorRight = right;
    layoutSubviews();
}

void TableViewCell::setSeparator(bool visible, const QColor &color, qreal tableInsetLeft) {
    m_separatorVisible = visible;
    m_tableSeparatorLeft = tableInsetLeft;
    m_separator->setBackgroundColor(color);
    m_separator->setVisible(visible);
    layoutSubviews();
}

// A negative inset on the cell means the table's value: with 15 from the table, -1 gives 15 but 0
// gives a line from the very edge.
qreal TableViewCell::separatorLeft() const {
    return m_separatorLeft >= 0 ? m_separatorLeft : m_tableSeparatorLeft;
}

void TableViewCell::setEditingControl(EditingControl control) {
    if (m_editingControl == control)
        return;
    m_editingControl = control;
    delete m_editingMark;
    m_editingMark = nullptr;
    if (control != EditingControl::None) {
        m_editingMark = new EditingMark(this, control);
        m_editingMark->show();
    }
    layoutSubviews();
    update();
}

void TableViewCell::prepareForReuse() {
    CollectionViewCell::prepareForReuse();
    move(0, y()); // a row slid aside for its swipe buttons comes back
}

// A view wins over the painted type. A view 51 wide takes 66 with its right margin, so in a row of
// 320 the content ends at 254, just where the view begins.
int TableViewCell::accessoryWidth() const {
    if (m_accessoryView)
        return m_accessoryView->width() + kMargin;
    return m_accessory == AccessoryType::None ? 0 : kAccessoryMarkWidth;
}

// The content view is placed first because the labels and image are laid out from its size. A row
// of 320 with a painted mark gets content 290 wide at x 0; while editing the accessory gives up
// its space and the content is 282 wide at x 38.
void TableViewCell::layoutSubviews() {
    const int left = isEditing() ? kEditingIndent : 0;
    const int right = isEditing() ? 0 : accessoryWidth();
    View *content = contentView();
    content->setGeometry(left, 0, qMax(0, width() - left - right), height());
    if (m_editingMark) {
        m_editingMark->setGeometry(0, 0, kEditingIndent, height());
        m_editingMark->raise();
    }
    if (m_accessoryView) {
        m_accessoryView->move(width() - kMargin - m_accessoryView->width(), (height() - m_accessoryView->height()) / 2);
        m_accessoryView->setVisible(!isEditing());
    }

    // The default styles' subviews.
    const int w = content->width();
    const int h = content->height();
    int textX = kMargin;
    if (m_imageView && !m_imageView->image().isNull()) {
        // Width and height are limited separately to the row height: 60 by 30 in a row of 44
        // becomes 44 by 30, and the text then starts at 15 + 44 + 15 = 74.
        const QSize s = m_imageView->sizeHint().boundedTo(QSize(h, h));
        m_imageView->setGeometry(kMargin, (h - s.height()) / 2, s.width(), s.height());
        textX = kMargin + s.width() + kMargin;
    } else if (m_imageView) {
        m_imageView->setGeometry(kMargin, 0, 0, 0);
    }
    const int textW = qMax(0, w - textX - kMargin);
    switch (m_style) {
    case Style::Default:
        if (m_textLabel)
            m_textLabel->setGeometry(textX, 0, textW, h);
        if (m_detailLabel)
            m_detailLabel->setGeometry(textX, 0, 0, 0);
        break;
    case Style::Value1:
        // Each label gets three fifths, so they share the middle fifth. With 260 to divide and
        // text at 15, the title spans 15 to 171 and the detail 119 to 275; opposite alignments
        // keep short texts apart.
        if (m_textLabel)
            m_textLabel->setGeometry(textX, 0, textW * 3 / 5, h);
        if (m_detailLabel)
            m_detailLabel->setGeometry(textX + textW * 2 / 5, 0, textW * 3 / 5, h);
        break;
    case Style::Value2:
        if (m_textLabel)
            m_textLabel->setGeometry(textX, 0, 70, h);
        if (m_detailLabel)
            m_detailLabel->setGeometry(textX + 76, 0, qMax(0, textW - 76), h);
        break;
    case Style::Subtitle: {
        const int textH = m_textLabel ? m_textLabel->sizeHint().height() : 0;
        const int detailH = m_detailLabel ? m_detailLabel->sizeHint().height() : 0;
        // Centres both lines with a gap of 2. Heights 20 and 14 in a row of 44 give top 4 and the
        // detail at 26; a label not yet created counts as 0.
        const int top = (h - textH - detailH - 2) / 2;
        if (m_textLabel)
            m_textLabel->setGeometry(textX, top, textW, textH);
        if (m_detailLabel)
            m_detailLabel->setGeometry(textX, top + textH + 2, textW, detailH);
        break;
    }
    }

    // Measured in the cell, not the content, so the editing indent is added by hand: an inset of
    // 15 becomes 53. The line also runs on beneath the accessory.
    const int sepLeft = int(std::lround(separatorLeft())) + (isEditing() ? kEditingIndent : 0);
    m_separator->setGeometry(sepLeft, height() - 1, qMax(0, width() - sepLeft - int(m_separatorRight)), 1);
    // Children created later stack above the line, so it is raised on each pass.
    m_separator->raise();
}

// The first source that applies decides the height: a layout on the content, the single bottom
// view, the lowest of the bottom views, the default labels, then whatever the content holds. The
// bottom offset is added only where view positions are measured.
QSize TableViewCell::sizeHint() const {
    const View *content = contentView();
    if (QLayout *layout = content->layout()) {
        // Applies pending layout changes first, so the height is not taken from old geometry.
        layout->activate();
        const int h = layout->hasHeightForWidth() ? layout->totalHeightForWidth(content->width())
                                                  : layout->totalSizeHint().height();
        return QSize(width(), h + content->y());
    }
    if (m_bottomView)
        return QSize(width(), int(std::ceil(bottomIn(m_bottomView, this) + m_bottomOffset)));
    const QWidget *lowest = nullptr;
    // Views destroyed since they were set have become null here and are skipped; if none is left,
    // the next rule applies.
    for (const QPointer<QWidget> &candidate : m_bottomViews)
        if (candidate && (!lowest || bottomIn(candidate, this) > bottomIn(lowest, this)))
            lowest = candidate;
    if (lowest)
        return QSize(width(), int(std::ceil(bottomIn(lowest, this) + m_bottomOffset)));
    if (m_textLabel || m_detailLabel) {
        // The default styles: their texts plus the usual margins, never under 44.
        int texts = 0;
        for (const QLabel *label : {m_textLabel, m_detailLabel}) {
            if (!label)
                continue;
            const int wrapped = label->heightForWidth(qMax(1, label->width()));
            texts += wrapped > 0 ? wrapped : label->sizeHint().height();
        }
        // Text 20 high gives 42 and is lifted to 44; text 60 high gives 82.
        return QSize(width(), qMax(44, texts + 22));
    }
    qreal bottom = 0;
    for (const QObject *child : content->children()) {
        const auto *w = qobject_cast<const QWidget *>(child);
        // isHidden() and not isVisible(): children of a cell that is not on screen yet are not
        // visible, but they must still count.
        if (w && !w->isHidden())
            bottom = qMax(bottom, bottomIn(w, this));
    }
    return QSize(width(), int(std::ceil(bottom + m_bottomOffset)));
}

void TableViewCell::setBottomViews(const QList<QWidget *> &views) {
    m_bottomViews.clear();
    for (QWidget *view : views)
        m_bottomViews.append(view);
}

void TableViewCell::setNestedTableView(TableView *table) {
    m_nestedTable = table;
}

TableView *TableViewCell::nestedTableView() const {
    return qobject_cast<TableView *>(m_nestedTable.data());
}

// Rounds up so that a content height of 120.2 gives 121 and the last row is not cut. It resizes
// only the nested table, so it belongs before the measuring of this cell.
void TableViewCell::fitNestedTableView() {
    if (TableView *nested = nestedTableView())
        nested->resize(nested->width(), int(std::ceil(nested->contentSize().height())));
}

// Reaches the table's private height lookup as its friend; without a table the height is 0.
qreal TableViewCell::whc_CellHeightForIndexPath(const IndexPath &indexPath, TableView *tableView) {
    return tableView ? tableView->selfSizingHeight(indexPath) : 0;
}

void TableViewCell::paintEvent(QPaintEvent *event) {
    CollectionViewCell::paintEvent(event);
    // The same precedence as in layoutSubviews(), so a mark is painted only where space was kept
    // for it.
    if (m_accessoryView || isEditing() || m_accessory == AccessoryType::None)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // In a row of 320 this is 301: the marks below reach from 291 to 305, inside the 30 kept free
    // at the right.
    const qreal cx = width() - kMargin - 4;
    const qreal cy = height() / 2.0;
    if (m_accessory == AccessoryType::DisclosureIndicator) {
        p.setPen(QPen(QColor(0xc7, 0xc7, 0xcc), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(cx - 4, cy - 7), QPointF(cx + 3, cy), QPointF(cx - 4, cy + 7)}));
    } else {
        p.setPen(QPen(kTint, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(cx - 10, cy), QPointF(cx - 5, cy + 5), QPointF(cx + 4, cy - 6)}));
    }
}

} // namespace ui
