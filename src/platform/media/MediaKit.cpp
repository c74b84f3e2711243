#include "platform/media/MediaKit.h"

#include "platform/foundation/Logging.h"
#include "platform/foundation/ModulePath.h"
#include "platform/media/MusicPlayer.h"

#include <QPluginLoader>

namespace media {

namespace {

QString mediaModulePath() {
#ifdef YD_MEDIA_MODULE
    const QString built = QStringLiteral(YD_MEDIA_MODULE);
#else
    const QString built;
#endif
    // "media/module" is YUNDUOLI_MEDIA_MODULE.
    return platform::modulePath(QStringLiteral("media/module"), QStringLiteral("yd_media.so"), built);
}

} // namespace

MediaKit *mediaKit() {
    // Never unloaded: Qt Multimedia keeps its audio server connection and threads.
    static MediaKit *kit = [] {
        chooseMediaBackend();
        auto *loader = new QPluginLoader(mediaModulePath());
        auto *found = qobject_cast<MediaKit *>(loader->instance());
        if (!found)
            qCInfo(lcUi) << "media: no module, the program stays silent:" << loader->errorString();
        return found;
    }();
    return kit;
}

} // namespace media
