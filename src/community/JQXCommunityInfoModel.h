/*
 * Turns one JSON element into a post value that rows can copy and keep. fromJson runs a table of
 * key and member pairs over the object and then maps the pictures separately, while the two
 * helpers turn the raw marks into yes or no answers. The texts are stored unconverted, so numbers,
 * flags and times have to be interpreted where they are used. isOpen and isAdd are not read from
 * the JSON and start false in each newly mapped post.
 */
#pragma once

#include "community/JQXPicModel.h"

#include <QList>

// One post as the lists and the detail page show it. Everything the service sends is
// text; `isOpen` and `isAdd` are the list's own marks.
struct JQXCommunityInfoModel : BaseModel {
    qreal height = 0; // a slot nobody fills: rows measure themselves
    QString aid;      // "id"
    QString uid;
    // Compared with the viewer's account id to decide whether the post is their own; uid plays no
    // part in that.
    QString accountId;
    QString nickname;
    QString headpic; // a whole address
    QString community_id;
    QString title;
    QString content;
    QString create_time;
    // Counts are text like the rest, so code that raises one after a tap must convert it to a
    // number and back.
    QString praise_num;
    QString flowers_num;
    QString report_num;
    QString replies_num;
    QString forward_num;
    // Shown above the quote. In a forward, content holds the quoted text and source_nickname its
    // author.
    QString share_content; // a forward: the forwarder's own comment
    QString isshare;       // "1" for a forward
    QString source_uid;
    QString source_community_id;
    QString source_topic_id;
    QString source_nickname;
    QString source_headpic;
    QString source_create_time;
    QString source_accountId;
    QList<JQXPicModel> pics; // empty when "pics" is missing, null or not a list
    QString url;
    QString outurl; // the public link shares carry
    QString location;
    QString credit;
    QString credit_label_name;
    QString label; // "1": essence
    bool isOpen = false;
    bool isAdd = false; // marked as essence on this screen
    // Colours the author's name and the text of an own post; the name inside a quote follows
    // source_type instead.
    QString type;       // the author's kind; "110" is shown in red
    QString source_type;

    // Compared as a number, while isEssence below wants the exact text "1".
    bool isForward() const { return json::int64(QJsonValue(isshare)) == 1; }
    // isAdd can only switch the mark on: a post whose label is "1" stays essence even with isAdd
    // false.
    bool isEssence() const { return isAdd || label == QLatin1String("1"); }

    static JQXCommunityInfoModel fromJson(const QJsonValue &element) {
        using M = JQXCommunityInfoModel;
        // Built on the first call and shared by all later ones. "id" is the one key whose member
        // has another name. A new text field needs both a member above and a line here, or it
        // stays empty without any error.
        static const json::FieldMap<M> fields{{{"id", &M::aid},
                                               {"uid", &M::uid},
                                               {"accountId", &M::accountId},
                                               {"nickname", &M::nickname},
                                               {"headpic", &M::headpic},
                                               {"community_id", &M::community_id},
                                               {"title", &M::title},
                                               {"content", &M::content},
                                               {"create_time", &M::create_time},
                                               {"praise_num", &M::praise_num},
                                               {"flowers_num", &M::flowers_num},
                                               {"report_num", &M::report_num},
                                               {"replies_num", &M::replies_num},
                                               {"forward_num", &M::forward_num},
                                               {"share_content", &M::share_content},
                                               {"isshare", &M::isshare},
                                               {"source_uid", &M::source_uid},
                                               {"source_community_id", &M::source_community_id},
                                               {"source_topic_id", &M::source_topic_id},
                                               {"source_nickname", &M::source_nickname},
                                               {"source_headpic", &M::source_headpic},
                                               {"source_create_time", &M::source_create_time},
                                               {"source_accountId", &M::source_accountId},
                                               {"url", &M::url},
                                               {"outurl", &M::outurl},
                                               {"location", &M::location},
                                               {"credit", &M::credit},
                                               {"credit_label_name", &M::credit_label_name},
                                               {"label", &M::label},
                                               {"type", &M::type},
                                               {"source_type", &M::source_type}}};
        // Starts from the defaults, so a list loaded again loses its open folds and fresh essence
        // marks unless the page carries them over.
        M m;
        // Records whether the element was an object at all. A model comes back either way, so
        // callers that care must look at this flag.
        m.mapped = element.isObject();
        const QJsonObject o = json::objectAt(element);
        fields.fill(m, o);
        // Handled outside the table because it is a list of models and not a text.
        m.pics = json::mapArray<JQXPicModel>(o.value(QLatin1String("pics")));
        return m;
    }
};
