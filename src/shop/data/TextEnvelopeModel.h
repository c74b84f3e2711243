#pragma once

#include "core/net/BaseModel.h"
#include "core/net/BaseViewModel.h"

// A model of the fields of one JSON object (an element of a list, or a part of an
// answer); `mapped` tells whether the value was an object at all.
template <typename M> M mapFields(const json::FieldMap<M> &fields, const QJsonValue &value) {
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

// An answer that is no JSON object carries no model: the view model reports it as a
// failed request, so its page's wait ends and what it shows stays. True when so.
inline bool reportUnusable(BaseViewModel *viewModel, const BaseModel &answer) {
    if (answer.mapped)
        return false;
    viewModel->errorSignal().onNext(rx::Error{QStringLiteral("shop"), 0, QStringLiteral("not an object")});
    return true;
}
