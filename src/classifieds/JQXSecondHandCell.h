/*
 * Declares a row that is used in three steps: take a cell with SecondHandCellWithtableView(),
 * store an offer, then call refreshData(). Storing changes nothing on screen, so a recycled cell
 * shows its former offer until the refresh.
 */
#pragma once

#include "classifieds/JQXSecondHandModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

#include <QPointer>

namespace ui {
class TableView;
}

// One offer of the second-hand list: its picture, title, price and the seller's kind.
// It keeps an offer with setJQXSecondHandModel() and shows it on refreshData().
class JQXSecondHandCell : public ui::TableViewCell {
    Q_OBJECT
public:
    // Used both to ask the table for a spare cell and to name a new one. The two must match, or
    // cells would not be found again for reuse.
    static inline const QString kIdentifier = QStringLiteral("JQXSecondHandCell");

    explicit JQXSecondHandCell(Style style = Style::Default, const QString &reuseIdentifier = kIdentifier,
                               QWidget *parent = nullptr);
    ~JQXSecondHandCell() override;

    static JQXSecondHandCell *SecondHandCellWithtableView(ui::TableView *tableView);

    void setJQXSecondHandModel(const JQXSecondHandModel &model) { m_model = model; }
    const JQXSecondHandModel &secondHandModel() const { return m_model; }
    void refreshData();

    ui::ImageView *iconImageview() const { return m_iconImageview; }
    ui::Label *titleLabel() const { return m_titleLabel; }
    ui::Label *priceLabel() const { return m_priceLabel; }
    ui::Label *resourceLabel() const { return m_resourceLabel; }

    void layoutSubviews() override;

private:
    void creatView();

    JQXSecondHandModel m_model;
    // The content view owns these subviews as their parent. A QPointer turns null if its view is
    // destroyed first.
    QPointer<ui::ImageView> m_iconImageview;
    QPointer<ui::Label> m_titleLabel;
    QPointer<ui::Label> m_priceLabel;
    QPointer<ui::Label> m_resourceLabel;
    QPointer<ui::View> m_separator;
};
