/*
 * Reads one reply from JSON through a table that ties each key to a text member, so a further
 * field needs both a member and a table entry. The inherited mapped flag tells a reply that was
 * read from an element of the wrong kind.
 */
#pragma once

#include "core/net/BaseModel.h"

// One reply under a post. `to_uid` "0" answers the post itself.
struct JQXCommentModel : BaseModel {
    QString aid; // "id"
    QString uid;
    QString topic_id;
    QString content;
    QString praise_num;
    QString create_time;
    QString nickname;
    QString headpic; // a whole address
    QString to_nickname;
    QString to_headpic;
    QString to_uid;

    // Compares text, not a number: an empty to_uid is not "0", so a default model gives false.
    bool answersPost() const { return to_uid == QLatin1String("0"); }

    static JQXCommentModel fromJson(const QJsonValue &element) {
        using M = JQXCommentModel;
        // Built on the first call and shared by the later ones, so a long list does not rebuild
        // the table for each reply.
        static const json::FieldMap<M> fields{{{"id", &M::aid},
                                               {"uid", &M::uid},
                                               {"topic_id", &M::topic_id},
                                               {"content", &M::content},
                                               {"praise_num", &M::praise_num},
                                               {"create_time", &M::create_time},
                                               {"nickname", &M::nickname},
                                               {"headpic", &M::headpic},
                                               {"to_nickname", &M::to_nickname},
                                               {"to_headpic", &M::to_headpic},
                                               {"to_uid", &M::to_uid}}};
        M m;
        // Taken from the element itself: a string or null still returns a model, with mapped
        // false, and the caller has to look at the flag.
        m.mapped = element.isObject();
        fields.fill(m, json::objectAt(element));
        return m;
    }
};
