/*
 * Turns a JSON value into a record of text fields and a picture list. The text fields are filled
 * through one table of keys, the pictures in a separate step because they form a list, and
 * fromJson() leads to the same conversion.
 */
#pragma once

#include "classifieds/ClassifiedsMapping.h"
#include "core/net/BaseModel.h"

#include <QMetaType>
#include <QStringList>

// The full record of one second-hand offer ("shopUsed/findShopUsedDetail").
struct JQXSecondDetail : BaseModel {
    QString areaName;
    QString cityName;
    QString contactName;
    // Filled from the key "id", unlike the other text fields, whose keys match their names.
    QString aid;
    QString identity;
    QString mobile;
    QString price;
    QString shopDesc;
    QString title;
    QStringList picUrls; // complete addresses, in display order

    // Anything but an object gives a record with every field empty.
    static JQXSecondDetail getsecondDetailmodelWithdictionary(const QJsonValue &dictionary) {
        using M = JQXSecondDetail;
        // Built on the first call and shared by later ones. A new text field needs an entry here,
        // or it stays empty.
        static const json::FieldMap<M> fields{{{"id", &M::aid},
                                               {"areaName", &M::areaName},
                                               {"cityName", &M::cityName},
                                               {"contactName", &M::contactName},
                                               {"identity", &M::identity},
                                               {"mobile", &M::mobile},
                                               {"price", &M::price},
                                               {"shopDesc", &M::shopDesc},
                                               {"title", &M::title}}};
        M m = classifieds::itemFromDictionary(fields, dictionary);
        // toObject() gives an empty object for anything else, so pictureList() then receives an
        // undefined value.
        m.picUrls = classifieds::pictureList(dictionary.toObject().value(QLatin1String("picUrls")));
        return m;
    }
    static JQXSecondDetail fromJson(const QJsonValue &v) { return getsecondDetailmodelWithdictionary(v); }
};

// Lets the record travel in a QVariant; the macro needs the complete type and global scope.
Q_DECLARE_METATYPE(JQXSecondDetail)
