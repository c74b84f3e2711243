#pragma once

#include "core/net/TextNumber.h"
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

// Whether the goods' numbers in an article object can be read: each price, the share
// sold and the stock left is absent, a number or a text; null only where the stock may
// be unknown. Anything else would be shown as ¥0.00 or sold out.
inline bool goodsNumbersReadable(const QJsonValue &article) {
    if (!article.isObject())
        return false;
    const QJsonObject o = article.toObject();
    const auto readable = [&o](QLatin1String key, bool nullAllowed) {
        const QJsonValue v = o.value(key);
        return v.isUndefined() || (nullAllowed && v.isNull()) || json::readsAsNumber(v);
    };
    return readable(QLatin1String("pref_price"), false) && readable(QLatin1String("price"), false) &&
           readable(QLatin1String("sale_percent"), false) && readable(QLatin1String("surplus_num"), true);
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

    // False when the article's numbers could not be read (see goodsNumbersReadable).
    bool numbersRead = true;

    // "0" or the empty text left.
    bool isSoldOut() const { return noStockLeft(surplus_num); }
    bool readable() const { return numbersRead; }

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
        m.numbersRead = goodsNumbersReadable(value);
        return m;
    }
};
