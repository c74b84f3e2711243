#pragma once

#include <QNetworkReply>

namespace platform {

// Stops a reply that is still running. One whose error Qt has already reported is ending
// by itself (its finished() is on its way): aborting or closing it then makes QtNetwork
// report a second error and warn "this method must only be called once", so it is left
// to finish.
inline void abortReply(QNetworkReply *reply) {
    if (reply && !reply->isFinished() && reply->error() == QNetworkReply::NoError)
        reply->abort();
}

} // namespace platform
