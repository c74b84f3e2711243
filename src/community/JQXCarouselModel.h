#pragma once

#include "core/net/JsonMap.h"

// One picture of the home-feeling carousel.
struct JQXCarouselModel {
    qint64 aid = 0;
    QString create_time;
    QString pageDesp; // shown under the picture on its detail page
    QString picUrl;   // a path on the image host

    static JQXCarouselModel getCarouselmodelWithdictionary(const QJsonObject &dictionary) {
        JQXCarouselModel m;
        m.aid = json::int64(dictionary, QLatin1String("id"));
        m.create_time = json::text(dictionary, QLatin1String("create_time"));
        m.pageDesp = json::text(dictionary, QLatin1String("pageDesp"));
        m.picUrl = json::text(dictionary, QLatin1String("picUrl"));
        return m;
    }
};
