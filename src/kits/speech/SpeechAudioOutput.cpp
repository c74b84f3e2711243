#include "kits/speech/LocalSpeechKit.h"

#include "platform/foundation/Logging.h"

#ifdef YD_HAVE_QT_MULTIMEDIA
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QPointer>
#endif

namespace kits {

namespace {

class DroppingOutput : public SpeechAudioOutput {
public:
    void play(const QVector<qint16> &, int, std::function<void()> finished) override {
        if (finished)
            finished();
    }
    void stop() override {}
};

#ifdef YD_HAVE_QT_MULTIMEDIA
class QtAudioOutput : public SpeechAudioOutput {
public:
    ~QtAudioOutput() override { stop(); }

    void play(const QVector<qint16> &samples, int sampleRate, std::function<void()> finished) override {
        stop();
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        QAudioFormat format;
        format.setSampleRate(sampleRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        if (device.isNull() || !device.isFormatSupported(format)) {
            // No sound here: the prompt is made and dropped.
            if (finished)
                finished();
            return;
        }
        m_buffer = new QBuffer();
        m_buffer->setData(reinterpret_cast<const char *>(samples.constData()), samples.size() * 2);
        m_buffer->open(QIODevice::ReadOnly);
        m_sink = new QAudioSink(device, format);
        QPointer<QAudioSink> sink = m_sink;
        QObject::connect(m_sink, &QAudioSink::stateChanged, m_sink, [this, sink, finished](QAudio::State state) {
            if (!sink || sink != m_sink)
                return;
            if (state == QAudio::IdleState || (state == QAudio::StoppedState && sink->error() != QAudio::NoError)) {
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
#endif

} // namespace

std::unique_ptr<SpeechAudioOutput> makeDefaultSpeechAudioOutput() {
#ifdef YD_HAVE_QT_MULTIMEDIA
    return std::make_unique<QtAudioOutput>();
#else
    return std::make_unique<DroppingOutput>();
#endif
}

} // namespace kits
