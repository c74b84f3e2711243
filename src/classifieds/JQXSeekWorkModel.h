#pragma once

#include "classifieds/ClassifiedsMapping.h"
#include "core/net/BaseModel.h"

#include <QMetaType>

// One job of the jobs list ("companyJob/list"). The logo is a complete address.
struct JQXSeekWorkModel : BaseModel {
    QString logoUrl;
    QString jobName;
    QString compAddress;
    QString jobSalary;
    QString compName;
    QString aid; // "id", a number or a text as the service gives it

    // Anything but an object gives a job with every field empty.
    static JQXSeekWorkModel getSeekWorkmodelWithdictionary(const QJsonValue &dictionary) {
        using M = JQXSeekWorkModel;
        static const json::FieldMap<M> fields{{{"id", &M::aid},
                                               {"compAddress", &M::compAddress},
                                               {"compName", &M::compName},
                                               {"jobSalary", &M::jobSalary},
                                               {"logoUrl", &M::logoUrl},
                                               {"jobName", &M::jobName}}};
        return classifieds::itemFromDictionary(fields, dictionary);
    }
    static JQXSeekWorkModel fromJson(const QJsonValue &v) { return getSeekWorkmodelWithdictionary(v); }
};

Q_DECLARE_METATYPE(JQXSeekWorkModel)
