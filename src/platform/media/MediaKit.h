#pragma once

#include <QString>
#include <QUrl>
#include <QVector>
#include <QtPlugin>

#include <functional>
#include <memory>

namespace media {

// What plays a music file: Qt Multimedia, or a test's recorder.
class MusicBackend {
public:
    virtual ~MusicBackend() = default;
    virtual void setSource(const QUrl &url) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void setVolume(float volume) = 0;
    virtual void seekToStart() = 0;
    // The backend calls it when the music has played to its end.
    std::function<void()> endOfMedia;
};

// One prepared short sound.
class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    // False when the file cannot be played here.
    virtual bool prepare() = 0;
    virtual bool isPlaying() const = 0;
    // Whether it started.
    virtual bool play() = 0;
};

// 16-bit mono samples to the default output.
class SampleOutput {
public:
    virtual ~SampleOutput() = default;
    // `finished` runs on the main thread once the samples have been played (at once
    // when they cannot be played); not after stop(). A new play stops the one before.
    virtual void play(const QVector<qint16> &samples, int sampleRate, std::function<void()> finished) = 0;
    virtual void stop() = 0;
};

// The microphone into a file.
class VoiceRecorder {
public:
    virtual ~VoiceRecorder() = default;
    virtual void record(const QString &file) = 0;
    // `stopped` (may be empty) once the file is complete: at once when nothing records,
    // else from the recorder's own signal.
    virtual void stop(std::function<void()> stopped) = 0;
};

// Sound and music through Qt Multimedia, in the module `yd_media`: only a program that
// makes a sound maps Qt Multimedia, its audio server client and its codecs.
class MediaKit {
public:
    virtual ~MediaKit() = default;
    virtual bool hasAudioOutput() = 0;
    virtual bool hasAudioInput() = 0;
    // Decoding players; without an output device they stay silent.
    virtual std::unique_ptr<MusicBackend> createMusic() = 0;
    // A ".wav" is mixed with low latency, anything else decoded.
    virtual std::unique_ptr<SoundBackend> createSound(const QUrl &source) = 0;
    virtual std::unique_ptr<SampleOutput> createSampleOutput() = 0;
    virtual std::unique_ptr<VoiceRecorder> createRecorder() = 0;
};

// The module, loaded by the first call and kept; null where it is missing: then the
// program makes no sound, records nothing, and nothing else fails.
MediaKit *mediaKit();

} // namespace media

#define YD_MEDIA_KIT_IID "com.yunduoli.MediaKit/1"
Q_DECLARE_INTERFACE(media::MediaKit, YD_MEDIA_KIT_IID)
