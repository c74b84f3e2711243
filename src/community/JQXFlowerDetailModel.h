/*
 * Reads one gift record from a JSON element through a static table that ties each key to a string
 * member.
 */
#pragma once

#include "core/net/BaseModel.h"

// One peach-gift record.
struct JQXFlowerDetailModel : BaseModel {
    QString aid; // "id"
    QString uid;
    QString topic_id;
    QString content;
    QString num;
    QString create_time;
    QString nickname;
    QString headpic; // a whole address

    static JQXFlowerDetailModel fromJson(const QJsonValue &element) {
        using M = JQXFlowerDetailModel;
        // Built on the first call and shared by later ones. A new member needs an entry here too,
        // or it stays empty.
        static const json::FieldMap<M> fields{{{"id", &M::aid},
                                               {"uid", &M::uid},
                                               {"topic_id", &M::topic_id},
                                               {"content", &M::content},
                                               {"num", &M::num},
                                               {"create_time", &M::create_time},
                                               {"nickname", &M::nickname},
                                               {"headpic", &M::headpic}}};
        M m;
        // Tells a bad element from a sparse one: null or a list gives false, while an empty object
        // gives true.
        m.mapped = element.isObject();
        fields.fill(m, json::objectAt(element));
        return m;
    }
};
