/*
 * Reads the order id and group id out of the answer to placing an order; mapTextEnvelope takes the
 * envelope into the model and returns the object that the field table then reads.
 */
#pragma once

#include "shop/data/TextEnvelopeModel.h"

// Answer of "order/add" on the main API host.
struct JQXOrderAddModel : TextEnvelopeModel {
    QString groupId;
    QString orderId;

    static JQXOrderAddModel fromJson(const QJsonValue &answer) {
        static const json::FieldMap<JQXOrderAddModel> fields{
            {{"groupId", &JQXOrderAddModel::groupId}, {"orderId", &JQXOrderAddModel::orderId}}};
        JQXOrderAddModel m;
        fields.fill(m, m.mapTextEnvelope(answer));
        return m;
    }
};
