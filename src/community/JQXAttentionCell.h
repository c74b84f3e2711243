/*
 * Keeps its own copy of the last model given to setCellData, so the block receives the community
 * that the row shows. A reused cell needs setCellData before it appears again; otherwise a press
 * would report the earlier community.
 */
#pragma once

#include "community/JQXCommunityRow.h"
#include "community/JQXHomeFeelAttentionModel.h"

#include <functional>

// A community the user follows: "取消".
class JQXAttentionCell : public JQXCommunityRow {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("JQXAttentionCell");
    using Block = std::function<void(const JQXHomeFeelAttentionModel &)>;

    explicit JQXAttentionCell(Style style = Style::Default, const QString &reuseIdentifier = kIdentifier);

    void setCellData(const JQXHomeFeelAttentionModel &model);
    const JQXHomeFeelAttentionModel &model() const { return m_model; }
    void setHomeFeelCancelBlock(Block block) { m_homeFeelCancelBlock = std::move(block); }
    void cancelCommunity();

private:
    JQXHomeFeelAttentionModel m_model;
    Block m_homeFeelCancelBlock;
};
