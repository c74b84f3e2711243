#pragma once

#include "platform/rx/Observable.h"

#include <QJsonValue>
#include <QVariantMap>

// Base of the feature services; each derived service holds its one client.
class LoadDataService {
public:
    enum CacheInfo { kNoLocalCopy = 0, kUseLocalCopy = 1, kLocalCopyWhenOffline = 2 };

    virtual ~LoadDataService() = default;

    // Local copy, network or an error, by the cache information and the network status.
    rx::Observable<QJsonValue> loadData(int type, const QVariantMap &parameters);

    virtual rx::Observable<QJsonValue> loadNetData(int type, const QVariantMap &parameters);
    virtual rx::Observable<QJsonValue> loadLocalData(int type, const QVariantMap &parameters);
    virtual int getCacheInfo(int type, const QVariantMap &parameters);

    static inline const QString kErrorDomain = QStringLiteral("com.yunduoli.netRequesterror");
};
