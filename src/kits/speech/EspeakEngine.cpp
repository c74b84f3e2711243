#include "kits/speech/EspeakEngine.h"

#include "platform/foundation/Logging.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>

#include "kits/speech/SpeechKit.h"

namespace kits {

namespace {

struct Collecting {
    QVector<qint16> *samples = nullptr;
    const std::atomic_bool *cancelled = nullptr;
};
thread_local Collecting t_collecting;

int collectSamples(short *wav, int count, espeak_EVENT *) {
    if (t_collecting.cancelled && t_collecting.cancelled->load())
        return 1; // abort
    if (wav && count > 0 && t_collecting.samples) {
        QVector<qint16> &out = *t_collecting.samples;
        const qsizetype start = out.size();
        out.resize(start + count);
        std::copy(wav, wav + count, out.begin() + start);
    }
    return 0;
}

} // namespace

EspeakEngine &EspeakEngine::instance() {
    static EspeakEngine engine;
    return engine;
}

EspeakEngine::EspeakEngine() : m_thread([this] { run(); }) {}

EspeakEngine::~EspeakEngine() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        for (auto &entry : m_queue)
            entry.first.cancelled->store(true);
        if (m_running)
            m_running->store(true); // the program ends: no prompt holds it up
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void EspeakEngine::submit(SynthesisJob job, std::function<void(SynthesisResult)> done) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.emplace_back(std::move(job), std::move(done));
    }
    m_wake.notify_one();
}

void EspeakEngine::run() {
    for (;;) {
        std::pair<SynthesisJob, std::function<void(SynthesisResult)>> next;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_stop)
                break;
            next = std::move(m_queue.front());
            m_queue.pop_front();
            m_running = next.first.cancelled;
        }
        SynthesisResult result;
        if (next.first.cancelled->load())
            result.cancelled = true;
        else
            result = synthesise(next.first);
        {
            std::lock_guard lock(m_mutex);
            m_running.reset();
        }
        if (next.second)
            next.second(std::move(result));
    }
    if (m_sampleRate > 0)
        espeak_Terminate();
}

SynthesisResult EspeakEngine::synthesise(const SynthesisJob &job) {
    SynthesisResult result;
    if (m_sampleRate == 0) {
        // Keep the process alive when the voice data is missing: report, do not exit.
        m_sampleRate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (m_sampleRate <= 0) {
            m_sampleRate = -1;
            qCWarning(lcKits) << "speech: the synthesis engine did not start";
        } else {
            espeak_SetSynthCallback(collectSamples);
        }
    }
    if (m_sampleRate < 0) {
        result.errorCode = kSpeechErrorEngine;
        return result;
    }
    if (job.voice != m_voice) {
        if (espeak_SetVoiceByName(job.voice.toUtf8().constData()) != EE_OK) {
            qCWarning(lcKits) << "speech: no voice" << job.voice;
            result.errorCode = kSpeechErrorEngine;
            return result;
        }
        m_voice = job.voice;
    }
    espeak_SetParameter(espeakRATE, job.wordsPerMinute, 0);
    espeak_SetParameter(espeakVOLUME, job.amplitude, 0);

    const QByteArray text = job.text.toUtf8();
    t_collecting = Collecting{&result.samples, job.cancelled.get()};
    const espeak_ERROR err = espeak_Synth(text.constData(), size_t(text.size()) + 1, 0, POS_CHARACTER, 0,
                                          espeakCHARS_UTF8 | espeakENDPAUSE, nullptr, nullptr);
    t_collecting = Collecting{};
    result.sampleRate = m_sampleRate;
    result.cancelled = job.cancelled->load();
    if (err != EE_OK && !result.cancelled)
        result.errorCode = kSpeechErrorEngine;
    return result;
}

} // namespace kits
