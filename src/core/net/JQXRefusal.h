#pragma once

#include "core/net/ClientMapping.h"
#include "platform/rx/Observable.h"

// A list request the service refused travels on the view models' errorSignal as this
// error: the page keeps its list and shows the service's message instead of the
// network tip.
struct JQXRefusal {
    static inline const QString kDomain = QStringLiteral("community.refused");

    static rx::Error error(qint64 code, const QString &message) {
        return rx::Error{kDomain, int(code), message};
    }
    static bool is(const rx::Error &error) { return error.domain == kDomain; }
    // What a page shows for an error: the service's words for a refusal that has some,
    // else the network tip.
    static QString tipFor(const rx::Error &error) {
        if ((is(error) || mapping::isRefusal(error)) && !error.message.isEmpty())
            return error.message;
        return networkTip();
    }
    static QString networkTip() { return QStringLiteral("请检查您的网络,稍后再试"); }
};
