#pragma once

#include "core/net/JsonMap.h"

#include <QJsonValue>
#include <QStringList>

namespace classifieds {

// An item model filled by hand from one dictionary of an answer: the fields the map
// names; anything but an object gives an item with every field empty.
template <typename M> M itemFromDictionary(const json::FieldMap<M> &fields, const QJsonValue &dictionary) {
    M model;
    model.mapped = dictionary.isObject();
    fields.fill(model, dictionary.toObject());
    return model;
}

// The picture addresses of an answer's "picUrls": a list of texts, or the one text
// joined by "," that publishing sends and older answers echo back. Blank entries and
// anything that is not text are dropped; any other value gives no pictures.
QStringList pictureList(const QJsonValue &value);

} // namespace classifieds
