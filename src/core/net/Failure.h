#pragma once

#include "core/net/ClientMapping.h"
#include "platform/rx/Observable.h"

// What a failed request tells the user. A refusal is an error of the mapping domain
// (`mapping::isRefusal`) carrying the service's message; anything else failed on the
// way and shows the network tip.
struct Failure {
    static inline const QString kNetworkTip = QStringLiteral("请检查您的网络,稍后再试");

    // A refusal with the service's words: the page keeps what it shows and tips them.
    static rx::Error refusal(const QString &message) {
        return rx::Error{mapping::kErrorDomain, mapping::kRefused, message};
    }
    // The service's words for a refusal that has some, else the network tip.
    static QString tipFor(const rx::Error &error) {
        return mapping::isRefusal(error) && !error.message.isEmpty() ? error.message : kNetworkTip;
    }
};
