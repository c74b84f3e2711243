/*
 * Reads the full detail of one order into text members. fromJson works in two steps on the same
 * model: mapTextEnvelope takes in the envelope and returns the payload object, then the static
 * table copies the payload's keys into the members. Numbers such as price and quantity stay text,
 * so code that calculates with them has to convert them first.
 */
#pragma once

#include "shop/data/TextEnvelopeModel.h"

// Answer of "order/detail": one order, every field text.
struct JQXOrderDetailModel : TextEnvelopeModel {
    // Spelled "addTime" in this answer but "add_time" in the order list; the total likewise is
    // "orderSumPrice" here and "order_sumPrice" there. The field tables of the two models are
    // therefore not interchangeable.
    QString addTime;
    QString address;
    // Empty, "0" or absent: the order belongs to no group-buy.
    QString groupId;
    // The group's own state when there is one: "1" open, "2" formed, "-2" failed.
    QString groupState;
    QString mobile;
    QString name;
    QString orderId;
    QString orderSumPrice;
    QString pic;
    QString price;
    QString productId;
    QString quantity;
    QString shipping;
    // 1 awaiting payment, 2 awaiting shipment, 3 awaiting receipt, 4 finished, 5 closed.
    QString status;
    QString supportmethod;
    QString title;
    QString uid;
    QString expresscompanyid;
    QString logisticsId;

    static JQXOrderDetailModel fromJson(const QJsonValue &answer) {
        using M = JQXOrderDetailModel;
        // A new field needs both a member and an entry here, since a member without an entry is
        // not filled by this table.
        static const json::FieldMap<M> fields{{{"addTime", &M::addTime},
                                               {"address", &M::address},
                                               {"groupId", &M::groupId},
                                               {"groupState", &M::groupState},
                                               {"mobile", &M::mobile},
                                               {"name", &M::name},
                                               {"orderId", &M::orderId},
                                               {"orderSumPrice", &M::orderSumPrice},
                                               {"pic", &M::pic},
                                               {"price", &M::price},
                                               {"productId", &M::productId},
                                               {"quantity", &M::quantity},
                                               {"shipping", &M::shipping},
                                               {"status", &M::status},
                                               {"supportmethod", &M::supportmethod},
                                               {"title", &M::title},
                                               {"uid", &M::uid},
                                               {"expresscompanyid", &M::expresscompanyid},
                                               {"logisticsId", &M::logisticsId}}};
        M m;
        // The argument is evaluated before fill starts, so the envelope is mapped first and the
        // order's fields are written second.
        fields.fill(m, m.mapTextEnvelope(answer));
        return m;
    }
};
