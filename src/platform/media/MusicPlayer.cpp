#include "platform/media/MusicPlayer.h"

#include <QPointer>

namespace media {

namespace {

// Without the media module or an audio device: the decoder would have nowhere to play,
// and has crashed trying.
class SilentMusicBackend final : public MusicBackend {
public:
    void setSource(const QUrl &) override {}
    void play() override {}
    void pause() override {}
    void setVolume(float) override {}
    void seekToStart() override {}
};

MusicPlayer::BackendFactory &testFactory() {
    static MusicPlayer::BackendFactory factory;
    return factory;
}

// A test factory comes first, so tests neither load the module nor need an audio device. The
// device is checked only here: a player made without one stays silent for its whole life.
std::unique_ptr<MusicBackend> makeBackend() {
    if (testFactory())
        return testFactory()();
    MediaKit *kit = mediaKit();
    if (!kit || !kit->hasAudioOutput())
        return std::make_unique<SilentMusicBackend>();
    return kit->createMusic();
}

} // namespace

void chooseMediaBackend() {
    // A variable that is set, even to an empty value, is left alone.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

MusicPlayer::MusicPlayer(const QUrl &url, QObject *parent) : QObject(parent), m_url(url), m_backend(makeBackend()) {
    QPointer<MusicPlayer> self(this);
    // Queued: the end is reported from inside the backend's own signal.
    m_backend->endOfMedia = [self] {
        QMetaObject::invokeMethod(
            self.data(),
            [self] {
                if (self)
                    self->reachedEnd();
            },
            Qt::QueuedConnection);
    };
    m_backend->setSource(url);
}

MusicPlayer::~MusicPlayer() {
    // Cut off first, so that a backend being torn down cannot call back into a half-destroyed
    // player.
    m_backend->endOfMedia = nullptr;
}

void MusicPlayer::play() {
    m_playing = true;
    m_backend->play();
}

void MusicPlayer::pause() {
    m_playing = false;
    m_backend->pause();
}

void MusicPlayer::setVolume(float volume) {
    // Out-of-range values are clamped: 1.5 becomes 1 and -0.2 becomes 0.
    m_volume = qBound(0.0f, volume, 1.0f);
    m_backend->setVolume(m_volume);
}

void MusicPlayer::reachedEnd() {
    emit playbackFinished();
    // Checked after the signal, so a slot that pauses the player or turns looping off prevents the
    // restart.
    if (!m_looping || !m_playing)
        return;
    m_backend->seekToStart();
    m_backend->play();
}

void MusicPlayer::setBackendFactoryForTesting(BackendFactory factory) {
    testFactory() = std::move(factory);
}

} // namespace media
