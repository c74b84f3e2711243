/*
 * Chooses where a service's data comes from: loadData() asks the virtual getCacheInfo() first,
 * then hands the call to loadLocalData() or loadNetData(), or returns an error stream. The base
 * versions report no local copy and give empty streams, so a derived service overrides the parts
 * it supports.
 */
#include "core/net/LoadDataService.h"

#include "core/net/NetStatusHelper.h"

rx::Observable<QJsonValue> LoadDataService::loadNetData(int, const QVariantMap &) {
    return rx::Observable<QJsonValue>::empty();
}

rx::Observable<QJsonValue> LoadDataService::loadLocalData(int, const QVariantMap &) {
    return rx::Observable<QJsonValue>::empty();
}

int LoadDataService::getCacheInfo(int, const QVariantMap &) {
    return kNoLocalCopy;
}

rx::Observable<QJsonValue> LoadDataService::loadData(int type, const QVariantMap &parameters) {
    const int cache = getCacheInfo(type, parameters);
    const bool networkKnown = NetStatusHelper::sharedInstance().netStatus() != NetStatusHelper::kNoNetwork;
    switch (cache) {
    case kUseLocalCopy:
        return loadLocalData(type, parameters);
    case kNoLocalCopy:
    case kLocalCopyWhenOffline:
        if (networkKnown)
            return loadNetData(type, parameters);
        // Reached only with no network known: kLocalCopyWhenOffline falls back to the local copy,
        // kNoLocalCopy ends in error -999.
        if (cache == kLocalCopyWhenOffline)
            return loadLocalData(type, parameters);
        return rx::Observable<QJsonValue>::error({kErrorDomain, -999, QStringLiteral("is a error no net")});
    default:
        return rx::Observable<QJsonValue>::error({kErrorDomain, -1000, QStringLiteral("is a error no data")});
    }
}
