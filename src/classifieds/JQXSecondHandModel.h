#pragma once

#include "classifieds/ClassifiedsMapping.h"
#include "core/net/BaseModel.h"

#include <QMetaType>

// One offer of the second-hand list ("shopUsed/list"). Numbers arrive as their
// decimal text; the title picture is a complete address.
struct JQXSecondHandModel : BaseModel {
    QString titlePic;
    QString title;
    QString price;
    QString identity; // the seller's kind as the service words it
    QString aid;      // the detail page's suId

    // Anything but an object gives an offer with every field empty.
    static JQXSecondHandModel getSecondhandmodelWithdictionary(const QJsonValue &dictionary) {
        using M = JQXSecondHandModel;
        static const json::FieldMap<M> fields{{{"titlePic", &M::titlePic},
                                               {"title", &M::title},
                                               {"price", &M::price},
                                               {"identity", &M::identity},
                                               {"id", &M::aid}}};
        return classifieds::itemFromDictionary(fields, dictionary);
    }
    static JQXSecondHandModel fromJson(const QJsonValue &v) { return getSecondhandmodelWithdictionary(v); }
};

Q_DECLARE_METATYPE(JQXSecondHandModel)
