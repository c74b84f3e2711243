/*
 * Fills a cart line in place from its JSON object through a static table of keys and members.
 */
#include "shop/data/JQXShopCarModel.h"

#include "core/net/JsonMap.h"

void JQXShopCarModel::initWithdictionary(const QJsonObject &dictionary) {
    // The key "id" goes to aid; the other keys match their member's name.
    static const json::FieldMap<JQXShopCarModel> fields{{{"id", &JQXShopCarModel::aid},
                                                         {"name", &JQXShopCarModel::name},
                                                         {"num", &JQXShopCarModel::num},
                                                         {"oriPrice", &JQXShopCarModel::oriPrice},
                                                         {"pic", &JQXShopCarModel::pic},
                                                         {"price", &JQXShopCarModel::price},
                                                         {"productId", &JQXShopCarModel::productId},
                                                         {"uid", &JQXShopCarModel::uid}}};
    // Writes into the existing object; getShopcarModelWithdictionary calls this on a fresh model,
    // so nothing from an earlier line can remain.
    fields.fill(*this, dictionary);
}
