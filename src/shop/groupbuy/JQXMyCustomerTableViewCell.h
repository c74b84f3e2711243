#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "shop/data/JQXMyCustomerMode.h"

#include <QPointer>

#include <functional>

namespace ui {
class TableView;
}

// One of my group-buy records: goods, group size and price, the state in words and
// the buttons the state allows. Taps go to the list page.
class JQXMyCustomerTableViewCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("JQXMyCustomerTableViewCell");
    static constexpr qreal kHeight = 127.5;
    // The shown state, the button's tag (0 left, 1 right) and the record's ids.
    using Block = std::function<void(const QString &state, int tag, const QString &groupId, const QString &productId,
                                     const QString &orderId)>;

    explicit JQXMyCustomerTableViewCell(Style style = Style::Default, const QString &reuseIdentifier = kIdentifier,
                                        QWidget *parent = nullptr);

    static JQXMyCustomerTableViewCell *jqxMyCustomerCellWithTableView(ui::TableView *tableView);

    // Shows the record; "-1" and "-2" show, and report, as "3".
    void setModel(const JQXMyCustomerMode &record);
    const JQXMyCustomerMode &model() const { return m_model; }
    void setBlock(Block block) { m_block = std::move(block); }

    ui::Label *titleLabel() const { return m_titleLabel; }
    ui::Label *saleCountLabel() const { return m_saleCountLabel; }
    ui::Label *discountPriceLabel() const { return m_discountPriceLabel; }
    ui::Label *statusLabel() const { return m_statusLabel; }
    ui::Button *leftBtn() const { return m_leftBtn; }
    ui::Button *rightBtn() const { return m_rightBtn; }

private:
    void createUI();
    void click(int tag);

    JQXMyCustomerMode m_model;
    Block m_block;
    QPointer<ui::ImageView> m_iconImageView;
    QPointer<ui::Label> m_titleLabel;
    QPointer<ui::Label> m_saleCountLabel;
    QPointer<ui::Label> m_discountPriceLabel;
    QPointer<ui::Label> m_statusLabel;
    QPointer<ui::Button> m_leftBtn;
    QPointer<ui::Button> m_rightBtn;
};
