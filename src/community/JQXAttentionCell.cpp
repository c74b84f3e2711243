/*
 * Binds a followed community to the shared row: setCellData stores and shows it, and the row
 * button runs cancelCommunity, which hands the stored model to the owner's block. The row sends no
 * request itself.
 */
#include "community/JQXAttentionCell.h"

#include "platform/ui/Button.h"

namespace {
JQXCommunityRow::Look attentionLook() {
    JQXCommunityRow::Look look;
    look.logoRatio = 0.75;
    return look;
}
} // namespace

JQXAttentionCell::JQXAttentionCell(Style, const QString &reuseIdentifier)
    : JQXCommunityRow(reuseIdentifier, attentionLook(), QStringLiteral("leaveButton")) {
    rowButton()->setTitle(QStringLiteral("取消"));
    rowButton()->addAction([this] { cancelCommunity(); });
}

void JQXAttentionCell::setCellData(const JQXHomeFeelAttentionModel &model) {
    m_model = model;
    showCommunity(model.name, model.pic, model.attention_num, model.blog_num);
}

void JQXAttentionCell::cancelCommunity() {
    // Until an owner sets a block, a press does nothing.
    if (m_homeFeelCancelBlock)
        m_homeFeelCancelBlock(m_model);
}
