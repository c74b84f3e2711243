/*
 * Shows one paragraph in a wrapping label whose height comes from labelHeight(). The detail page
 * asks the same function for its row heights, so row and label agree as long as both measure
 * alike.
 */
#include "classifieds/JQXRentHouseDetailCell.h"

#include "classifieds/ClassifiedsUi.h"
#include "core/ui/kit/Design.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

JQXRentHouseDetailCell::JQXRentHouseDetailCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : ui::TableViewCell(style, reuseIdentifier, parent) {
    initSubViews();
}

JQXRentHouseDetailCell::~JQXRentHouseDetailCell() = default;

void JQXRentHouseDetailCell::initSubViews() {
    m_contentLabel = classifieds::label(contentView(), QString(), 16, Design::hex("#333333"));
    m_contentLabel->setObjectName(QStringLiteral("contentLabel"));
    m_contentLabel->setNumberOfLines(0);
    m_contentLabel->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
}

qreal JQXRentHouseDetailCell::labelHeight(const QString &text) {
    if (text.isEmpty())
        return 0.5;
    // A temporary label does the measuring, so no cell is needed. Its font size, unlimited lines
    // and margins of 20 must match initSubViews() and layoutSubviews(); on a screen 320 wide the
    // text wraps at 300.
    ui::Label measure(text);
    measure.setFont(ui::Font::systemFont(16));
    measure.setNumberOfLines(0);
    return measure.sizeThatFits(QSizeF(ui::Screen::width() - 20, 0)).height() + 0.5;
}

// Measured at each layout, so a text set after the row was made is followed.
void JQXRentHouseDetailCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const qreal width = contentView()->width() - 20;
    m_contentLabel->setFrame(QRectF(10, 0, width, labelHeight(m_contentLabel->text())));
}
