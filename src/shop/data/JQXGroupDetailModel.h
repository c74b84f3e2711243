/*
 * Turns the group-buy detail answer into a model holding the group, its participants' records and
 * two addresses. JQXGroupDetailModel::fromJson reads the envelope first, then fills its parts from
 * the payload that step returns, leaving the nested objects to the fromJson of Group and
 * GroupRecordList. Group and GroupRecordList each map JSON keys to text members through a table.
 */
#pragma once

#include "shop/data/TextEnvelopeModel.h"

#include <QList>

// The group-buy itself, under "resultCode.group"; every field text.
struct Group : BaseModel {
    // Times, counts and prices are all kept as text, so callers must convert them before comparing
    // or calculating: as text, "10" sorts before "9".
    QString add_time;
    QString endtime;
    QString groupRecordId;
    QString group_num;
    QString group_price;
    QString hour;
    // Read from the key "id"; the other members carry the names of their keys.
    QString aid;
    QString num;
    QString pic;
    QString productId;
    QString root_order_id;
    QString starttime;
    // "1" in progress, "2" succeeded, "-2" failed.
    QString state;
    QString title;
    QString uid;

    static Group fromJson(const QJsonValue &value) {
        // Built on the first call and shared by later ones. A new member stays empty until it is
        // also listed here.
        static const json::FieldMap<Group> fields{{{"add_time", &Group::add_time},
                                                   {"endtime", &Group::endtime},
                                                   {"groupRecordId", &Group::groupRecordId},
                                                   {"group_num", &Group::group_num},
                                                   {"group_price", &Group::group_price},
                                                   {"hour", &Group::hour},
                                                   {"id", &Group::aid},
                                                   {"num", &Group::num},
                                                   {"pic", &Group::pic},
                                                   {"productId", &Group::productId},
                                                   {"root_order_id", &Group::root_order_id},
                                                   {"starttime", &Group::starttime},
                                                   {"state", &Group::state},
                                                   {"title", &Group::title},
                                                   {"uid", &Group::uid}}};
        return mapFields(fields, value);
    }
};

// One participant's record of a group-buy.
struct GroupRecordList : BaseModel {
    // The record's own "id", as distinct from group_id, which is read from a key of its own.
    QString aid;
    QString group_id;
    QString uid;
    QString uname;
    QString headpic;
    QString state;
    QString orderId;
    QString add_time;

    static GroupRecordList fromJson(const QJsonValue &value) {
        using M = GroupRecordList;
        // Static, so a list of many records builds the table once and not for each element.
        static const json::FieldMap<M> fields{{{"id", &M::aid},
                                               {"group_id", &M::group_id},
                                               {"uid", &M::uid},
                                               {"uname", &M::uname},
                                               {"headpic", &M::headpic},
                                               {"state", &M::state},
                                               {"orderId", &M::orderId},
                                               {"add_time", &M::add_time}}};
        return mapFields(fields, value);
    }
};

// Answer of "group/detail".
struct JQXGroupDetailModel : TextEnvelopeModel {
    Group group;
    // In the server's order; the first is the leader.
    QList<GroupRecordList> groupRecordList;
    QString url;
    QString playUrl;

    static JQXGroupDetailModel fromJson(const QJsonValue &answer) {
        // Covers just the flat text keys; the nested object and the list are read separately
        // below.
        static const json::FieldMap<JQXGroupDetailModel> fields{
            {{"url", &JQXGroupDetailModel::url}, {"playUrl", &JQXGroupDetailModel::playUrl}}};
        JQXGroupDetailModel m;
        // Has to come first: it reads the envelope into the model and returns the object that the
        // three steps below read from.
        const QJsonObject payload = m.mapTextEnvelope(answer);
        fields.fill(m, payload);
        // When the payload lacks the key, value() gives an undefined value, and that is what
        // Group::fromJson receives.
        m.group = Group::fromJson(payload.value(QLatin1String("group")));
        m.groupRecordList = json::mapArray<GroupRecordList>(payload.value(QLatin1String("groupRecordList")));
        return m;
    }
};
