#include "platform/ui/Lifetime.h"

#include "platform/foundation/Clock.h"

#include <QPointer>

namespace ui {

void deleteSoon(QObject *object, std::function<bool(QObject *)> keep) {
    if (!object)
        return;
    QPointer<QObject> guard(object);
    // deleteLater would wait for an event loop that tests never enter; the main queue
    // runs under processEvents as well.
    platform::dispatchMain([guard, keep = std::move(keep)] {
        if (!guard || (keep && keep(guard.data())))
            return;
        delete guard.data();
    });
}

} // namespace ui
