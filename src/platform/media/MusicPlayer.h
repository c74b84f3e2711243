#pragma once

#include "platform/media/MediaKit.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

namespace media {

// Picks the FFmpeg media backend unless QT_MEDIA_BACKEND names one: Qt 6.4's
// GStreamer backend crashes where the GStreamer plugins are missing, while the FFmpeg
// one ships in the same package and decodes by itself. mediaKit() runs it before it
// loads the module.
void chooseMediaBackend();

// Background music from an address (a file or a remote one): play, pause and resume,
// a volume from 0 to 1, and, when looping, back to the start at the end for as long
// as the player lives. Ending the player stops the music. Where no audio device
// exists it stays silent; nothing fails because of it.
class MusicPlayer : public QObject {
    Q_OBJECT
public:
    using BackendFactory = std::function<std::unique_ptr<MusicBackend>()>;

    explicit MusicPlayer(const QUrl &url, QObject *parent = nullptr);
    ~MusicPlayer() override;

    QUrl url() const { return m_url; }
    void play();
    void pause();
    bool isPlaying() const { return m_playing; }
    void setVolume(float volume);
    float volume() const { return m_volume; }
    void setLooping(bool looping) { m_looping = looping; }
    bool isLooping() const { return m_looping; }

    // Tests swap the backend of the players made afterwards; empty: the real one.
    static void setBackendFactoryForTesting(BackendFactory factory);

signals:
    // The music reached its end (before a loop starts it again).
    void playbackFinished();

private:
    void reachedEnd();

    QUrl m_url;
    std::unique_ptr<MusicBackend> m_backend;
    bool m_playing = false;
    bool m_looping = false;
    float m_volume = 1;
};

} // namespace media
