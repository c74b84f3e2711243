#include "core/ui/kit/Design.h"

#include "platform/foundation/Settings.h"

QString Design::imageUrl(const QString &path) {
    // No reference, no picture: the host alone would answer 404.
    if (path.trimmed().isEmpty())
        return QString();
    return platform::Settings::instance().imageHost() + path;
}
