/*
 * Turns one JSON object of a community's introduction into a plain value, going through the keys
 * one by one and letting JQXPictureModel read each element of "pic". Nothing is validated here, so
 * the caller gets an item for whatever object it passes in.
 */
#pragma once

#include "community/JQXPictureModel.h"

#include <QList>

// One item of a community's introduction.
struct JQXIntroduceModel {
    qint64 community_id = 0;
    QString content;
    QString create_time;
    QString aid; // "id"
    QList<JQXPictureModel> pic;
    qint64 type = 0;
    QString typenamed; // "typename": the item's heading
    // View state, not part of the answer: a freshly parsed item starts false, so parsing the list
    // again forgets which items were open.
    bool isOpen = false;

    static JQXIntroduceModel getIntroducemodelWithdictionary(const QJsonObject &dictionary) {
        JQXIntroduceModel m;
        m.community_id = json::int64(dictionary, QLatin1String("community_id"));
        m.content = json::text(dictionary, QLatin1String("content"));
        m.create_time = json::text(dictionary, QLatin1String("create_time"));
        m.aid = json::text(dictionary, QLatin1String("id"));
        // toObject() makes an empty object of an element that is none, so such an element still
        // adds an entry and the picture indices stay those of the answer.
        for (const QJsonValue &p : json::array(dictionary.value(QLatin1String("pic"))))
            m.pic.append(JQXPictureModel::getPicmodelWithdictionary(p.toObject()));
        m.type = json::int64(dictionary, QLatin1String("type"));
        m.typenamed = json::text(dictionary, QLatin1String("typename"));
        return m;
    }
};
