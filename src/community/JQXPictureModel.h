#pragma once

#include "core/net/JsonMap.h"

// One picture of a community introduction.
struct JQXPictureModel {
    double height = 0;
    QString url; // "pic": a path on the image host
    double width = 0;

    static JQXPictureModel getPicmodelWithdictionary(const QJsonObject &dictionary) {
        JQXPictureModel m;
        m.height = json::number(dictionary.value(QLatin1String("height")));
        m.url = json::text(dictionary, QLatin1String("pic"));
        m.width = json::number(dictionary.value(QLatin1String("width")));
        return m;
    }
};
