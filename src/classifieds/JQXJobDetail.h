/*
 * Turns the JSON of one job into a value the pages can hold. The text fields go through a table
 * that pairs each key with a member, and the picture list is read separately and added afterwards.
 */
#pragma once

#include "classifieds/ClassifiedsMapping.h"
#include "core/net/BaseModel.h"

#include <QMetaType>
#include <QStringList>

// One job's detail ("companyJob/findCompJobDetail"). Logo and pictures are complete
// addresses.
struct JQXJobDetail : BaseModel {
    // Filled from the key "id"; the other members have the same name as their key.
    QString aid;
    QString compAddress;
    QString contactEmail;
    QString compName;
    QStringList picUrls;
    QString compDesc;
    QString jobSalary;
    QString logoUrl;
    QString jobDesc;
    QString contactTel;
    QString jobName;
    QString releasedRegion;

    // Anything but an object gives a detail with every field empty.
    static JQXJobDetail getjobDetailmodelWithdictionary(const QJsonValue &dictionary) {
        using M = JQXJobDetail;
        // Built on the first call and reused by later ones. A new text field needs its member and
        // an entry here, or it stays empty.
        static const json::FieldMap<M> fields{{{"id", &M::aid},
                                               {"compAddress", &M::compAddress},
                                               {"compName", &M::compName},
                                               {"jobSalary", &M::jobSalary},
                                               {"logoUrl", &M::logoUrl},
                                               {"jobName", &M::jobName},
                                               {"contactTel", &M::contactTel},
                                               {"jobDesc", &M::jobDesc},
                                               {"contactEmail", &M::contactEmail},
                                               {"releasedRegion", &M::releasedRegion},
                                               {"compDesc", &M::compDesc}}};
        M m = classifieds::itemFromDictionary(fields, dictionary);
        // A list does not fit the table of string members, so it is read by itself. If the value
        // is not an object, toObject() gives an empty one and pictureList receives an undefined
        // value.
        m.picUrls = classifieds::pictureList(dictionary.toObject().value(QLatin1String("picUrls")));
        return m;
    }
    static JQXJobDetail fromJson(const QJsonValue &v) { return getjobDetailmodelWithdictionary(v); }
};

// Lets a detail be carried in a QVariant. It has to stand at global scope, after the complete
// type.
Q_DECLARE_METATYPE(JQXJobDetail)
