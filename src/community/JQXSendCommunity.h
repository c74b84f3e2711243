/*
 * Reads the sharing answer from its top level; here resultCode is a text, not an object to descend
 * into.
 */
#pragma once

#include "core/net/BaseModel.h"

// The answer of "topic/saveshare": a plain model, not an envelope class.
struct JQXSendCommunity : BaseModel {
    qint64 code = 0;
    QString message;
    QString resultCode;

    static JQXSendCommunity fromJson(const QJsonValue &answer) {
        static const json::FieldMap<JQXSendCommunity> fields{
            {{"message", &JQXSendCommunity::message}, {"resultCode", &JQXSendCommunity::resultCode}},
            {{"code", &JQXSendCommunity::code}}};
        JQXSendCommunity m;
        // Since code is also 0 by default, mapped is what tells an answer that was no object.
        m.mapped = answer.isObject();
        fields.fill(m, json::objectAt(answer));
        return m;
    }
};
