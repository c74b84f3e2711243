#pragma once

#include "core/net/JsonMap.h"

// The nicknames of a post's praisers ("praise/praisenicknames").
struct JQXPraiser {
    QString nikenames;

    // Anything but an object (the envelope allows an empty text) gives no names.
    static JQXPraiser getPraisermodelWithdictionary(const QJsonValue &dictionary) {
        JQXPraiser p;
        p.nikenames = json::text(dictionary, u"nikenames");
        return p;
    }
};
