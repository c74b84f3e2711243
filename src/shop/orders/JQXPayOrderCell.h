#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"
#include "shop/data/JQXPayOrderModel.h"

#include <QPointer>

#include <functional>

namespace ui {
class TableView;
} // namespace ui

// The rows of the pay-order page, one class in four kinds chosen when made: the goods,
// a pay way (also the balance), the delivery address and the invitation to add one.
class JQXPayOrderCell : public ui::TableViewCell {
    Q_OBJECT
public:
    enum Kind { kGoods = 0, kPayWay = 1, kAddress = 2, kNoAddress = 3 };

    // The kind is the last digit of the reuse identifier; 4 to 9 build nothing.
    JQXPayOrderCell(ui::TableViewCell::Style style, const QString &reuseIdentifier, QWidget *parent = nullptr);

    // A reused or new cell of `index`'s kind from `tableView`.
    static JQXPayOrderCell *jqxPayOrderCellWithTableView(ui::TableView *tableView, qint64 index);
    // The address row's height: as high as the whole address needs, at least the row's own.
    static qreal addressHeight(const QString &address);

    // `isOrderType` 0: an existing order, whose address cannot change.
    void getModel_address(const struct JQXPayOrderModel::address &address, qint64 isOrderType);
    void setModel(const JQXPayOrderModel &model, const QString &num);
    // Turns a pay-way row into the balance row.
    void getMoneyWithModel(const JQXPayOrderModel &model);

    ui::ImageView *picImageView() const { return m_picImageView; }
    ui::Label *nameLabel() const { return m_nameLabel; }
    ui::Button *selectedBtn() const { return m_selectedBtn; }
    ui::Switch *customSwitch() const { return m_customSwitch; }
    ui::ImageView *iconImageView() const { return m_iconImageView; }
    ui::Label *titleLabel() const { return m_titleLabel; }
    ui::Label *numLabel() const { return m_numLabel; }
    ui::Label *finalPriceLabel() const { return m_finalPriceLabel; }
    ui::ImageView *companyImageView() const { return m_companyImageView; }
    ui::ImageView *editImageView() const { return m_editImageView; }
    ui::Label *userLabel() const { return m_userLabel; }
    ui::Label *addressLabel() const { return m_addressLabel; }
    // The goods' unit price × quantity, in cents.
    qint64 currentPriceCents() const { return m_currentPriceCents; }
    void setBlock(std::function<void(bool isOn, qint64 priceCents)> block) { m_block = std::move(block); }

private:
    void createUIComodity();
    void createUIPay();
    void createUI_Address();
    void createUI_null_address();
    ui::View *addLine(const char *color, qreal y);
    void layoutAddress(qreal height);

    QPointer<ui::ImageView> m_picImageView;
    QPointer<ui::Label> m_nameLabel;
    QPointer<ui::Button> m_selectedBtn;
    QPointer<ui::Switch> m_customSwitch;
    QPointer<ui::ImageView> m_iconImageView;
    QPointer<ui::Label> m_titleLabel;
    QPointer<ui::Label> m_numLabel;
    QPointer<ui::Label> m_finalPriceLabel;
    QPointer<ui::ImageView> m_companyImageView;
    QPointer<ui::ImageView> m_editImageView;
    QPointer<ui::Label> m_userLabel;
    QPointer<ui::Label> m_addressLabel;
    QPointer<ui::View> m_addressRule;
    QPointer<ui::View> m_addressBand;
    QPointer<ui::View> m_addressBottomRule;
    JQXPayOrderModel m_model;
    qint64 m_currentPriceCents = 0;
    std::function<void(bool, qint64)> m_block;
};
