#pragma once

#include "core/net/JsonMap.h"

// One community offered as a forward target; `isClick` is the row's own mark and
// never comes from the answer.
struct JQXCityCommuntyModel {
    bool isClick = false;
    QString aid;
    QString name;
    QString pic;
    QString blog_num;
    QString attention_num;

    static JQXCityCommuntyModel getCityCommuntyWithdictionary(const QJsonObject &dictionary) {
        JQXCityCommuntyModel m;
        m.aid = json::text(dictionary, QLatin1String("id"));
        m.attention_num = json::text(dictionary, QLatin1String("attention_num"));
        m.blog_num = json::text(dictionary, QLatin1String("blog_num"));
        m.name = json::text(dictionary, QLatin1String("name"));
        m.pic = json::text(dictionary, QLatin1String("pic"));
        return m;
    }
};
