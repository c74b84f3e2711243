/*
 * Builds a row that stacks an offer's name, price, a coloured band, a heading and a text box. The
 * constructor creates the views, and refreshData() copies the stored title and price into their
 * labels. layoutSubviews() places each part below the one before it, so a changed height moves
 * everything further down.
 */
#include "classifieds/JQXSecondHandDetailViewControllerCell.h"

#include "classifieds/ClassifiedsUi.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"

JQXSecondHandDetailViewControllerCell::JQXSecondHandDetailViewControllerCell(Style style,
                                                                             const QString &reuseIdentifier,
                                                                             QWidget *parent)
    : ui::TableViewCell(style, reuseIdentifier, parent) {
    // The views must exist before the first refresh or layout, since both use the pointers
    // unchecked.
    creatView();
}

JQXSecondHandDetailViewControllerCell::~JQXSecondHandDetailViewControllerCell() = default;

JQXSecondHandDetailViewControllerCell *
JQXSecondHandDetailViewControllerCell::SecondHandDetailCellWithtableView(ui::TableView *tableView) {
    // A missing spare cell and one of another class both give null here, and a new cell is made
    // instead.
    if (auto *cell = qobject_cast<JQXSecondHandDetailViewControllerCell *>(tableView->dequeueReusableCell(kIdentifier)))
        return cell;
    return new JQXSecondHandDetailViewControllerCell(Style::Default, kIdentifier);
}

void JQXSecondHandDetailViewControllerCell::creatView() {
    ui::View *content = contentView();
    m_goodName = classifieds::label(content, QString(), 15, Qt::red);
    m_goodName->setObjectName(QStringLiteral("goodNameLabel"));
    m_priceLabel = classifieds::label(content, QString(), 18, Qt::red);
    m_priceLabel->setObjectName(QStringLiteral("priceLabel"));
    m_resourceLabel = classifieds::label(content, QString(), 14, Qt::red);
    m_resourceLabel->setObjectName(QStringLiteral("resourceLabel"));
    m_siginLaView = new ui::View(content);
    m_siginLaView->setBackgroundColor(Design::hex("#f1f0f6"));
    m_button = new ui::Button(QStringLiteral(" 商品描述"), content);
    m_button->setObjectName(QStringLiteral("headingButton"));
    m_button->setImage(QIcon(resourceImage(QStringLiteral("shop_rect"))));
    m_button->setTitleColor(Design::hex("#586b95"));
    // The button is disabled below, so this is the colour that shows. Setting it for both states
    // keeps the heading the same in either.
    m_button->setTitleColor(Design::hex("#586b95"), ui::Control::State::Disabled);
    m_button->setFont(ui::Font::systemFont(15));
    m_button->setEnabled(false); // a heading, not an action
    m_descriText = new ui::TextView(content);
    m_descriText->setObjectName(QStringLiteral("descriTextView"));
    // The text can be read but not typed into.
    m_descriText->setEditable(false);
    m_descriText->setFont(ui::Font::systemFont(15));
    m_descriText->setTextColor(Qt::red);
}

void JQXSecondHandDetailViewControllerCell::refreshData() {
    m_goodName->setText(m_secondModel.title);
    m_priceLabel->setText(m_secondModel.price);
}

void JQXSecondHandDetailViewControllerCell::layoutSubviews() {
    // The base class goes first, so the width read next is the one its layout leaves.
    ui::TableViewCell::layoutSubviews();
    const qreal w = contentView()->width();
    // With Design::s() taken as 1 to 1, the name spans 5 to 25, the price 30 to 45, the band 55 to
    // 70, the heading 75 to 105 and the box 110 to 360. A row needs that full height to show the
    // whole box.
    m_goodName->setFrame(QRectF(15, Design::s(5), w - 30, Design::s(20)));
    m_priceLabel->setFrame(QRectF(15, m_goodName->frame().bottom() + Design::s(5), w - 30, 15));
    // Shares the price's line and ends at the same right margin, 15 from the edge.
    m_resourceLabel->setFrame(QRectF(w - 15 - 30, m_priceLabel->frame().top(), 30, 15));
    m_siginLaView->setFrame(QRectF(0, m_priceLabel->frame().bottom() + Design::s(10), w, Design::s(15)));
    m_button->setFrame(QRectF(7, m_siginLaView->frame().bottom() + Design::s(5), 80, Design::s(30)));
    m_descriText->setFrame(QRectF(15, m_button->frame().bottom() + 5, w - 30, Design::s(250)));
}
