/*
 * Declares a reusable grid cell that keeps a copy of its goods model beside the views showing it.
 * Callers fill it through setModel, which also lays it out; the accessors hand out the live
 * subviews, so a text changed through them needs another layout pass to be measured again.
 */
#pragma once

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "shop/data/JQXHomeTownGoodsModel.h"

#include <QPointer>

// One article of the goods grid: picture, name, selling price, the struck list price,
// how much has sold (bar and text), and a sold-out overlay.
class JQXTasteCollectionCell : public ui::CollectionViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("JQXTasteCollectionCell");

    explicit JQXTasteCollectionCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);

    const JQXHomeTownGoodsModel &model() const { return m_model; }
    void setModel(const JQXHomeTownGoodsModel &model);

    ui::ImageView *adImageView() const { return m_adImageView; }
    ui::Label *titleLabel() const { return m_titleLabel; }
    ui::Label *prefPriceLabel() const { return m_prefPriceLabel; }
    ui::Label *priceLabel() const { return m_priceLabel; }
    ui::ProgressView *proView() const { return m_proView; }
    ui::Label *percentLabel() const { return m_percentLabel; }
    ui::View *upView() const { return m_upView; }
    ui::ImageView *upImageView() const { return m_upImageView; }

    // Puts back an empty model and hides the overlay; the cell must get a new model before it is
    // shown again.
    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    void initViews();

    JQXHomeTownGoodsModel m_model;
    // The content view owns these widgets. The QPointers start null and turn null if a widget is
    // destroyed, and layoutSubviews uses this first one to tell whether the views exist.
    QPointer<ui::ImageView> m_adImageView;
    QPointer<ui::Label> m_titleLabel;
    QPointer<ui::Label> m_prefPriceLabel;
    QPointer<ui::Label> m_priceLabel;
    QPointer<ui::ProgressView> m_proView;
    QPointer<ui::Label> m_percentLabel;
    QPointer<ui::View> m_upView;
    QPointer<ui::ImageView> m_upImageView;
};
