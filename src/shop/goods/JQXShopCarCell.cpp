/*
 * Draws one cart line and passes its taps on. The mark button calls the block with the line, and
 * the count buttons call the delegate with the cell and the button; neither changes the row by
 * itself. The owner decides and answers with setMark() or setCount(). Since setModel() writes the
 * line's own count and leaves the mark alone, a reused row needs setModel() first and then the
 * other two.
 */
#include "shop/goods/JQXShopCarCell.h"

#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shop/data/ShopMoney.h"
#include "shop/goods/GoodsPageSupport.h"

#include <QIcon>

JQXShopCarCell::JQXShopCarCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : ui::TableViewCell(style, reuseIdentifier, parent) {
    setObjectName(QStringLiteral("shopCarCell"));
    setBackgroundColor(Design::hex("ffffff"));
    setSelectionStyle(SelectionStyle::None);
    addSubviews();
}

void JQXShopCarCell::addSubviews() {
    ui::View *content = contentView();
    m_selectedBtn = new ui::Button(content);
    m_selectedBtn->setObjectName(QStringLiteral("markButton"));
    m_selectedBtn->setBackgroundImage(QIcon(resourceImage(QStringLiteral("unselected"))));
    QPointer<JQXShopCarCell> self(this);
    m_selectedBtn->addAction([self] {
        if (self)
            self->selectedBtnClick();
    });

    m_iconImageView = new ui::ImageView(content);
    m_iconImageView->setObjectName(QStringLiteral("iconImageView"));
    m_iconImageView->setBackgroundColor(QColor(128, 0, 128));
    m_iconImageView->setCornerRadius(Design::s(5));
    m_iconImageView->setContentMode(ui::ImageView::ContentMode::ScaleAspectFill);

    auto label = [content](const QString &name, QFont font, const char *hex) {
        auto *l = new ui::Label(content);
        l->setObjectName(name);
        l->setFont(font);
        l->setTextColor(Design::hex(hex));
        return l;
    };
    m_titleLabel = label(QStringLiteral("titleLabel"), ui::Font::systemFont(14), "#000000");
    // Zero lines means no limit: a long name wraps, and layoutSubviews() measures the height it
    // needs.
    m_titleLabel->setNumberOfLines(0);
    m_numLabel = label(QStringLiteral("numLabel"), ui::Font::boldSystemFont(14), "#586b95");
    // Stays hidden, but layoutSubviews() still measures it to find the middle of the price line.
    m_numLabel->hide();
    m_finalPriceLabel = label(QStringLiteral("finalPriceLabel"), ui::Font::boldSystemFont(15), "#ed604f");
    m_priceLabel = label(QStringLiteral("priceLabel"), ui::Font::boldSystemFont(12), "#888888");
    m_counts = label(QStringLiteral("countsLabel"), ui::Font::systemFont(15), "#000000");
    m_counts->setTextAlignment(Qt::AlignCenter);

    // The pictures are made before the count buttons, so the buttons lie above them and get the
    // taps.
    m_addImage = new ui::ImageView(resourceImage(QStringLiteral("add")), content);
    m_jianImage = new ui::ImageView(resourceImage(QStringLiteral("jian")), content);
    auto countButton = [&](int tag, const QString &name) {
        auto *button = new ui::Button(content);
        button->setObjectName(name);
        // The tag is how the delegate tells plus from minus, as both buttons share one action.
        button->setTag(tag);
        QPointer<ui::Button> sender(button);
        button->addAction([self, sender] {
            if (self && sender)
                self->addReducecounts(sender);
        });
        return button;
    };
    m_plus = countButton(kPlusTag, QStringLiteral("plusButton"));
    m_minus = countButton(kMinusTag, QStringLiteral("minusButton"));

    m_line = new ui::View(content);
    m_line->setBackgroundColor(Design::hex("#d8d8d8"));
}

void JQXShopCarCell::setModel(const JQXShopCarModel &model) {
    m_model = model;
    m_iconImageView->setImageUrl(goods_page::imageAddress(model.pic),
                                 resourceImage(QStringLiteral("orderCenter_placeHolder")));
    m_titleLabel->setText(model.name);
    m_finalPriceLabel->setText(ShopMoney::spacedYen(ShopMoney::cents(model.price)));
    m_priceLabel->setAttributedText(
        goods_page::struckThrough(ShopMoney::yen(ShopMoney::cents(model.oriPrice)), Design::hex("#888888")));
    m_counts->setText(model.num);
    // The price labels are as wide as their texts, so new texts need a new layout; otherwise a
    // reused row would keep the widths of its former line.
    layoutSubviews();
}

