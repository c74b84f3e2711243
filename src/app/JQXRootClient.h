#pragma once

#include "app/JQXAdvModel.h"
#include "app/JQXRootModel.h"
#include "platform/rx/Observable.h"

#include <QVariantMap>

// The start page's calls to the main API host.
class JQXRootClient {
public:
    rx::Observable<JQXRootModel> clientRequestCheckVersion(const QVariantMap &params);
    rx::Observable<JQXAdvModel> clientRequestGetAdvArr(const QVariantMap &params);
};
