/*
 * Builds the subviews of a goods cell once, fills them from a model and places them by hand. The
 * constructor creates the views; setModel writes the picture, the texts and the sold-out state and
 * then runs the layout itself, because the title and price frames depend on the text just set. The
 * layout reads frames it has set a few lines before, so its steps can't be reordered freely.
 * prepareForReuse resets the model and hides the overlay, while the picture and the texts stay
 * until the next setModel.
 */
#include "shop/goods/JQXTasteCollectionCell.h"

#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "shop/data/ShopMoney.h"
#include "shop/goods/GoodsPageSupport.h"

#include <QGraphicsOpacityEffect>

JQXTasteCollectionCell::JQXTasteCollectionCell(const QString &reuseIdentifier, QWidget *parent)
    : ui::CollectionViewCell(reuseIdentifier, parent) {
    setObjectName(QStringLiteral("tasteCollectionCell"));
    setBackgroundColor(Qt::white);
    setBorder(1, Design::hex("#d8d8d8"));
    initViews();
}

void JQXTasteCollectionCell::initViews() {
    ui::View *content = contentView();
    m_adImageView = new ui::ImageView(content);
    m_adImageView->setObjectName(QStringLiteral("adImageView"));
    m_adImageView->setContentMode(ui::ImageView::ContentMode::ScaleToFill);

    m_titleLabel = new ui::Label(content);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setFont(ui::Font::boldSystemFont(14));
    m_titleLabel->setTextColor(Design::hex("#000000"));
    m_titleLabel->setNumberOfLines(2);

    m_prefPriceLabel = new ui::Label(content);
    m_prefPriceLabel->setObjectName(QStringLiteral("prefPriceLabel"));
    m_prefPriceLabel->setFont(ui::Font::boldSystemFont(18));
    m_prefPriceLabel->setTextColor(Design::hex("#ed604f"));
    m_prefPriceLabel->setAdjustsFontSizeToFitWidth(true, 0.6);

    m_priceLabel = new ui::Label(content);
    m_priceLabel->setObjectName(QStringLiteral("priceLabel"));
    m_priceLabel->setFont(ui::Font::systemFont(10));
    m_priceLabel->setTextColor(Design::hex("#999999"));

    m_proView = new ui::ProgressView(content);
    m_proView->setObjectName(QStringLiteral("proView"));
    m_proView->setTrackTintColor(Qt::white);
    m_proView->setProgressTintColor(Design::hex("#ed604f"));
    m_proView->setBorder(0.5, Design::hex("#ed604f"));
    m_proView->setCornerRadius(4);

    m_percentLabel = new ui::Label(content);
    m_percentLabel->setObjectName(QStringLiteral("percentLabel"));
    m_percentLabel->setFont(ui::Font::systemFont(10));
    m_percentLabel->setTextColor(Design::hex("#ed604f"));

    // Created after its siblings, so Qt stacks it above the picture and the texts and it covers
    // them when shown. The opacity effect works on the view together with its children, so the
    // stamp inside is drawn at 80% too.
    m_upView = new ui::View(content);
    m_upView->setObjectName(QStringLiteral("soldOutView"));
    auto *opacity = new QGraphicsOpacityEffect(m_upView);
    opacity->setOpacity(0.8);
    m_upView->setGraphicsEffect(opacity);
    m_upImageView = new ui::ImageView(resourceImage(QStringLiteral("commodity_soldout")), m_upView);
    m_upImageView->setObjectName(QStringLiteral("soldOutImageView"));
    // Hidden from the start; setModel shows it once a model says the goods are sold out.
    m_upView->hide();
}

