#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "shop/data/JQXShopCarModel.h"

#include <QPointer>

#include <functional>

class JQXShopCarCell;

// Hears the row's count buttons (plus tag 100, minus tag 101).
class JQXShopCarCellDelegate {
public:
    virtual ~JQXShopCarCellDelegate() = default;
    virtual void changeGoogscount(JQXShopCarCell *cell, ui::Button *button) = 0;
};

// One cart line: a select mark, the goods picture, name, unit price and struck list
// price, and a count between minus and plus. It keeps no selection or count of its own:
// the mark reports through shopCarblock, the count buttons through the delegate.
class JQXShopCarCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("JQXShopCarCell");
    enum CountTag { kPlusTag = 100, kMinusTag = 101 };
    using Block = std::function<void(const JQXShopCarModel &line, ui::Button *mark)>;

    explicit JQXShopCarCell(Style style = Style::Default, const QString &reuseIdentifier = kIdentifier,
                            QWidget *parent = nullptr);

    const JQXShopCarModel &model() const { return m_model; }
    // Fills the row; its count shows the line's `num` until setCount().
    void setModel(const JQXShopCarModel &model);
    void setCount(int count);
    // "0" unselected; anything else selected.
    void setMark(const QString &state);
    bool isMarked() const { return m_marked; }

    // Not owned, forgotten when it goes; it hears the count buttons when it implements
    // JQXShopCarCellDelegate.
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    void setShopCarblock(Block block) { m_shopCarblock = std::move(block); }

    ui::Button *selectedBtn() const { return m_selectedBtn; }
    ui::ImageView *iconImageView() const { return m_iconImageView; }
    ui::Label *titleLabel() const { return m_titleLabel; }
    ui::Label *finalPriceLabel() const { return m_finalPriceLabel; }
    ui::Label *priceLabel() const { return m_priceLabel; }
    ui::Label *counts() const { return m_counts; }
    ui::Button *plusButton() const { return m_plus; }
    ui::Button *minusButton() const { return m_minus; }

    void selectedBtnClick();
    void addReducecounts(ui::Button *button);

    void layoutSubviews() override;

private:
    void addSubviews();

    JQXShopCarModel m_model;
    bool m_marked = false;
    QPointer<QObject> m_delegate;
    Block m_shopCarblock;
    QPointer<ui::Button> m_selectedBtn;
    QPointer<ui::ImageView> m_iconImageView;
    QPointer<ui::Label> m_titleLabel;
    QPointer<ui::Label> m_numLabel;
    QPointer<ui::Label> m_finalPriceLabel;
    QPointer<ui::Label> m_priceLabel;
    QPointer<ui::ImageView> m_addImage;
    QPointer<ui::Label> m_counts;
    QPointer<ui::ImageView> m_jianImage;
    QPointer<ui::Button> m_plus;
    QPointer<ui::Button> m_minus;
    QPointer<ui::View> m_line;
};
