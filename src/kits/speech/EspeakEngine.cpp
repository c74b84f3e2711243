/*
 * Turns text into 16-bit samples with eSpeak NG on one dedicated thread. Callers queue jobs with
 * submit; run takes them in order, has synthesise produce the samples and hands the result to the
 * job's callback. The mutex guards the queue, the stop flag and m_running, while the library's
 * state, m_voice and m_sampleRate are touched by the engine thread alone. Cancelling goes through
 * an atomic flag in each job, read before and during synthesis.
 */
#include "kits/speech/EspeakEngine.h"

#include "platform/foundation/Logging.h"

#include <espeak-ng/speak_lib.h>

#include <QLibrary>

#include <algorithm>

#include "kits/speech/SpeechKit.h"

namespace kits {

namespace {

// Where the callback puts its samples and which flag it watches. It points into the job and result
// of the running synthesise call, so it is valid only during that call.
struct Collecting {
    QVector<qint16> *samples = nullptr;
    const std::atomic_bool *cancelled = nullptr;
};
// Being thread-local works because synchronous mode runs the callback on the thread that called
// synth.
thread_local Collecting t_collecting;

int collectSamples(short *wav, int count, espeak_EVENT *) {
    if (t_collecting.cancelled && t_collecting.cancelled->load())
        return 1; // abort
    // eSpeak passes a null wav to mark the end of synthesis, so there is nothing to copy then.
    if (wav && count > 0 && t_collecting.samples) {
        QVector<qint16> &out = *t_collecting.samples;
        // Speech arrives in chunks: with 100 samples held and 50 arriving, the vector grows to 150
        // and the copy starts at 100.
        const qsizetype start = out.size();
        out.resize(start + count);
        std::copy(wav, wav + count, out.begin() + start);
    }
    return 0;
}

// The synthesiser and the sound libraries it pulls in are loaded by the first prompt,
// not at every start-up. Used on the engine's thread only.
struct EspeakLibrary {
    decltype(&espeak_Initialize) initialize = nullptr;
    decltype(&espeak_Terminate) terminate = nullptr;
    decltype(&espeak_SetSynthCallback) setSynthCallback = nullptr;
    decltype(&espeak_SetVoiceByName) setVoiceByName = nullptr;
    decltype(&espeak_SetParameter) setParameter = nullptr;
    decltype(&espeak_Synth) synth = nullptr;

    bool load() {
        // The QLibrary object is local, but its destructor does not unload the library, so the
        // resolved pointers stay valid.
        QLibrary library(QStringLiteral("espeak-ng"), 1);
        if (!library.load()) {
            qCWarning(lcKits) << "speech: the synthesis library is missing:" << library.errorString();
            return false;
        }
        initialize = reinterpret_cast<decltype(initialize)>(library.resolve("espeak_Initialize"));
        terminate = reinterpret_cast<decltype(terminate)>(library.resolve("espeak_Terminate"));
        setSynthCallback = reinterpret_cast<decltype(setSynthCallback)>(library.resolve("espeak_SetSynthCallback"));
        setVoiceByName = reinterpret_cast<decltype(setVoiceByName)>(library.resolve("espeak_SetVoiceByName"));
        setParameter = reinterpret_cast<decltype(setParameter)>(library.resolve("espeak_SetParameter"));
        synth = reinterpret_cast<decltype(synth)>(library.resolve("espeak_Synth"));
        // One missing function makes the whole load fail, so later code can call the pointers
        // without checking them.
        return initialize && terminate && setSynthCallback && setVoiceByName && setParameter && synth;
    }
};
EspeakLibrary g_espeak;

} // namespace

EspeakEngine &EspeakEngine::instance() {
    static EspeakEngine engine;
    return engine;
}

// The thread starts during construction and run() uses the mutex, the condition and the queue at
// once, so those members must be declared before m_thread.
EspeakEngine::EspeakEngine() : m_thread([this] { run(); }) {}

EspeakEngine::~EspeakEngine() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        // Flags are set under the lock, so no job can move from the queue to m_running unnoticed
        // between the two steps.
        for (auto &entry : m_queue)
            entry.first.cancelled->store(true);
        if (m_running)
            m_running->store(true); // the program ends: no prompt holds it up
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

// Returns at once. The callback later runs on the engine's thread, not the caller's.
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
            // Stop wins over waiting work: jobs still in the queue are dropped and their callbacks
            // do not run.
            if (m_stop)
                break;
            next = std::move(m_queue.front());
            m_queue.pop_front();
            // Shares the job's flag so that the destructor can abort a prompt already taken off
            // the queue.
            m_running = next.first.cancelled;
        }
        SynthesisResult result;
        // A job cancelled while it waited still gets its callback, with no samples and without
        // touching the engine.
        if (next.first.cancelled->load())
            result.cancelled = true;
        else
            result = synthesise(next.first);
        {
            std::lock_guard lock(m_mutex);
            m_running.reset();
        }
        // Called without the lock, so the callback may submit the next prompt without a deadlock.
        if (next.second)
            next.second(std::move(result));
    }
    // Only a started engine is shut down; with 0 or -1 the terminate pointer may be null.
    if (m_sampleRate > 0)
        g_espeak.terminate();
}

SynthesisResult EspeakEngine::synthesise(const SynthesisJob &job) {
    SynthesisResult result;
    // m_sampleRate doubles as the engine's state: 0 is not tried yet, a positive value is the rate
    // from initialize, and -1 is a failed start that is not tried again.
    if (m_sampleRate == 0) {
        // Keep the process alive when the voice data is missing: report, do not exit.
        m_sampleRate = g_espeak.load()
                           ? g_espeak.initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT)
                           : -1;
        if (m_sampleRate <= 0) {
            m_sampleRate = -1;
            qCWarning(lcKits) << "speech: the synthesis engine did not start";
        } else {
            g_espeak.setSynthCallback(collectSamples);
        }
    }
    if (m_sampleRate < 0) {
        result.errorCode = kSpeechErrorEngine;
        return result;
    }
    // The voice is switched only when it differs from the last one set. A failed switch leaves
    // m_voice unchanged, so asking for the missing voice again repeats the attempt.
    if (job.voice != m_voice) {
        if (g_espeak.setVoiceByName(job.voice.toUtf8().constData()) != EE_OK) {
            qCWarning(lcKits) << "speech: no voice" << job.voice;
            result.errorCode = kSpeechErrorEngine;
            return result;
        }
        m_voice = job.voice;
    }
    g_espeak.setParameter(espeakRATE, job.wordsPerMinute, 0);
    g_espeak.setParameter(espeakVOLUME, job.amplitude, 0);

    const QByteArray text = job.text.toUtf8();
    t_collecting = Collecting{&result.samples, job.cancelled.get()};
    // The size includes the terminating zero byte. In synchronous mode the call returns after the
    // last callback, so the samples are complete here.
    const espeak_ERROR err = g_espeak.synth(text.constData(), size_t(text.size()) + 1, 0, POS_CHARACTER, 0,
                                            espeakCHARS_UTF8 | espeakENDPAUSE, nullptr, nullptr);
    // Clears the pointers before result and job go out of reach.
    t_collecting = Collecting{};
    result.sampleRate = m_sampleRate;
    result.cancelled = job.cancelled->load();
    // An abort asked for by the caller is reported as cancelled, not as an engine error.
    if (err != EE_OK && !result.cancelled)
        result.errorCode = kSpeechErrorEngine;
    return result;
}

} // namespace kits