void JQXTasteCollectionCell::setModel(const JQXHomeTownGoodsModel &model) {
    m_model = model;
    m_adImageView->setImageUrl(goods_page::imageAddress(model.pic),
                               resourceImage(QStringLiteral("home_taste_placeholder")));
    m_titleLabel->setText(model.title);
    // Both prices go from text to cents before they are formatted, so the two labels start from
    // the same kind of amount.
    m_prefPriceLabel->setText(ShopMoney::spacedYen(ShopMoney::cents(model.pref_price)));
    m_priceLabel->setAttributedText(
        goods_page::struckThrough(ShopMoney::yen(ShopMoney::cents(model.price)), Design::hex("#999999")));
    // A share that is no number leaves the bar empty and shows as it came.
    m_proView->setProgress(model.sale_percent.trimmed().toFloat() / 100.0f);
    // The text takes sale_percent untouched while the bar needs a fraction: "45" fills 0.45 of the
    // bar and reads 已售45％.
    m_percentLabel->setText(QStringLiteral("已售%1％").arg(model.sale_percent));
    m_upView->setVisible(model.isSoldOut());
    // Called directly, since new texts change the measured heights even when the cell keeps its
    // size.
    layoutSubviews();
}

void JQXTasteCollectionCell::prepareForReuse() {
    // The overlay has to go here as well as in setModel, or a reused cell could show the last
    // article as sold out before it is filled.
    ui::CollectionViewCell::prepareForReuse();
    m_model = JQXHomeTownGoodsModel();
    m_upView->hide();
}

void JQXTasteCollectionCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    // The view pointers are null until initViews has run, so a layout pass that comes earlier
    // stops here.
    if (!m_adImageView)
        return;
    const qreal w = width();
    const qreal h = height();
    m_adImageView->setFrame(QRectF(0, 0, w, 0.6 * h));
    const qreal inner = w - 2 * Design::s(10);
    // The width is fixed and 1000 is only a generous height limit; the label answers with the
    // height its text needs, and the prices below move down with it.
    const QSizeF title = m_titleLabel->sizeThatFits(QSizeF(inner, 1000));
    m_titleLabel->setFrame(QRectF(Design::s(10), 0.6 * h + Design::s(5), inner, title.height()));
    const qreal barWidth = 0.45 * w;
    const qreal barHeight = Design::s(9);
    // The bar's left edge also limits the selling price. With a width of 200 and Design::s(10)
    // equal to 10, the bar is 90 wide and starts at 100, which leaves the price at most 88.
    const qreal barLeft = w - Design::s(10) - barWidth;
    // A long price shrinks rather than run under the share sold beside it.
    const QSizeF pref = m_prefPriceLabel->sizeThatFits(QSizeF(w, 100));
    // The outer max keeps the width from going negative in a very narrow cell.
    const qreal prefWidth = std::max<qreal>(0, std::min(pref.width(), barLeft - 2 - Design::s(10)));
    m_prefPriceLabel->setFrame(
        QRectF(Design::s(10), m_titleLabel->frame().bottom() + Design::s(5), prefWidth, pref.height()));
    const qreal priceTop = m_prefPriceLabel->frame().bottom();
    // The list price gets whatever height is left above the bottom margin, and none when a long
    // title has used it up.
    m_priceLabel->setFrame(
        QRectF(Design::s(10), priceTop, inner / 2.0, std::max<qreal>(0, h - Design::s(5) - priceTop)));
    m_proView->setFrame(QRectF(barLeft, m_priceLabel->frame().center().y() - barHeight / 2.0, barWidth, barHeight));
    const QSizeF percent = m_percentLabel->sizeThatFits(QSizeF(w, 100));
    // Shares the bar's left edge but is centred on the selling price, one row above the bar, and
    // may run to the edge of the cell.
    m_percentLabel->setFrame(QRectF(m_proView->frame().left(),
                                    m_prefPriceLabel->frame().center().y() - percent.height() / 2.0,
                                    w - m_proView->frame().left(), percent.height()));
    m_upView->setFrame(QRectF(0, 0, w, h));
    const QSize stamp = m_upImageView->image().size();
    m_upImageView->setFrame(QRectF(Design::s(10), h - Design::s(15) - stamp.height(), stamp.width(), stamp.height()));
}
