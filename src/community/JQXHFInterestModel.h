/*
 * Reads one region and its nested communities: the region's own strings go through a static field
 * table, and the list is mapped separately with the community model.
 */
#pragma once

#include "community/JQXHomeFeelAttentionModel.h"

#include <QList>

// One region of "community/regioncommunity" with its communities.
struct JQXHFInterestModel : BaseModel {
    QString region_id;
    QString region_name;
    QString parent_id;
    QString sort_order;
    // Empty when the element's "communityList" is missing, null or not a list.
    QList<JQXHomeFeelAttentionModel> communityList;

    static JQXHFInterestModel fromJson(const QJsonValue &element) {
        static const json::FieldMap<JQXHFInterestModel> fields{{{"region_id", &JQXHFInterestModel::region_id},
                                                                {"region_name", &JQXHFInterestModel::region_name},
                                                                {"parent_id", &JQXHFInterestModel::parent_id},
                                                                {"sort_order", &JQXHFInterestModel::sort_order}}};
        JQXHFInterestModel m;
        // This speaks for the region element alone: a region whose list is missing still counts as
        // mapped, with no communities.
        m.mapped = element.isObject();
        const QJsonObject o = json::objectAt(element);
        fields.fill(m, o);
        // The field table covers only the string members, so the list is taken from the same
        // object by hand.
        m.communityList = json::mapArray<JQXHomeFeelAttentionModel>(o.value(QLatin1String("communityList")));
        return m;
    }
};
