/*
 * Draws one community row. The constructor makes the subviews once and styles them from a Look,
 * showCommunity fills in texts and picture, and layoutSubviews places everything from the content
 * view's current size. The kept Look is read again at layout, so the button's style and its size
 * come from the same choice.
 */
#include "community/JQXCommunityRow.h"

#include "community/JQXPictureUrl.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

qreal JQXCommunityRow::rowHeight() {
    return Design::s(60);
}

QString JQXCommunityRow::countText(const QString &attentionNum, const QString &blogNum) {
    // The two-argument arg call fills both markers in one pass, so a marker inside a count would
    // not be replaced again. Counts "12" and "3" give "12关注  3帖子".
    return QStringLiteral("%1关注  %2帖子").arg(attentionNum, blogNum);
}

JQXCommunityRow::JQXCommunityRow(const QString &reuseIdentifier, const Look &look, const QString &buttonName)
    : ui::TableViewCell(Style::Default, reuseIdentifier), m_look(look) {
    setBackgroundColor(Qt::white);
    contentView()->setBackgroundColor(Qt::white);

    m_logo = new ui::ImageView(contentView());
    m_logo->setObjectName(QStringLiteral("logoImageView"));
    m_logo->setCornerRadius(Design::s(2.5));

    m_button = new ui::Button(contentView());
    m_button->setObjectName(buttonName);
    // The circle's radius s(10) is half the s(20) side that layoutSubviews gives it; change one
    // with the other or it stops being round.
    if (look.circleButton) {
        m_button->setBorder(1, QColor(0xaa, 0xaa, 0xaa));
        m_button->setCornerRadius(Design::s(10));
    } else {
        m_button->setBorder(1, Design::hex("#3c6cad"));
        m_button->setCornerRadius(Design::s(5));
        m_button->setTitleColor(Design::hex("#3c6cad"));
        m_button->setFont(ui::Font::systemFont(14));
    }

    m_communityLabel = new ui::Label(contentView());
    m_communityLabel->setObjectName(QStringLiteral("communityLabel"));
    m_communityLabel->setFont(ui::Font::systemFont(16));
    m_communityLabel->setTextColor(Design::hex("#000000"));

    m_countLabel = new ui::Label(contentView());
    m_countLabel->setObjectName(QStringLiteral("countLabel"));
    m_countLabel->setFont(ui::Font::systemFont(14));
    m_countLabel->setNumberOfLines(2);
    m_countLabel->setTextColor(Design::hex("#888888"));

    m_bottomLine = new ui::View(contentView());
    m_bottomLine->setBackgroundColor(Design::hex("#d8d8d8"));
}

void JQXCommunityRow::showCommunity(const QString &name, const QString &pic, const QString &attentionNum,
                                    const QString &blogNum) {
    m_communityLabel->setText(name);
    const QPixmap placeholder = resourceImage(QStringLiteral("shop_communityIcon"));
    // A picture that fails keeps the placeholder.
    m_logo->setImageUrl(JQXPictureUrl::urlFor(pic), placeholder);
    m_countLabel->setText(countText(attentionNum, blogNum));
}

void JQXCommunityRow::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const qreal w = contentView()->width();
    const qreal h = contentView()->height();
    // The logo is a square scaled from the height: at h = 60 and ratio 0.6 it is 36 wide with its
    // top at 12.
    const qreal logo = h * m_look.logoRatio;
    m_logo->setFrame(QRectF(10, (h - logo) / 2, logo, logo));

    const qreal side = m_look.circleButton ? Design::s(20) : Design::s(50);
    const qreal buttonH = m_look.circleButton ? Design::s(20) : Design::s(25);
    const qreal right = m_look.circleButton ? 20 : 10;
    m_button->setFrame(QRectF(w - right - side, h / 2 - buttonH / 2, side, buttonH));

    // Text starts 10 after the logo and ends 3 before the button, so the button's frame must be
    // set first. A row too narrow for text gets width 0, not a negative one.
    const qreal textX = 10 + logo + 10;
    const qreal textW = qMax<qreal>(0, m_button->frame().left() - 3 - textX);
    const qreal nameH = h * 0.5;
    // The name's box is half the row high and centred s(8) above the middle. With h = 60 and a
    // scale of 1 it runs from 7 to 37; a countRise of 10 then starts the counts at 27 and leaves
    // them 33 down to the row's end.
    const qreal nameTop = h / 2 - Design::s(8) - nameH / 2;
    m_communityLabel->setFrame(QRectF(textX, nameTop, textW, nameH));
    const qreal countTop = nameTop + nameH - Design::s(m_look.countRise);
    m_countLabel->setFrame(QRectF(textX, countTop, textW, qMax<qreal>(0, h - countTop)));

    // The inset applies to the left end only; the width shrinks by the same amount, so the line
    // still reaches the right edge.
    const qreal lineX = m_look.insetBottomLine ? 10 : 0;
    m_bottomLine->setFrame(QRectF(lineX, h - 0.5, w - lineX, 0.5));
}
