#pragma once

#include "core/net/BaseModel.h"

#include <QStringList>

// Answer of "startup/startuplogo": the start-up advert's picture names.
struct JQXAdvModel : SuccessBaseModel {
    QString pics; // joined by ","

    static JQXAdvModel fromJson(const QJsonValue &answer) {
        JQXAdvModel m;
        m.mapEnvelope(answer);
        m.pics = json::text(answer, u"resultCode.pics");
        return m;
    }

    QStringList pictureNames() const { return pics.split(QLatin1Char(','), Qt::SkipEmptyParts); }
};
