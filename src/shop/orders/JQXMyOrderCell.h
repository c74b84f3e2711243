#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "shop/data/JQXMyOrderModel.h"

#include <QPointer>
#include <functional>

// One order card: number or time and state, the goods, and up to two buttons whose
// presses go to the list page with the button's tag (0 left, 1 right) and the order.
class JQXMyOrderCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("JQXMyOrderCell");
    static constexpr qreal kHeight = 165;
    using Block = std::function<void(int tag, const JQXMyOrderModel &order)>;

    explicit JQXMyOrderCell(QWidget *parent = nullptr);

    void setModel(const JQXMyOrderModel &order);
    void setBlock(Block block) { m_block = std::move(block); }

    ui::Label *orderNumberLabel() const { return m_orderNumberLabel; }
    ui::Label *orderStatusLabel() const { return m_orderStatusLabel; }
    ui::Label *titleLabel() const { return m_titleLabel; }
    ui::Label *finalPriceLabel() const { return m_finalPriceLabel; }
    ui::Button *leftBtn() const { return m_leftBtn; }
    ui::Button *rightBtn() const { return m_rightBtn; }

private:
    void createUI();
    void layoutButtons();
    void click(int tag);

    JQXMyOrderModel m_model;
    Block m_block;
    QPointer<ui::Label> m_orderNumberLabel;
    QPointer<ui::Label> m_orderStatusLabel;
    QPointer<ui::ImageView> m_iconImageView;
    QPointer<ui::Label> m_titleLabel;
    QPointer<ui::Label> m_numLabel;
    QPointer<ui::Label> m_finalPriceLabel;
    QPointer<ui::Button> m_leftBtn;
    QPointer<ui::Button> m_rightBtn;
};
