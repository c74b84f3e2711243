#pragma once

#include <QString>
#include <QVector>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace kits {

struct SynthesisJob {
    QString text;
    int wordsPerMinute = 175;
    int amplitude = 100;
    QString voice;
    // Set from any thread to drop the job, also halfway through.
    std::shared_ptr<std::atomic_bool> cancelled = std::make_shared<std::atomic_bool>(false);
};

struct SynthesisResult {
    int errorCode = 0;
    bool cancelled = false;
    QVector<qint16> samples;
    int sampleRate = 0;
};

// espeak-ng keeps global state and synthesises synchronously, so it lives on one worker
// thread of its own and takes jobs in turn; the main thread never waits for it.
class EspeakEngine {
public:
    static EspeakEngine &instance();
    ~EspeakEngine();

    // `done` runs on the worker thread.
    void submit(SynthesisJob job, std::function<void(SynthesisResult)> done);

private:
    EspeakEngine();
    void run();
    SynthesisResult synthesise(const SynthesisJob &job);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::pair<SynthesisJob, std::function<void(SynthesisResult)>>> m_queue;
    bool m_stop = false;
    std::shared_ptr<std::atomic_bool> m_running; // the job being made
    int m_sampleRate = 0;                        // worker only; -1 when the engine could not start
    QString m_voice;                             // worker only
    std::thread m_thread;
};

} // namespace kits
