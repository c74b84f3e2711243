#pragma once

#include "core/net/JsonMap.h"

#include <QJsonValue>
#include <QString>

// Root of the data models. Models are plain values mapped from one answer and never
// stored; each derived model has `static T fromJson(const QJsonValue &)`.
struct BaseModel {
    // True when the model came from a JSON object (an empty model otherwise).
    bool mapped = false;
};

// The response envelope as a model: base of the small answer models.
struct SuccessBaseModel : BaseModel {
    qint64 code = 0;
    QString message;
    // The payload as the answer carries it: text, object or array.
    QJsonValue resultCode;

    bool isSuccess() const { return code == 10000; }

    static SuccessBaseModel fromJson(const QJsonValue &answer) {
        SuccessBaseModel m;
        m.mapEnvelope(answer);
        return m;
    }

protected:
    void mapEnvelope(const QJsonValue &answer) {
        if (!answer.isObject())
            return;
        mapped = true;
        const QJsonObject o = answer.toObject();
        code = json::int64(o.value(QLatin1String("code")));
        message = json::text(o.value(QLatin1String("message")));
        resultCode = o.value(QLatin1String("resultCode"));
    }
};

// Declares an answer model that adds nothing to the envelope.
#define YD_ENVELOPE_MODEL(Name)                                                                                        \
    struct Name : SuccessBaseModel {                                                                                   \
        static Name fromJson(const QJsonValue &answer) {                                                               \
            Name m;                                                                                                    \
            m.mapEnvelope(answer);                                                                                     \
            return m;                                                                                                  \
        }                                                                                                              \
    }
