#pragma once

#include "core/net/BaseModel.h"

// A model of the fields of one JSON object (an element of a list, or a part of an
// answer); `mapped` tells whether the value was an object at all.
template <typename M>
M mapFields(const json::FieldMap<M> &fields, const QJsonValue &value) {
    M m;
    m.mapped = value.isObject();
    fields.fill(m, json::objectAt(value));
    return m;
}

// Base of the shop's answer models that keep the envelope's code and message as text
// ("10000" for success) beside fields taken from "resultCode".
struct TextEnvelopeModel : BaseModel {
    QString code;
    QString message;

    bool isSuccess() const { return code.trimmed().toLongLong() == 10000; }

protected:
    // The envelope's code and message; answers the payload object (empty when absent).
    QJsonObject mapTextEnvelope(const QJsonValue &answer) {
        mapped = answer.isObject();
        code = json::text(answer, u"code");
        message = json::text(answer, u"message");
        return json::objectAt(answer, u"resultCode");
    }
};
