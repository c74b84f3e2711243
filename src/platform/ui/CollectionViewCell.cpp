/*
 * Keeps the content view stretched over the whole cell and fills the area behind it while the cell
 * is selected or highlighted. The setters store a flag or colour and request a repaint, which
 * paintEvent turns into pixels.
 */
#include "platform/ui/CollectionViewCell.h"

#include "platform/ui/ImageView.h"

#include <QPainter>

namespace ui {

CollectionViewCell::CollectionViewCell(const QString &reuseIdentifier, QWidget *parent)
    : View(parent), m_contentView(new View(this)), m_reuseIdentifier(reuseIdentifier) {
    m_contentView->setObjectName(QStringLiteral("contentView"));
}

void CollectionViewCell::prepareForReuse() {
    setSelected(false);
    setHighlighted(false);
    // The search covers the whole subtree, so image views nested deep inside the content view are
    // cancelled too.
    for (ImageView *image : findChildren<ImageView *>())
        image->cancelImageLoad();
}

void CollectionViewCell::setSelected(bool selected) {
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void CollectionViewCell::setHighlighted(bool highlighted) {
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

void CollectionViewCell::setSelectedBackgroundColor(const QColor &color) {
    m_selectedBackground = color;
    update();
}

void CollectionViewCell::layoutSubviews() {
    m_contentView->setGeometry(rect());
}

void CollectionViewCell::resizeEvent(QResizeEvent *event) {
    View::resizeEvent(event);
    layoutSubviews();
}

void CollectionViewCell::paintEvent(QPaintEvent *event) {
    View::paintEvent(event);
    // The colour starts transparent, so nothing is filled until one is set. Children paint after
    // their parent, which keeps the fill behind the content.
    if ((m_selected || m_highlighted) && m_selectedBackground.alpha() > 0) {
        QPainter p(this);
        p.fillRect(rect(), m_selectedBackground);
    }
}

} // namespace ui
