#pragma once

#include "shop/data/TextEnvelopeModel.h"

// One order of the "order/getorders" list; every field is text.
struct JQXMyOrderModel : BaseModel {
    QString add_time;
    QString aid;
    QString groupId;
    // The group's own state when there is one: "1" open, "2" formed, "-2" failed.
    QString groupState;
    QString img;
    QString logisticsId;
    QString orderId;
    QString order_sumPrice;
    QString price;
    QString productId;
    QString quantity;
    // "1" unpaid, "2" being shipped, "3" awaiting receipt, "4" received.
    QString status;
    QString title;
    QString url;

    // An order without its id cannot be read (its fields came in types no order has).
    bool readable() const { return !orderId.isEmpty(); }

    static JQXMyOrderModel fromJson(const QJsonValue &answer) {
        using M = JQXMyOrderModel;
        static const json::FieldMap<M> fields{{{"add_time", &M::add_time},
                                               {"id", &M::aid},
                                               {"groupId", &M::groupId},
                                               {"groupState", &M::groupState},
                                               {"img", &M::img},
                                               {"logisticsId", &M::logisticsId},
                                               {"orderId", &M::orderId},
                                               {"order_sumPrice", &M::order_sumPrice},
                                               {"price", &M::price},
                                               {"productId", &M::productId},
                                               {"quantity", &M::quantity},
                                               {"status", &M::status},
                                               {"title", &M::title},
                                               {"url", &M::url}}};
        return mapFields(fields, answer);
    }
};

// Answer of "group/allnum": the user's order counts.
struct Ordernum : TextEnvelopeModel {
    QString paymentsDue;
    QString collectinggoods;
    QString group;

    static Ordernum fromJson(const QJsonValue &answer) {
        static const json::FieldMap<Ordernum> fields{{{"paymentsDue", &Ordernum::paymentsDue},
                                                      {"collectinggoods", &Ordernum::collectinggoods},
                                                      {"group", &Ordernum::group}}};
        Ordernum m;
        fields.fill(m, m.mapTextEnvelope(answer));
        return m;
    }
};
