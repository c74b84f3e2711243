#pragma once

#include "shop/data/TextEnvelopeModel.h"

#include <optional>

// The text of a key that the object has with a value; unset when it lacks the key or
// holds null there.
inline std::optional<QString> presentText(const QJsonValue &object, QLatin1String key) {
    const QJsonValue v = json::objectAt(object).value(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    return json::text(v);
}

// A stock of "0" or the empty text; an unknown stock is not none.
inline bool noStockLeft(const std::optional<QString> &left) {
    return left && (*left == QLatin1String("0") || left->isEmpty());
}

// One article of the goods list. Prices and the share sold are the service's decimal
// texts ("12.50", "37.5"); a key the answer lacks leaves its field empty.
struct JQXHomeTownGoodsModel : BaseModel {
    QString productID;
    QString title;
    QString pref_price;
    QString price;
    QString pic;
    QString sale_percent;
    // Unset when the answer has no such key, or null: such an article is not sold out.
    std::optional<QString> surplus_num;
    QString categoryId;
    QString num;
    QString sale_num;
    QString rush_time;
    QString add_time;
    QString content;
    QString group_num;
    QString group_price;
    QString smallpic;
    QString discount;
    QString url;

    // "0" or the empty text left.
    bool isSoldOut() const { return noStockLeft(surplus_num); }

    static JQXHomeTownGoodsModel fromJson(const QJsonValue &value) {
        using M = JQXHomeTownGoodsModel;
        static const json::FieldMap<M> fields{{{"id", &M::productID},
                                               {"title", &M::title},
                                               {"pref_price", &M::pref_price},
                                               {"price", &M::price},
                                               {"pic", &M::pic},
                                               {"sale_percent", &M::sale_percent},
                                               {"categoryId", &M::categoryId},
                                               {"num", &M::num},
                                               {"sale_num", &M::sale_num},
                                               {"rush_time", &M::rush_time},
                                               {"add_time", &M::add_time},
                                               {"content", &M::content},
                                               {"group_num", &M::group_num},
                                               {"group_price", &M::group_price},
                                               {"smallpic", &M::smallpic},
                                               {"discount", &M::discount},
                                               {"url", &M::url}}};
        M m = mapFields(fields, value);
        m.surplus_num = presentText(value, QLatin1String("surplus_num"));
        return m;
    }
};
