#pragma once

#include "core/net/BaseModel.h"

// One withdrawal record, an element of the "advance/record" list.
struct JQXDrawRecordModel : SuccessBaseModel {
    QString addTime;
    qint64 status = 0;
    QString money;

    static JQXDrawRecordModel fromJson(const QJsonValue &answer) {
        static const json::FieldMap<JQXDrawRecordModel> fields{
            {{"addTime", &JQXDrawRecordModel::addTime}, {"money", &JQXDrawRecordModel::money}},
            {{"status", &JQXDrawRecordModel::status}}};
        JQXDrawRecordModel m;
        m.mapped = answer.isObject();
        // A list element carries no envelope of its own.
        fields.fill(m, json::objectAt(answer));
        return m;
    }
};
