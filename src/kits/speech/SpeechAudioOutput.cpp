#include "kits/speech/LocalSpeechKit.h"

#include "platform/media/MediaKit.h"

namespace kits {

namespace {

// The media module's sample output, made with the first prompt; without the module the
// prompt is made and dropped.
class ModuleOutput : public SpeechAudioOutput {
public:
    void play(const QVector<qint16> &samples, int sampleRate, std::function<void()> finished) override {
        if (!m_output) {
            if (media::MediaKit *kit = media::mediaKit())
                m_output = kit->createSampleOutput();
        }
        if (!m_output) {
            if (finished)
                finished();
            return;
        }
        m_output->play(samples, sampleRate, std::move(finished));
    }
    void stop() override {
        if (m_output)
            m_output->stop();
    }

private:
    std::unique_ptr<media::SampleOutput> m_output;
};

} // namespace

std::unique_ptr<SpeechAudioOutput> makeDefaultSpeechAudioOutput() {
    return std::make_unique<ModuleOutput>();
}

} // namespace kits
