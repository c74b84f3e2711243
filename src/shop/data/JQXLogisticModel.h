#pragma once

#include "shop/data/TextEnvelopeModel.h"

#include <QList>

// One line of a shipment's trace.
struct Logistic_contentModel : BaseModel {
    QString context;
    QString ftime;
    QString time;

    static Logistic_contentModel fromJson(const QJsonValue &value) {
        using M = Logistic_contentModel;
        static const json::FieldMap<M> fields{{{"context", &M::context}, {"ftime", &M::ftime}, {"time", &M::time}}};
        return mapFields(fields, value);
    }
};

// Answer of "express/info": the trace, newest line first, and the carrier.
struct JQXLogisticModel : TextEnvelopeModel {
    QList<Logistic_contentModel> data;
    QString expressId;
    QString expressName;
    // 2 in transit, 3 signed for, 4 problem shipment; anything else unknown.
    QString state;

    static JQXLogisticModel fromJson(const QJsonValue &answer) {
        using M = JQXLogisticModel;
        static const json::FieldMap<M> fields{
            {{"expressId", &M::expressId}, {"expressName", &M::expressName}, {"state", &M::state}}};
        M m;
        const QJsonObject payload = m.mapTextEnvelope(answer);
        fields.fill(m, payload);
        m.data = json::mapArray<Logistic_contentModel>(payload.value(QLatin1String("data")));
        return m;
    }
};
