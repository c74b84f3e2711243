#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"
#include "shop/data/JQXOrderDetailModel.h"

#include <QPointer>

#include <functional>

namespace ui {
class TableView;
} // namespace ui

// The rows of the order detail page, one class in four kinds fixed when made: the
// three state steps, the order's information, "查看物流"/"确认收货" and the goods with,
// for a group-buy order, the strip that leads to its group. The cell only reports taps;
// the page decides what they do.
class JQXOrderDetailCell : public ui::TableViewCell {
    Q_OBJECT
public:
    enum Kind { kStatus = 0, kInfo = 1, kActions = 2, kGoods = 3 };
    enum Tag { kLogisticsTag = 1, kConfirmReceiptTag = 2, kGroupDetailTag = 3 };
    using Block = std::function<void(int tag, const JQXOrderDetailModel &model)>;

    // The kind is the last digit of the reuse identifier.
    JQXOrderDetailCell(ui::TableViewCell::Style style, const QString &reuseIdentifier, QWidget *parent = nullptr);

    // A reused or new cell of `index`'s kind from `tableView`.
    static JQXOrderDetailCell *jqxOrderDetaiCellWithTableView(ui::TableView *tableView, qint64 index);

    Kind kind() const { return m_kind; }
    // Taps on "查看物流" (1) and "确认收货" (2); the action row has no model of its own.
    void setBlock(Block block) { m_block = std::move(block); }
    // Taps on "查看团详情" (3), with the goods row's order.
    void setBlock_product(Block block) { m_blockProduct = std::move(block); }
    void setModel_info(const JQXOrderDetailModel &model);
    void setModel_product(const JQXOrderDetailModel &model);
    const JQXOrderDetailModel &model_info() const { return m_modelInfo; }
    const JQXOrderDetailModel &model_product() const { return m_modelProduct; }

    ui::Button *leftBtn() const { return m_leftBtn; }
    ui::Button *middleBtn() const { return m_middleBtn; }
    ui::Button *rightBtn() const { return m_rightBtn; }
    ui::Button *logisticsBtn() const { return m_logisticsBtn; }
    ui::Button *confirmReceitpBtn() const { return m_confirmReceitpBtn; }
    ui::Label *orderStatusLabel() const { return m_orderStatusLabel; }
    ui::Label *totalPriceLabel() const { return m_totalPriceLabel; }
    ui::Label *addressLabel() const { return m_addressLabel; }
    ui::Label *userLabel() const { return m_userLabel; }
    ui::Label *orderNumberLabel() const { return m_orderNumberLabel; }
    ui::Label *addtimeLabel() const { return m_addtimeLabel; }
    ui::Label *develiverLabel() const { return m_develiverLabel; }
    ui::ImageView *iconImageView() const { return m_iconImageView; }
    ui::Label *titleLabel() const { return m_titleLabel; }
    ui::Label *finalPriceLabel() const { return m_finalPriceLabel; }
    ui::View *bottomView() const { return m_bottomView; }
    ui::Button *detailBtn() const { return m_detailBtn; }

    static void setDefaultCornerRadiusWithCustomView(ui::View *view, const QColor &color = Qt::transparent);

private:
    void createUIStatus();
    void createUIInfo();
    void createUI_button();
    void createUI_product();
    void config();
    void click(int tag);
    void addSeparator(qreal y);
    void setupTextViewWithStr(const QString &text, qsizetype redLength);
    void setupCommodityWithStr(const QString &amount);

    Kind m_kind = kStatus;
    Block m_block;
    Block m_blockProduct;
    JQXOrderDetailModel m_modelInfo;
    JQXOrderDetailModel m_modelProduct;
    QPointer<ui::Button> m_leftBtn;
    QPointer<ui::Button> m_middleBtn;
    QPointer<ui::Button> m_rightBtn;
    QPointer<ui::Button> m_logisticsBtn;
    QPointer<ui::Button> m_confirmReceitpBtn;
    QPointer<ui::Label> m_orderStatusLabel;
    QPointer<ui::Label> m_totalPriceLabel;
    QPointer<ui::Label> m_addressLabel;
    QPointer<ui::Label> m_userLabel;
    QPointer<ui::Label> m_orderNumberLabel;
    QPointer<ui::Label> m_addtimeLabel;
    QPointer<ui::Label> m_develiverLabel;
    QPointer<ui::ImageView> m_iconImageView;
    QPointer<ui::Label> m_titleLabel;
    QPointer<ui::Label> m_finalPriceLabel;
    QPointer<ui::View> m_bottomView;
    QPointer<ui::Button> m_detailBtn;
};
