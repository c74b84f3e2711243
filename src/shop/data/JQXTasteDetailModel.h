#pragma once

#include "shop/data/JQXHomeTownGoodsModel.h"

#include <QList>

#include <optional>

// One detail picture of the goods, under its caption.
struct Pic : BaseModel {
    QString aid;
    QString productId;
    QString type;
    // A path under the image host.
    QString pic;
    QString vid;
    QString descriptionText;

    static Pic fromJson(const QJsonValue &value) {
        static const json::FieldMap<Pic> fields{{{"id", &Pic::aid},
                                                 {"productId", &Pic::productId},
                                                 {"type", &Pic::type},
                                                 {"pic", &Pic::pic},
                                                 {"vid", &Pic::vid},
                                                 {"description", &Pic::descriptionText}}};
        return mapFields(fields, value);
    }
};

// The goods of a detail answer; prices and the share sold as the service's texts.
struct Product : BaseModel {
    QString aid;
    QString title;
    QString pref_price;
    QString price;
    QString pic;
    // The purchase limit.
    QString num;
    QString sale_num;
    QString content;
    QString group_num;
    QString group_price;
    QString sale_percent;
    // Unset when the answer has none: then only `status` tells whether it sells.
    std::optional<QString> surplus_num;
    // "2" on sale.
    QString status;
    // False when the goods' numbers could not be read (see goodsNumbersReadable).
    bool numbersRead = true;

    // No stock left ("0" or the empty text), or not on sale (a missing state included).
    bool isSoldOut() const { return noStockLeft(surplus_num) || status != QLatin1String("2"); }

    static Product fromJson(const QJsonValue &value) {
        static const json::FieldMap<Product> fields{{{"id", &Product::aid},
                                                     {"title", &Product::title},
                                                     {"pref_price", &Product::pref_price},
                                                     {"price", &Product::price},
                                                     {"pic", &Product::pic},
                                                     {"num", &Product::num},
                                                     {"sale_num", &Product::sale_num},
                                                     {"content", &Product::content},
                                                     {"group_num", &Product::group_num},
                                                     {"group_price", &Product::group_price},
                                                     {"sale_percent", &Product::sale_percent},
                                                     {"status", &Product::status}}};
        Product m = mapFields(fields, value);
        m.surplus_num = presentText(value, QLatin1String("surplus_num"));
        // No goods at all stay an empty detail, as before.
        m.numbersRead = value.isUndefined() || goodsNumbersReadable(value);
        return m;
    }
};

// The "product/detail" answer, whatever its code: the detail page judges `code`. It
// travels on unchanged to the cart and the order confirmation.
struct JQXTasteDetailModel : TextEnvelopeModel {
    // The goods' web page.
    QString url;
    Product product;
    QList<Pic> PicList;

    // An accepted answer whose goods cannot be read is no detail to show.
    bool readable() const { return product.numbersRead; }

    static JQXTasteDetailModel fromJson(const QJsonValue &answer) {
        JQXTasteDetailModel m;
        const QJsonObject payload = m.mapTextEnvelope(answer);
        m.url = json::text(payload.value(QLatin1String("url")));
        m.product = Product::fromJson(payload.value(QLatin1String("product")));
        m.PicList = json::mapArray<Pic>(payload.value(QLatin1String("picList")));
        return m;
    }
};
