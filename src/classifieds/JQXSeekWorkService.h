#pragma once

#include "classifieds/JQXJobDetail.h"
#include "classifieds/JQXSecondDetail.h"
#include "classifieds/JQXSecondHandModel.h"
#include "classifieds/JQXSeekWorkModel.h"
#include "classifieds/SecondHandPublishModel.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"

#include <QList>
#include <QVariantMap>

#include <functional>

// The classifieds calls of the jobs and second-hand pages, over JQXSeekWorkClient.
// The caller's parameters go out unchanged. Each answer reaches the success block
// with its models and its envelope (code and message), whatever its code: a payload
// of the wrong kind maps to an empty list or model. A failure reaches the failure
// block. Disposing the returned handle drops the answer.
class JQXSeekWorkService {
public:
    template <typename T> using Success = std::function<void(const T &value, const SuccessBaseModel &answer)>;
    using Failure = std::function<void(const rx::Error &error)>;

    // POST "companyJob/list" on the main host.
    static rx::Disposable seekworkpostWithparam(const QVariantMap &param, Success<QList<JQXSeekWorkModel>> success,
                                                Failure failure);
    // GET "companyJob/findCompJobDetail" on the main host.
    static rx::Disposable seekworkdatelsWithparam(const QVariantMap &param, Success<JQXJobDetail> success,
                                                  Failure failure);
    // POST "shopUsed/list" on the test host.
    static rx::Disposable secondhandpostWithparam(const QVariantMap &param, Success<QList<JQXSecondHandModel>> success,
                                                  Failure failure);
    // GET "shopUsed/findShopUsedDetail" on the test host.
    static rx::Disposable secondhanddatelsWithparam(const QVariantMap &param, Success<JQXSecondDetail> success,
                                                    Failure failure);
    // POST "renthouse/add" on the main host; the block gets the whole answer.
    static rx::Disposable renthousepublishWithpara(const QVariantMap &param,
                                                   std::function<void(const SuccessBaseModel &)> success,
                                                   Failure failure);
    // POST "shopUsed/add" on the test host; the block gets the whole answer.
    static rx::Disposable secondhandpublishWithpara(const QVariantMap &param,
                                                    std::function<void(const SecondHandPublishModel &)> success,
                                                    Failure failure);
};
