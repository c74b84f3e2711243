#include "platform/media/MusicPlayer.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>

namespace media {

namespace {

// Qt Multimedia, decoding and playing on the default audio device.
class QtMusicBackend final : public MusicBackend {
public:
    QtMusicBackend() {
        m_player.setAudioOutput(&m_output);
        QObject::connect(&m_player, &QMediaPlayer::mediaStatusChanged, &m_player, [this](QMediaPlayer::MediaStatus s) {
            if (s == QMediaPlayer::EndOfMedia && endOfMedia)
                endOfMedia();
        });
    }
    ~QtMusicBackend() override { m_player.stop(); }
    void setSource(const QUrl &url) override { m_player.setSource(url); }
    void play() override { m_player.play(); }
    void pause() override { m_player.pause(); }
    void setVolume(float volume) override { m_output.setVolume(volume); }
    void seekToStart() override { m_player.setPosition(0); }

private:
    QAudioOutput m_output;
    QMediaPlayer m_player;
};

// Without an audio device the decoder has nowhere to play, and has crashed trying.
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

std::unique_ptr<MusicBackend> makeBackend() {
    if (testFactory())
        return testFactory()();
    chooseMediaBackend();
    if (QMediaDevices::audioOutputs().isEmpty())
        return std::make_unique<SilentMusicBackend>();
    return std::make_unique<QtMusicBackend>();
}

} // namespace

void chooseMediaBackend() {
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

MusicPlayer::MusicPlayer(const QUrl &url, QObject *parent) : QObject(parent), m_url(url), m_backend(makeBackend()) {
    QPointer<MusicPlayer> self(this);
    // Queued: the end is reported from inside the backend's own signal.
    m_backend->endOfMedia = [self] {
        QMetaObject::invokeMethod(
            self.data(), [self] { if (self) self->reachedEnd(); }, Qt::QueuedConnection);
    };
    m_backend->setSource(url);
}

MusicPlayer::~MusicPlayer() {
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
    m_volume = qBound(0.0f, volume, 1.0f);
    m_backend->setVolume(m_volume);
}

void MusicPlayer::reachedEnd() {
    emit playbackFinished();
    if (!m_looping || !m_playing)
        return;
    m_backend->seekToStart();
    m_backend->play();
}

void MusicPlayer::setBackendFactoryForTesting(BackendFactory factory) {
    testFactory() = std::move(factory);
}

} // namespace media
