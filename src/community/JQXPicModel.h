#pragma once

#include "core/net/BaseModel.h"

// One picture of a post: paths on the image host (JQXPictureUrl makes the address).
struct JQXPicModel : BaseModel {
    QString pic;
    QString small_pic;

    static JQXPicModel fromJson(const QJsonValue &element) {
        static const json::FieldMap<JQXPicModel> fields{
            {{"pic", &JQXPicModel::pic}, {"small_pic", &JQXPicModel::small_pic}}};
        JQXPicModel m;
        m.mapped = element.isObject();
        fields.fill(m, json::objectAt(element));
        return m;
    }
};
