#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "shop/data/JQXOrderMyAddressModel.h"

#include <QPointer>

#include <functional>

namespace ui {
class TableView;
}

// One address of the list: the kind's picture, consignee and phone, the address, and
// the edit icon, whose tap hands the row's address to `block` in every mode.
class JQXMyAddressCell : public ui::TableViewCell {
    Q_OBJECT
public:
    using Block = std::function<void(const JQXOrderMyAddressModel &)>;
    static inline const QString kIdentifier = QStringLiteral("JQXMyAddressCell");

    explicit JQXMyAddressCell(Style style = Style::Default, const QString &reuseIdentifier = kIdentifier,
                              QWidget *parent = nullptr);
    ~JQXMyAddressCell() override;

    // Registers the class with the table under its name and answers a dequeued cell.
    static JQXMyAddressCell *jqxMyAddressCellWithTableView(ui::TableView *tableView);

    void setCellData(const JQXOrderMyAddressModel &model);
    const JQXOrderMyAddressModel &model() const { return m_model; }
    void setBlock(Block block) { m_block = std::move(block); }

    ui::ImageView *companyImageView() const { return m_companyImageView; }
    ui::ImageView *editImageView() const { return m_editImageView; }
    ui::Label *userLabel() const { return m_userLabel; }
    ui::Label *addressLabel() const { return m_addressLabel; }

    void layoutSubviews() override;
    void setSelected(bool selected) override;
    void prepareForReuse() override;

private:
    void layoutAddress();

    JQXOrderMyAddressModel m_model;
    Block m_block;
    QPointer<ui::ImageView> m_companyImageView;
    QPointer<ui::ImageView> m_editImageView;
    QPointer<ui::Label> m_userLabel;
    QPointer<ui::Label> m_addressLabel;
    QPointer<ui::View> m_line;
    // Drawn over the table's own mark of a marked row.
    QPointer<ui::ImageView> m_selectMark;
};
