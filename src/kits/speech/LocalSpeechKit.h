#pragma once

#include "kits/common/AnswerLater.h"
#include "kits/speech/EspeakEngine.h"
#include "kits/speech/SpeechKit.h"
#include "platform/media/MediaKit.h"

#include <memory>

namespace kits {

// Where synthesised speech goes: the sound device, or nowhere when there is none.
using SpeechAudioOutput = media::SampleOutput;

// Plays through the media module where a sound device exists, else drops the samples;
// the module is loaded by the first prompt.
std::unique_ptr<SpeechAudioOutput> makeDefaultSpeechAudioOutput();

// Speaks Mandarin with espeak-ng on its worker thread.
class LocalSpeechSynthesizer : public SpeechSynthesizer {
public:
    LocalSpeechSynthesizer();
    ~LocalSpeechSynthesizer() override;

    void startSpeaking(const QString &text) override;
    void stopSpeaking() override;
    bool isSpeaking() const override { return m_speaking; }

    void setAudioOutput(std::unique_ptr<SpeechAudioOutput> output) { m_output = std::move(output); }

    // How the kit's parameters map onto the engine.
    static int wordsPerMinute(const QString &speed);
    static int amplitude(const QString &volume);
    static QString engineVoice(const QString &voiceName);
    static QVector<qint16> resample(const QVector<qint16> &samples, int fromRate, int toRate);
    static QByteArray wavFile(const QVector<qint16> &samples, int sampleRate);

private:
    void deliver(quint64 generation, const SynthesisResult &result);
    void finish(SpeechEvent::Kind kind, int errorCode);

    std::unique_ptr<SpeechAudioOutput> m_output;
    std::shared_ptr<std::atomic_bool> m_currentCancel;
    quint64 m_generation = 0;
    bool m_speaking = false;
    platform::LifeToken m_life;
};

class LocalSpeechKit : public SpeechKit {
public:
    bool createUtility(const QString &parameters) override;
    void setLogFileEnabled(bool enabled) override { m_logFile = enabled; }
    void setConsoleLogEnabled(bool enabled) override { m_consoleLog = enabled; }
    SpeechSynthesizer &sharedSynthesizer() override;

private:
    bool m_logFile = false;
    bool m_consoleLog = false;
    std::unique_ptr<LocalSpeechSynthesizer> m_synthesizer;
};

} // namespace kits
