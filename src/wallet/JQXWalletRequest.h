#pragma once

#include "core/net/BaseViewModel.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"

#include <QJsonValue>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <functional>

// How the wallet's pages and view models reach the service beside the user-data
// service.
class JQXWalletRequest {
public:
    // A request the page sends itself: only the parameters it names (no "source"),
    // no forced-logout check, the HTTP client's own time-out, and JSON accepted also
    // as "text/plain". Query and token never reach the log.
    static rx::Observable<QJsonValue> directGET(const QString &url, const QVariantMap &params);
    static const QStringList &directContentTypes();
    static constexpr qint64 kDirectTimeoutMs = 60000;

    // BaseViewModel::request for a call whose button stays inactive while it is out:
    // `busy` is true from now until the call's answer (of any shape) or failure has
    // arrived, and false before the view model hears of either.
    template <typename T, typename Self>
    static void gated(Self *self, const rx::Variable<bool> &busy, const rx::Observable<T> &stream,
                      std::function<void(Self *, const T &)> onValue) {
        busy.setValue(true);
        QPointer<Self> weak(self);
        self->addDisposeSignal(stream.subscribe(
            [weak, busy, onValue](const T &value) {
                if (!weak)
                    return;
                busy.setValue(false);
                onValue(weak.data(), value);
            },
            [weak, busy](const rx::Error &error) {
                if (!weak)
                    return;
                busy.setValue(false);
                weak->errorSignal().onNext(error);
            }));
    }
};
