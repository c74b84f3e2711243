/*
 * Builds the child views of a search result row once and refills them whenever the table reuses
 * the row. Colours, font and corner radius are fixed in the constructor, setModel() changes only
 * the text and the picture, and layoutSubviews() works out the frames from the content view's
 * current size.
 */
#include "circle/JQXSearchCell.h"

#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

JQXSearchCell::JQXSearchCell(Style style, const QString &reuseIdentifier) : ui::TableViewCell(style, reuseIdentifier) {
    setBackgroundColor(Qt::white);
    QWidget *content = contentView();
    m_avater = new ui::ImageView(content);
    m_avater->setObjectName(QStringLiteral("avaterImageView"));
    m_avater->setCornerRadius(Design::s(2.5));
    m_nameLabel = new ui::Label(content);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_nameLabel->setFont(ui::Font::systemFont(16));
    m_nameLabel->setTextColor(Design::hex("#000000"));
    m_lineView = new ui::View(content);
    m_lineView->setBackgroundColor(Design::hex("#d8d8d8"));
}

JQXSearchCell::~JQXSearchCell() = default;

void JQXSearchCell::setModel(const JQXSearchModel &model) {
    m_model = model;
    m_nameLabel->setText(model.nickname);
    // A whole address stays as it is; a path goes under the image host.
    m_avater->setImageUrl(Design::imageUrl(model.pic), avatarPlaceholder());
}

void JQXSearchCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const qreal w = contentView()->width();
    const qreal h = contentView()->height();
    // Margin 10, picture 35 and margin 10 add up to 55, the row height the search page returns.
    m_avater->setFrame(QRectF(Design::s(10), Design::s(10), Design::s(35), Design::s(35)));
    // Before scaling, the label starts at 55 and is w - 65 wide, so it ends 10 short of the right
    // edge.
    m_nameLabel->setFrame(QRectF(Design::s(10) + Design::s(35) + Design::s(10), 0, w - Design::s(65), h));
    m_lineView->setFrame(QRectF(0, h - 0.5, w, 0.5));
}
