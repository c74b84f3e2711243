#pragma once

#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"

#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

// The jobs' and second-hand goods' own request pair: one HTTP request, the parsed
// answer or the failure to a block. Nothing is added to the parameters, the answer's
// code is not looked at (no forced logout), and JSON served as "text/plain" counts.
// Blocks run on the main thread unless the returned handle is disposed first.
class JQXSeekWorkClient {
public:
    using Success = std::function<void(const QJsonValue &answer)>;
    using Failure = std::function<void(const rx::Error &error)>;

    static constexpr qint64 kTimeoutMs = 60000;

    // The parameters in the query string.
    static rx::Disposable GET(const QString &url, const QVariantMap &parameters, Success success, Failure failure);
    // The parameters as a form-encoded body.
    static rx::Disposable Post(const QString &url, const QVariantMap &parameters, Success success, Failure failure);

    static const QStringList &acceptedContentTypes();
};
