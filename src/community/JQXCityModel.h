/*
 * Reads a region and its communities from one JSON object, keeping the communities in the order of
 * the array.
 */
#pragma once

#include "community/JQXCityCommuntyModel.h"

#include <QList>

// A region as the forward page lists it, with its communities.
struct JQXCityModel {
    QString region_id;
    QString region_name;
    QList<JQXCityCommuntyModel> communityList;

    static JQXCityModel getCityModelWithdictionary(const QJsonObject &dictionary) {
        JQXCityModel m;
        m.region_id = json::text(dictionary, QLatin1String("region_id"));
        m.region_name = json::text(dictionary, QLatin1String("region_name"));
        // An element that is not an object still adds an entry, since toObject() then gives an
        // empty object.
        for (const QJsonValue &c : json::array(dictionary.value(QLatin1String("communityList"))))
            m.communityList.append(JQXCityCommuntyModel::getCityCommuntyWithdictionary(c.toObject()));
        return m;
    }
};
