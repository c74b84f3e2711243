/*
 * Maps an answer whose three fields all sit at its top level, without the shared envelope base, so
 * there is no isSuccess() and callers compare code themselves.
 */
#pragma once

#include "core/net/BaseModel.h"

// Answer of the second step of the SMS-code exchange ("public/getcode").
struct JQXOPhoneCodeModel : BaseModel {
    QString message;
    // Text here, unlike the raw JSON value of the same name in SuccessBaseModel.
    QString resultCode;
    qint64 code = 0;

    static JQXOPhoneCodeModel fromJson(const QJsonValue &answer) {
        static const json::FieldMap<JQXOPhoneCodeModel> fields{
            {{"message", &JQXOPhoneCodeModel::message}, {"resultCode", &JQXOPhoneCodeModel::resultCode}},
            {{"code", &JQXOPhoneCodeModel::code}}};
        JQXOPhoneCodeModel m;
        m.mapped = answer.isObject();
        fields.fill(m, json::objectAt(answer));
        return m;
    }
};