void JQXShopCarCell::setCount(int count) {
    m_counts->setText(QString::number(count));
}

void JQXShopCarCell::setMark(const QString &state) {
    // Kept beside the picture so that isMarked() can answer without looking at the button.
    m_marked = state != QLatin1String("0");
    m_selectedBtn->setBackgroundImage(
        QIcon(resourceImage(m_marked ? QStringLiteral("selected") : QStringLiteral("unselected"))));
}

void JQXShopCarCell::selectedBtnClick() {
    if (m_shopCarblock) {
        // Called through a copy, because the block may lead to this row being filled again, which
        // replaces m_shopCarblock while it is still running.
        auto block = m_shopCarblock;
        block(m_model, m_selectedBtn);
    }
}

void JQXShopCarCell::addReducecounts(ui::Button *button) {
    // The delegate is held as a QObject so that the pointer clears itself when the object dies.
    // The interface is no QObject, hence the dynamic cast across; with no delegate, or one without
    // the interface, the tap does nothing.
    if (auto *delegate = dynamic_cast<JQXShopCarCellDelegate *>(m_delegate.data()))
        delegate->changeGoogscount(this, button);
}

void JQXShopCarCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // A layout asked for before addSubviews() has run finds no views to place.
    if (!m_selectedBtn)
        return;
    const qreal w = contentView()->width();
    const qreal h = contentView()->height();
    const QSize mark = resourceImage(QStringLiteral("unselected")).size();
    m_selectedBtn->setFrame(QRectF(Design::s(10), (h - mark.height()) / 2.0, mark.width(), mark.height()));
    const QRectF icon(m_selectedBtn->frame().right() + Design::s(10), Design::s(15), Design::s(60), Design::s(60));
    m_iconImageView->setFrame(icon);
    const qreal textLeft = icon.right() + Design::s(10);
    // Held at 0 in a row too narrow for any text, so no frame gets a negative width.
    const qreal textWidth = std::max<qreal>(0, w - Design::s(10) - textLeft);
    m_titleLabel->setFrame(QRectF(textLeft, icon.top() + Design::s(5), textWidth,
                                  m_titleLabel->sizeThatFits(QSizeF(textWidth, h)).height()));
    // The price line is centred on the hidden count label at the picture's foot.
    const qreal numHeight = m_numLabel->sizeThatFits(QSizeF(w, h)).height();
    // At a scale of 1 the picture reaches from 15 to 75; with a count label 20 high the middle is
    // 75 - 5 - 10 = 60, and both prices and the count controls are centred there.
    const qreal middle = icon.bottom() - Design::s(5) - numHeight / 2.0;
    m_numLabel->setFrame(QRectF(w - Design::s(20) - Design::s(30), middle - numHeight / 2.0, Design::s(30), numHeight));
    const QSizeF price = m_finalPriceLabel->sizeThatFits(QSizeF(w, h));
    m_finalPriceLabel->setFrame(QRectF(textLeft, middle - price.height() / 2.0, price.width(), price.height()));
    const QSizeF list = m_priceLabel->sizeThatFits(QSizeF(w, h));
    m_priceLabel->setFrame(QRectF(m_finalPriceLabel->frame().right() + Design::s(10), middle - list.height() / 2.0,
                                  list.width(), list.height()));
    const qreal side = Design::s(24);
    // Placed from the right edge inwards in steps of 24. At a scale of 1 and a width of 375, plus
    // stands at 341, the count at 317 and the minus picture at 293.
    const QRectF add(w - Design::s(10) - side, middle - side / 2.0, side, side);
    m_addImage->setFrame(add);
    m_plus->setFrame(add);
    m_counts->setFrame(add.translated(-side, 0));
    const QRectF jian = add.translated(-2 * side, 0);
    m_jianImage->setFrame(jian);
    // The minus button lies 5 further left than its picture, at 288 in that example, so its tap
    // area reaches away from the count.
    m_minus->setFrame(jian.translated(-5, 0));
    m_line->setFrame(QRectF(0, h - 0.5, w, 0.5));
}
