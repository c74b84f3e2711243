#pragma once

#include "core/models/JQXBoxNumberModel.h"
#include "platform/rx/Observable.h"

#include <QVariantMap>

class JQXTabbarClient {
public:
    // GET "packet/newpacket": the number of new treasure boxes.
    rx::Observable<JQXBoxNumberModel> clientRequestGetBoxTotalNumber(const QVariantMap &params);
};
