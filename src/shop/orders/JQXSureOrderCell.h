#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "shop/data/JQXShopCarModel.h"
#include "shop/data/JQXTasteDetailModel.h"

#include <QPointer>

// One goods line of the order confirmation page: picture, name, the price charged, the
// list price struck through and the count. Display only.
class JQXSureOrderCell : public ui::TableViewCell {
    Q_OBJECT
public:
    JQXSureOrderCell(ui::TableViewCell::Style style, const QString &reuseIdentifier, QWidget *parent = nullptr);

    // Buy-now: the goods of a detail answer and the quantity text.
    void setModel(const JQXTasteDetailModel &model, const QString &num);
    // Cart: a cart line and its count text.
    void setModel(const JQXShopCarModel &model, const QString &count);

    const JQXTasteDetailModel &dataModel() const { return m_dataModel; }
    const JQXShopCarModel &model() const { return m_model; }
    ui::ImageView *iconImageView() const { return m_iconImageView; }
    ui::Label *titleLabel() const { return m_titleLabel; }
    ui::Label *numLabel() const { return m_numLabel; }
    ui::Label *finalPriceLabel() const { return m_finalPriceLabel; }
    ui::Label *priceLabel() const { return m_priceLabel; }

protected:
    void layoutSubviews() override;

private:
    void fill(const QString &pic, const QString &title, const QString &price, const QString &oriPrice,
              const QString &count);

    JQXTasteDetailModel m_dataModel;
    JQXShopCarModel m_model;
    QPointer<ui::ImageView> m_iconImageView;
    QPointer<ui::Label> m_titleLabel;
    QPointer<ui::Label> m_numLabel;
    QPointer<ui::Label> m_finalPriceLabel;
    QPointer<ui::Label> m_priceLabel;
    QPointer<ui::View> m_line;
};
