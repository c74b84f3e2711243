/*
 * Loads the media module on the first request, after the Qt Multimedia backend has been chosen,
 * and hands out the same pointer from then on; a null result is kept too, so a failed load is not
 * retried.
 */
#include "platform/media/MediaKit.h"

#include "platform/foundation/ModulePath.h"
#include "platform/media/MusicPlayer.h"

namespace media {

namespace {

// "media/module" (YUNDUOLI_MEDIA_MODULE) names another copy.
QString builtModule() {
#ifdef YD_MEDIA_MODULE
    return QStringLiteral(YD_MEDIA_MODULE);
#else
    return {};
#endif
}

} // namespace

MediaKit *mediaKit() {
    static MediaKit *kit = [] {
        chooseMediaBackend();
        return platform::loadModule<MediaKit>(QStringLiteral("media/module"), QStringLiteral("yd_media.so"),
                                              builtModule());
    }();
    return kit;
}

} // namespace media
