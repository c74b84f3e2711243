// Qt Multimedia behind media::MediaKit. The program loads this module with its first
// sound, tune, spoken prompt or recording, so start-up maps none of Qt Multimedia.
#include "platform/media/MediaKit.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioInput>
#include <QAudioOutput>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QMediaRecorder>
#include <QPointer>
#include <QSoundEffect>

namespace media {

namespace {

// Decoding and playing on the default audio device.
class QtMusicBackend final : public MusicBackend {
public:
    QtMusicBackend() {
        m_player.setAudioOutput(&m_output);
        QObject::connect(&m_player, &QMediaPlayer::mediaStatusChanged, &m_player, [this](QMediaPlayer::MediaStatus s) {
            // The callback is read when the music ends, not when the connection is made, so the
            // owner can set it after construction or clear it later.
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
    // The output is declared before the player that uses it, so it is destroyed after the player.
    QAudioOutput m_output;
    QMediaPlayer m_player;
};

// Short uncompressed sounds: low latency, mixed by the sound-effect engine.
class EffectSound final : public SoundBackend {
public:
    explicit EffectSound(const QUrl &source) : m_source(source) {}
    // The constructor only stores the address; loading starts here, so this must run before
    // play(). Loading may still be going on at the return, so true means only that no error is
    // known yet.
    bool prepare() override {
        m_effect.setSource(m_source);
        return m_effect.status() != QSoundEffect::Error;
    }
    bool isPlaying() const override { return m_effect.isPlaying(); }
    bool play() override {
        m_effect.play();
        return m_effect.status() != QSoundEffect::Error;
    }

private:
    QUrl m_source;
    QSoundEffect m_effect;
};

// Compressed sounds go through the media player, which decodes them. Without an audio
// device it stays silent: the decoder then has nowhere to play and has crashed doing so.
class DecodedSound final : public SoundBackend {
public:
    explicit DecodedSound(const QUrl &source) : m_source(source) { m_player.setAudioOutput(&m_output); }
    bool prepare() override {
        // The answer is kept for play(), which therefore never starts the decoder if no device was
        // there at this point. Being silent counts as success, so a missing device is not mistaken
        // for a bad file.
        m_silent = QMediaDevices::audioOutputs().isEmpty();
        if (m_silent)
            return true;
        m_player.setSource(m_source);
        return m_player.error() == QMediaPlayer::NoError;
    }
    bool isPlaying() const override { return m_player.playbackState() == QMediaPlayer::PlayingState; }
    bool play() override {
        if (m_silent)
            return true;
        m_player.play();
        return m_player.error() == QMediaPlayer::NoError;
    }

private:
    QUrl m_source;
    bool m_silent = false;
    QAudioOutput m_output;
    QMediaPlayer m_player;
};

// Holds at most one sink and the buffer it reads from. Both are set by play() and dropped together
// by release(), whether the samples ran out, the sink failed or stop() was called.
class QtSampleOutput final : public SampleOutput {
public:
    ~QtSampleOutput() override { stop(); }

    void play(const QVector<qint16> &samples, int sampleRate, std::function<void()> finished) override {
        // The earlier playback ends without its finished callback: a stop without an error is
        // ignored by the handler, and release() then disconnects it.
        stop();
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        QAudioFormat format;
        format.setSampleRate(sampleRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        // The callback runs here before play() returns, so callers must be ready for that.
        if (device.isNull() || !device.isFormatSupported(format)) {
            // No sound here: the samples are dropped.
            if (finished)
                finished();
            return;
        }
        m_buffer = new QBuffer();
        // Two bytes per 16-bit sample: 16000 samples make 32000 bytes, one second at 16000 Hz.
        // setData() copies them, so the caller's vector need not outlive the call.
        m_buffer->setData(reinterpret_cast<const char *>(samples.constData()), samples.size() * 2);
        m_buffer->open(QIODevice::ReadOnly);
        m_sink = new QAudioSink(device, format);
        QPointer<QAudioSink> sink = m_sink;
        QObject::connect(m_sink, &QAudioSink::stateChanged, m_sink, [this, sink, finished](QAudio::State state) {
            // A signal from a sink that has been replaced or deleted must not release the current
            // one.
            if (!sink || sink != m_sink)
                return;
            // Idle means the buffer has run out. A stopped sink counts only with an error, which
            // keeps a deliberate stop() from reporting an end.
            if (state == QAudio::IdleState || (state == QAudio::StoppedState && sink->error() != QAudio::NoError)) {
                // Released before the callback, so that the callback may call play() again without
                // its new sink being torn down here.
                release();
                if (finished)
                    finished();
            }
        });
        m_sink->start(m_buffer);
    }

    void stop() override {
        if (m_sink)
            m_sink->stop();
        release();
    }

private:
    // Safe to repeat, as both pointers end up null. Deletion is deferred because this can run
    // inside the sink's own stateChanged signal, where deleting the sender at once would crash;
    // disconnecting keeps it quiet until then.
    void release() {
        if (m_sink) {
            m_sink->disconnect();
            m_sink->deleteLater();
        }
        if (m_buffer)
            m_buffer->deleteLater();
        m_sink = nullptr;
        m_buffer = nullptr;
    }

    QAudioSink *m_sink = nullptr;
    QBuffer *m_buffer = nullptr;
};

// Records from the audio input through a capture session that joins the input and the recorder;
// record() sets up that link and the target file before it starts.
class QtVoiceRecorder final : public VoiceRecorder {
public:
    void record(const QString &file) override {
        m_session.setAudioInput(&m_input);
        m_session.setRecorder(&m_recorder);
        m_recorder.setOutputLocation(QUrl::fromLocalFile(file));
        m_recorder.record();
    }
    void stop(std::function<void()> stopped) override {
        // With nothing recording, no state change would follow to run the callback, so it is
        // answered here.
        if (m_recorder.recorderState() == QMediaRecorder::StoppedState) {
            if (stopped)
                stopped();
            return;
        }
        // The recorder finishes its file after stop() returns.
        if (stopped) {
            QObject::connect(&m_recorder, &QMediaRecorder::recorderStateChanged, &m_recorder,
                             [stopped](QMediaRecorder::RecorderState state) {
                                 if (state == QMediaRecorder::StoppedState)
                                     stopped();
                             });
        }
        m_recorder.stop();
    }

private:
    QMediaCaptureSession m_session;
    QAudioInput m_input;
    QMediaRecorder m_recorder;
};

} // namespace

// The module's entry object. It looks up devices afresh at each question and makes a new player,
// sound, output or recorder per call, owned by the caller.
class MediaModule : public QObject, public MediaKit {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID YD_MEDIA_KIT_IID)
    Q_INTERFACES(media::MediaKit)
public:
    bool hasAudioOutput() override { return !QMediaDevices::audioOutputs().isEmpty(); }
    bool hasAudioInput() override { return !QMediaDevices::audioInputs().isEmpty(); }
    std::unique_ptr<MusicBackend> createMusic() override { return std::make_unique<QtMusicBackend>(); }
    std::unique_ptr<SoundBackend> createSound(const QUrl &source) override {
        // QSoundEffect plays uncompressed files only, so other types go to the decoder. The test
        // looks at the path without a query and ignores case: "ding.WAV" is an effect, "ding.mp3"
        // is decoded.
        if (source.path().endsWith(QLatin1String(".wav"), Qt::CaseInsensitive))
            return std::make_unique<EffectSound>(source);
        return std::make_unique<DecodedSound>(source);
    }
    std::unique_ptr<SampleOutput> createSampleOutput() override { return std::make_unique<QtSampleOutput>(); }
    std::unique_ptr<VoiceRecorder> createRecorder() override { return std::make_unique<QtVoiceRecorder>(); }
};

} // namespace media

#include "MediaModule.moc"
