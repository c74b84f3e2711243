/*
 * Labels the row's button and wires it to attentionCommunity, which hands the model last stored by
 * setCellData to the page's callback, or does nothing when no callback is set.
 */
#include "community/JQXCommunityCell.h"

#include "platform/ui/Button.h"

JQXCommunityCell::JQXCommunityCell(Style, const QString &reuseIdentifier)
    : JQXCommunityRow(reuseIdentifier, Look{}, QStringLiteral("followButton")) {
    rowButton()->setTitle(QStringLiteral("关注"));
    rowButton()->addAction([this] { attentionCommunity(); });
}

void JQXCommunityCell::setCellData(const JQXHomeFeelAttentionModel &model) {
    m_model = model;
    showCommunity(model.name, model.pic, model.attention_num, model.blog_num);
}

void JQXCommunityCell::attentionCommunity() {
    if (m_homeFeelAttentionBlock)
        m_homeFeelAttentionBlock(m_model);
}
