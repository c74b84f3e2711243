#pragma once

#include "platform/rx/Observable.h"
#include "shop/data/JQXHomeTownGoodsModel.h"
#include "shop/data/JQXTasteDetailModel.h"

#include <QList>
#include <QVariantMap>

// The goods calls of the shop API host. The callers build the parameters.
class JQXHomeTownClient {
public:
    // GET "product/products": the articles of an answer with code 10000 whose
    // "resultCode" is a list; an empty list for a refusal or any other shape.
    rx::Observable<QList<JQXHomeTownGoodsModel>> clientRequestGoodsList(const QVariantMap &params);
    // GET "product/detail": the whole answer as a model whatever its code; an unmapped
    // model when the answer is not an object.
    rx::Observable<JQXTasteDetailModel> clientRequestGoodsDetail(const QVariantMap &params);
};
