/*
 * Maps one JSON element of the user's group-buy list to a record of strings. The table in fromJson
 * pairs JSON keys with members, and mapFields applies it to the value it is given;
 * JQXOrderCenterClient names this type as the element of its "group/groups" list.
 */
#pragma once

#include "shop/data/TextEnvelopeModel.h"

// One group-buy record of the user, an element of the "group/groups" list.
struct JQXMyCustomerMode : BaseModel {
    // Filled from the key "id"; the other members bear the same name as their key.
    QString aid;
    QString productId;
    QString uid;
    QString title;
    QString pic;
    QString num;
    QString group_price;
    QString group_num;
    // "0" to "4", or "-1" / "-2".
    QString state;
    QString hour;
    QString url;
    QString orderId;

    static JQXMyCustomerMode fromJson(const QJsonValue &value) {
        using M = JQXMyCustomerMode;
        // Built on the first call and shared by later ones, so it must stay free of per-record
        // data.
        static const json::FieldMap<M> fields{{{"id", &M::aid},
                                               {"productId", &M::productId},
                                               {"uid", &M::uid},
                                               {"title", &M::title},
                                               {"pic", &M::pic},
                                               {"num", &M::num},
                                               {"group_price", &M::group_price},
                                               {"group_num", &M::group_num},
                                               {"state", &M::state},
                                               {"hour", &M::hour},
                                               {"url", &M::url},
                                               {"orderId", &M::orderId}}};
        return mapFields(fields, value);
    }
};
