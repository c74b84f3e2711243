/*
 * Turns the classifieds requests into typed results: each method picks a host and path, sends the
 * parameters through JQXSeekWorkClient and wraps the caller's blocks. List and detail answers are
 * mapped from the envelope's resultCode, and one that cannot be read goes to the failure block
 * instead of the success block. The two publishing calls map the whole answer without that check.
 * POST failures are logged on their way to the caller, while the GET calls hand their failure
 * block over as it is.
 */
#include "classifieds/JQXSeekWorkService.h"

#include "classifieds/JQXSeekWorkClient.h"
#include "core/net/ClientMapping.h"
#include "platform/foundation/Logging.h"
#include "platform/foundation/Settings.h"

#include <QJsonDocument>

namespace {

QString mainUrl(const char *path) {
    // The paths carry no leading slash, so the host text has to end with one.
    return platform::Settings::instance().mainHost() + QLatin1String(path);
}

QString testUrl(const char *path) {
    return platform::Settings::instance().testHost() + QLatin1String(path);
}

JQXSeekWorkClient::Failure reportFailure(JQXSeekWorkService::Failure failure) {
    // The wrapper is never empty, so the client calls it and the failure is logged even when the
    // caller gave no block.
    return [failure = std::move(failure)](const rx::Error &error) {
        qCDebug(lcNet) << "======数据请求失败" << logging::cut(error.message);
        if (failure)
            failure(error);
    };
}

// Every element of "resultCode", when it is a list.
// An accepted answer with a value that cannot be read fails (mapping::readChecked).
template <typename T>
JQXSeekWorkClient::Success listAnswer(JQXSeekWorkService::Success<QList<T>> success,
                                      JQXSeekWorkService::Failure failure) {
    return [success = std::move(success), failure = std::move(failure)](const QJsonValue &answer) {
        const SuccessBaseModel envelope = SuccessBaseModel::fromJson(answer);
        // The mapper ignores its own argument and reads the envelope decoded above. No value at
        // all means failure, but an empty list is still a success: a resultCode of [] reaches the
        // success block with no rows.
        std::optional<QList<T>> rows = mapping::readChecked(
            answer, [&envelope](const QJsonValue &) { return json::mapArray<T>(envelope.resultCode); });
        if (!rows) {
            // This goes straight to the caller's block, so reportFailure writes no log line for
            // it.
            if (failure)
                failure(mapping::unreadable());
            return;
        }
        if (success)
            success(*rows, envelope);
    };
}

// The "resultCode" object, when it is one.
template <typename T>
JQXSeekWorkClient::Success detailAnswer(JQXSeekWorkService::Success<T> success, JQXSeekWorkService::Failure failure) {
    return [success = std::move(success), failure = std::move(failure)](const QJsonValue &answer) {
        const SuccessBaseModel envelope = SuccessBaseModel::fromJson(answer);
        std::optional<T> model =
            mapping::readChecked(answer, [&envelope](const QJsonValue &) { return T::fromJson(envelope.resultCode); });
        if (!model) {
            if (failure)
                failure(mapping::unreadable());
            return;
        }
        if (success)
            success(*model, envelope);
    };
}

} // namespace

rx::Disposable JQXSeekWorkService::seekworkpostWithparam(const QVariantMap &param,
                                                         Success<QList<JQXSeekWorkModel>> success, Failure failure) {
    // Two arguments need failure, and C++ leaves their order of evaluation open, so both get a
    // copy; moving it into one could leave the other empty.
    return JQXSeekWorkClient::Post(mainUrl("companyJob/list"), param,
                                   listAnswer<JQXSeekWorkModel>(std::move(success), failure), reportFailure(failure));
}

rx::Disposable JQXSeekWorkService::seekworkdatelsWithparam(const QVariantMap &param, Success<JQXJobDetail> success,
                                                           Failure failure) {
    // No reportFailure here: the client writes its own log line for a failed GET that has a block.
    return JQXSeekWorkClient::GET(mainUrl("companyJob/findCompJobDetail"), param,
                                  detailAnswer<JQXJobDetail>(std::move(success), failure), failure);
}

rx::Disposable JQXSeekWorkService::secondhandpostWithparam(const QVariantMap &param,
                                                           Success<QList<JQXSecondHandModel>> success,
                                                           Failure failure) {
    // failure is copied in a statement of its own, so moving it into reportFailure further down
    // cannot empty this copy.
    JQXSeekWorkClient::Success mapped = listAnswer<JQXSecondHandModel>(std::move(success), failure);
    return JQXSeekWorkClient::Post(
        testUrl("shopUsed/list"), param,
        [mapped = std::move(mapped)](const QJsonValue &answer) {
            // Logged before the mapping, so an answer that then proves unreadable still shows in
            // the log; one that is not an object appears as {}.
            qCDebug(lcNet).noquote() << "二手数据"
                                     << logging::cut(QString::fromUtf8(
                                            QJsonDocument(answer.toObject()).toJson(QJsonDocument::Compact)));
            mapped(answer);
        },
        reportFailure(std::move(failure)));
}

rx::Disposable JQXSeekWorkService::secondhanddatelsWithparam(const QVariantMap &param, Success<JQXSecondDetail> success,
                                                             Failure failure) {
    return JQXSeekWorkClient::GET(testUrl("shopUsed/findShopUsedDetail"), param,
                                  detailAnswer<JQXSecondDetail>(std::move(success), failure), failure);
}

rx::Disposable JQXSeekWorkService::secondhandpublishWithpara(
    const QVariantMap &param, std::function<void(const SecondHandPublishModel &)> success, Failure failure) {
    return JQXSeekWorkClient::Post(
        testUrl("shopUsed/add"), param,
        [success = std::move(success)](const QJsonValue &answer) {
            // Without a block the answer is neither mapped nor logged.
            if (!success)
                return;
            const SecondHandPublishModel model = SecondHandPublishModel::fromJson(answer);
            success(model);
            qCDebug(lcNet) << model.resultCode;
        },
        reportFailure(std::move(failure)));
}

rx::Disposable JQXSeekWorkService::renthousepublishWithpara(const QVariantMap &param,
                                                            std::function<void(const SuccessBaseModel &)> success,
                                                            Failure failure) {
    return JQXSeekWorkClient::Post(
        mainUrl("renthouse/add"), param,
        [success = std::move(success)](const QJsonValue &answer) {
            if (success)
                success(SuccessBaseModel::fromJson(answer));
        },
        reportFailure(std::move(failure)));
}
