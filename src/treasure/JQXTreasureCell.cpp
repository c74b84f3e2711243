/*
 * Shows one treasure box as a list row: a logo on the left and, beside it, a card with the box
 * picture, the title and a greeting. The constructor builds the views and their fixed texts once,
 * setCellData fills in what a row shows, and layoutSubviews sets the frames. Layout reads the box
 * size from the resource image and not from the view, so it does not depend on setCellData having
 * run first.
 */
#include "treasure/JQXTreasureCell.h"

#include "core/ui/kit/Design.h"
#include "core/ui/kit/Makers.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/Font.h"

#include <QGraphicsOpacityEffect>

JQXTreasureCell::JQXTreasureCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : ui::TableViewCell(style, reuseIdentifier, parent) {
    initViews();
}

void JQXTreasureCell::initViews() {
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    m_logoImageView = new ui::ImageView(resourceImage(QStringLiteral("treasure_box_header")), contentView());
    m_logoImageView->setObjectName(QStringLiteral("logoImageView"));
    m_hbBgImageView = new ui::ImageView(contentView());
    m_hbBgImageView->setObjectName(QStringLiteral("hbBgImageView"));
    // A child of the card, like the button and both labels, so their frames are in card
    // coordinates and move with it.
    m_boxView = new ui::ImageView(m_hbBgImageView);
    m_boxView->setObjectName(QStringLiteral("boxView"));
    m_openButton = new ui::Button(m_hbBgImageView);
    m_openButton->setObjectName(QStringLiteral("openButton"));
    m_openButton->setBackgroundColor(QColor(236, 97, 79));
    m_openButton->setTitle(QStringLiteral("开启"));
    m_openButton->setTitleColor(Qt::white);
    m_openButton->setFont(ui::Font::systemFont(15));
    m_openButton->setCornerRadius(3);
    // Taps fall through the button to what lies beneath it.
    m_openButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Its frame overlaps the title's, in the same 21-high band, so showing it would cover part of
    // the title.
    m_openButton->hide();
    m_companyLabel = new ui::Label(m_hbBgImageView);
    m_companyLabel->setObjectName(QStringLiteral("companyLabel"));
    m_companyLabel->setFont(ui::Font::systemFont(14));
    m_companyLabel->setTextAlignment(Qt::AlignCenter);
    m_greetingLabel = new ui::Label(m_hbBgImageView);
    m_greetingLabel->setObjectName(QStringLiteral("greetingLabel"));
    m_greetingLabel->setText(QStringLiteral("猴年大吉"));
    m_greetingLabel->setFont(ui::Font::systemFont(12));
    m_greetingLabel->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The effect fades the whole label to 70%, whatever its text colour; the label takes ownership
    // of it.
    auto *alpha = new QGraphicsOpacityEffect(m_greetingLabel);
    alpha->setOpacity(0.7);
    m_greetingLabel->setGraphicsEffect(alpha);
}

// Sets the pictures and the title on every call with no condition, so a reused cell keeps none of
// them from its previous row.
void JQXTreasureCell::setCellData(const JQXTreasureModel &model) {
    m_logoImageView->setImageUrl(Design::imageUrl(model.pic), resourceImage(QStringLiteral("treasure_box_header")));
    m_hbBgImageView->setImage(resourceImage(QStringLiteral("treasure_box_bg")));
    m_boxView->setImage(resourceImage(QStringLiteral("treasurelihe")));
    m_companyLabel->setTextColor(Qt::white);
    m_companyLabel->setText(model.title);
}

void JQXTreasureCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    m_logoImageView->setFrame(QRectF(10, 10, Design::s(36), Design::s(35)));
    const qreal cardWidth = Design::s(214);
    const qreal cardHeight = Design::s(93);
    // Starts 4 after the logo's right edge: with a logo 36 wide, at 10 + 36 + 4 = 50.
    m_hbBgImageView->setFrame(QRectF(m_logoImageView->frame().right() + 4, 10, cardWidth, cardHeight));
    const QSize box = resourceImage(QStringLiteral("treasurelihe")).size();
    // Centred in the card's height, then raised by 10: for a card 93 high and a picture 40 high,
    // the top is 46.5 - 10 - 20 = 16.5.
    m_boxView->setFrame(QRectF(24, cardHeight / 2 - 10 - box.height() / 2.0, box.width(), box.height()));
    const QRectF boxFrame = m_boxView->frame();
    // Half of the height 21 is 10.5, which puts the button's middle level with the picture's.
    m_openButton->setFrame(QRectF(boxFrame.right() + 31, boxFrame.center().y() - 10.5, 66, 21));
    // Takes all the width left of the card: with the picture ending at 74 in a card 214 wide, 140.
    m_companyLabel->setFrame(QRectF(boxFrame.right(), boxFrame.center().y() - 10.5, cardWidth - boxFrame.right(), 21));
    // Ends 5 above the card's bottom edge: in a card 93 high it runs from 76 to 88.
    m_greetingLabel->setFrame(QRectF(25, cardHeight - 5 - 12, cardWidth - 25 - 10.5, 12));
    Makers::fitLineHeight(m_greetingLabel);
}
