#pragma once

#include "community/JQXCommunityRow.h"
#include "community/JQXHomeFeelAttentionModel.h"

#include <functional>

// A community the user may follow: "关注".
class JQXCommunityCell : public JQXCommunityRow {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("JQXCommunityCell");
    using Block = std::function<void(const JQXHomeFeelAttentionModel &)>;

    explicit JQXCommunityCell(Style style = Style::Default, const QString &reuseIdentifier = kIdentifier);

    void setCellData(const JQXHomeFeelAttentionModel &model);
    const JQXHomeFeelAttentionModel &model() const { return m_model; }
    // Replaces the callback; the row calls it with the community it shows now.
    void clickAttentionBlock(Block block) { m_homeFeelAttentionBlock = std::move(block); }
    void attentionCommunity();

private:
    JQXHomeFeelAttentionModel m_model;
    Block m_homeFeelAttentionBlock;
};
