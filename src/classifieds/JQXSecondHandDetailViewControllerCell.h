#pragma once

#include "classifieds/JQXSecondHandModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

#include <QPointer>

namespace ui {
class TableView;
}

// A detail row for one second-hand offer, ready for a detail table: name and price,
// a band, the heading " 商品描述" and a description box. No page shows it yet.
class JQXSecondHandDetailViewControllerCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("JQXSecondHandDetailViewControllerCell");

    explicit JQXSecondHandDetailViewControllerCell(Style style = Style::Default,
                                                   const QString &reuseIdentifier = kIdentifier,
                                                   QWidget *parent = nullptr);
    ~JQXSecondHandDetailViewControllerCell() override;

    static JQXSecondHandDetailViewControllerCell *SecondHandDetailCellWithtableView(ui::TableView *tableView);

    // Keeps the offer; the row shows it only on refreshData().
    void setJQXSecondHandModel(const JQXSecondHandModel &model) { m_secondModel = model; }
    const JQXSecondHandModel &SecondModel() const { return m_secondModel; }
    void refreshData();

    ui::Label *goodName() const { return m_goodName; }
    ui::Label *priceLabel() const { return m_priceLabel; }
    ui::Label *resourceLabel() const { return m_resourceLabel; }
    ui::View *siginLaView() const { return m_siginLaView; }
    ui::Button *button() const { return m_button; }
    ui::TextView *descriText() const { return m_descriText; }

    void layoutSubviews() override;

private:
    void creatView();

    JQXSecondHandModel m_secondModel;
    QPointer<ui::Label> m_goodName;
    QPointer<ui::Label> m_priceLabel;
    QPointer<ui::Label> m_resourceLabel;
    QPointer<ui::View> m_siginLaView;
    QPointer<ui::Button> m_button;
    QPointer<ui::TextView> m_descriText;
};
