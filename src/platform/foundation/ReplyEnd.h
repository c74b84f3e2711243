#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QNetworkReply>

namespace platform {

// Stops a reply that is still running. QtNetwork warns "this method must only be called
// once" when a reply whose error has come is aborted: so what the network thread has
// already queued for the reply is delivered first, and a reply that has failed or ended
// meanwhile is left to finish.
inline void abortReply(QNetworkReply *reply) {
    if (!reply)
        return;
    QCoreApplication::sendPostedEvents(reply, QEvent::MetaCall);
    if (!reply->isFinished() && reply->error() == QNetworkReply::NoError)
        reply->abort();
}

} // namespace platform
