#pragma once

#include "core/net/BaseModel.h"

// One community as the followed, popular and regional lists show it.
struct JQXHomeFeelAttentionModel : BaseModel {
    QString aid; // "id": sent as "communityId" to follow or leave, as "id" for its posts
    QString name;
    QString pic; // a path on the image host
    QString blog_num;
    QString attention_num;
    QString url;
    qint64 type = 0;

    static JQXHomeFeelAttentionModel fromJson(const QJsonValue &element) {
        static const json::FieldMap<JQXHomeFeelAttentionModel> fields{
            {{"id", &JQXHomeFeelAttentionModel::aid},
             {"name", &JQXHomeFeelAttentionModel::name},
             {"pic", &JQXHomeFeelAttentionModel::pic},
             {"blog_num", &JQXHomeFeelAttentionModel::blog_num},
             {"attention_num", &JQXHomeFeelAttentionModel::attention_num},
             {"url", &JQXHomeFeelAttentionModel::url}},
            {{"type", &JQXHomeFeelAttentionModel::type}}};
        JQXHomeFeelAttentionModel m;
        m.mapped = element.isObject();
        fields.fill(m, json::objectAt(element));
        return m;
    }
};
