/*
 * Takes the envelope from the top level of the answer and the two text fields from the object
 * under "resultCode", so isSuccess() says nothing about whether they were filled.
 */
#pragma once

#include "core/net/BaseModel.h"

// Answer of "trade/withdraw/getbindkey".
struct JQXDrawCodeModel : SuccessBaseModel {
    QString status;
    QString key;

    static JQXDrawCodeModel fromJson(const QJsonValue &answer) {
        static const json::FieldMap<JQXDrawCodeModel> fields{
            {{"status", &JQXDrawCodeModel::status}, {"key", &JQXDrawCodeModel::key}}};
        JQXDrawCodeModel m;
        m.mapEnvelope(answer);
        fields.fill(m, json::objectAt(answer, u"resultCode"));
        return m;
    }
};
