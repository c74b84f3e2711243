/*
 * Turns text into sound: startSpeaking converts the string parameters to engine units and queues a
 * job for the worker thread, and the answer returns through the main queue to deliver, which
 * resamples it, writes a WAV file if asked and plays it. A generation number, advanced by each
 * start and by each stop of a running prompt, ties late callbacks to their prompt, so an outdated
 * one does nothing. A prompt that has begun ends in finish, which clears the state and emits the
 * closing event.
 */
#include "kits/speech/LocalSpeechKit.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Logging.h"

#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace kits {

namespace {
// Out-of-range numbers are clamped ("150" gives 100), while text that is no whole number, the
// empty string of an unset parameter included, gives the fallback.
int percent(const QString &value, int fallback) {
    bool ok = false;
    const int v = value.trimmed().toInt(&ok);
    return ok ? std::clamp(v, 0, 100) : fallback;
}
} // namespace

// Runs from 80 to 270. Multiplying before dividing keeps the integer steps fine: 55 gives 1045 /
// 10 = 104, so 184.
int LocalSpeechSynthesizer::wordsPerMinute(const QString &speed) {
    // 50, the kit's middle, is the engine's normal 175 words per minute.
    return 80 + percent(speed, 50) * 19 / 10;
}

int LocalSpeechSynthesizer::amplitude(const QString &volume) {
    // 50 is the engine's normal amplitude of 100.
    return percent(volume, 50) * 2;
}

QString LocalSpeechSynthesizer::engineVoice(const QString &voiceName) {
    // The kit's named speakers are all Mandarin voices; the engine has one.
    Q_UNUSED(voiceName)
    return QStringLiteral("cmn");
}

// Linear interpolation between neighbouring samples. Doubling the rate of {0, 100} gives a step of
// 0.5 and positions 0, 0.5, 1 and 1.5, so {0, 50, 100, 100}: both indexes are held at the last
// sample, which repeats past the end.
QVector<qint16> LocalSpeechSynthesizer::resample(const QVector<qint16> &samples, int fromRate, int toRate) {
    if (fromRate <= 0 || toRate <= 0 || fromRate == toRate || samples.isEmpty())
        return samples;
    // At least one sample comes out, even where the division gives 0.
    const qint64 outCount = std::max<qint64>(1, qint64(samples.size()) * toRate / fromRate);
    QVector<qint16> out(outCount);
    const double step = double(fromRate) / toRate;
    for (qint64 i = 0; i < outCount; ++i) {
        const double pos = i * step;
        const qsizetype a = std::min<qsizetype>(qsizetype(pos), samples.size() - 1);
        const qsizetype b = std::min<qsizetype>(a + 1, samples.size() - 1);
        const double frac = pos - double(a);
        out[i] = qint16(std::lround(samples[a] * (1.0 - frac) + samples[b] * frac));
    }
    return out;
}

QByteArray LocalSpeechSynthesizer::wavFile(const QVector<qint16> &samples, int sampleRate) {
    const quint32 dataBytes = quint32(samples.size() * 2);
    QByteArray out;
    out.reserve(44 + int(dataBytes));
    auto u32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    auto u16 = [&out](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    out.append("RIFF");
    // RIFF counts what follows its own first 8 bytes: the other 36 of the 44-byte header plus the
    // samples. Three samples give 6 data bytes, 42 here and a file of 50 bytes.
    u32(36 + dataBytes);
    out.append("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(quint32(sampleRate));
    u32(quint32(sampleRate) * 2);
    u16(2);
    u16(16);
    out.append("data");
    u32(dataBytes);
    for (qint16 s : samples)
        u16(quint16(s));
    return out;
}

LocalSpeechSynthesizer::LocalSpeechSynthesizer() : m_output(makeDefaultSpeechAudioOutput()) {}

LocalSpeechSynthesizer::~LocalSpeechSynthesizer() {
    // The flag is shared with the job, so the worker can still read it after this object is gone.
    if (m_currentCancel)
        m_currentCancel->store(true);
}

void LocalSpeechSynthesizer::startSpeaking(const QString &text) {
    if (m_speaking)
        stopSpeaking();
    // Advanced before the empty-text check too, so a newer prompt silences the pending report of
    // an empty one.
    const quint64 generation = ++m_generation;
    if (text.trimmed().isEmpty()) {
        // Reported on the next turn, as a prompt that ended at once.
        platform::Clock::current().after(0, m_life.guard([this, generation] {
            if (generation == m_generation)
                emitEvent(SpeechEvent::Kind::Completed, kSpeechErrorEmptyText);
        }));
        return;
    }
    SynthesisJob job;
    job.text = text;
    job.wordsPerMinute = wordsPerMinute(parameter(kSpeechSpeed));
    job.amplitude = amplitude(parameter(kSpeechVolume));
    job.voice = engineVoice(parameter(kSpeechVoiceName));
    // Copied before the job is moved away; through it stopSpeaking reaches a job that is queued or
    // being made.
    m_currentCancel = job.cancelled;
    m_speaking = true;
    // A subscriber may stop the prompt from here: the job is then submitted with its flag already
    // set, and its answer carries an old generation.
    emitEvent(SpeechEvent::Kind::Began);

    // The worker's answer comes back through the main queue; the weak token is read
    // there only, where this object also ends.
    auto deliverOnMain = m_life.guard([this, generation](const SynthesisResult &r) { deliver(generation, r); });
    EspeakEngine::instance().submit(std::move(job), [deliverOnMain](SynthesisResult result) {
        platform::dispatchMain([deliverOnMain, result = std::move(result)] { deliverOnMain(result); });
    });
}

void LocalSpeechSynthesizer::deliver(quint64 generation, const SynthesisResult &result) {
    if (generation != m_generation || !m_speaking)
        return; // stopped or replaced meanwhile
    if (result.errorCode != 0 || result.cancelled) {
        // A cancelled result without an error code still ends as a failure, with the engine error.
        finish(SpeechEvent::Kind::Completed, result.errorCode ? result.errorCode : kSpeechErrorEngine);
        return;
    }
    const int wanted = parameter(kSpeechSampleRate).toInt();
    // An unset, unreadable or non-positive rate keeps the engine's own, and resample then returns
    // the samples as they are.
    const int rate = wanted > 0 ? wanted : result.sampleRate;
    const QVector<qint16> samples = resample(result.samples, result.sampleRate, rate);

    const QString audioPath = parameter(kSpeechAudioPath);
    if (!audioPath.isEmpty()) {
        // QSaveFile replaces the target only on commit, so a failed write leaves an older file as
        // it was. The prompt is played either way.
        QSaveFile file(audioPath);
        if (!(file.open(QIODevice::WriteOnly) && file.write(wavFile(samples, rate)) >= 0 && file.commit()))
            qCWarning(lcKits) << "speech: could not keep the audio file";
    }
    if (!m_output) {
        finish(SpeechEvent::Kind::Completed, 0);
        return;
    }
    m_output->play(samples, rate, m_life.guard([this, generation] {
        if (generation == m_generation && m_speaking)
            finish(SpeechEvent::Kind::Completed, 0);
    }));
}

void LocalSpeechSynthesizer::stopSpeaking() {
    if (!m_speaking)
        return;
    // Advanced before the output is stopped: should stop() call the finished callback, that
    // callback fails its check, and the prompt ends once, as Cancelled.
    ++m_generation;
    if (m_currentCancel)
        m_currentCancel->store(true);
    if (m_output)
        m_output->stop();
    finish(SpeechEvent::Kind::Cancelled, 0);
}

void LocalSpeechSynthesizer::finish(SpeechEvent::Kind kind, int errorCode) {
    // State is cleared before the event goes out, so a handler can start the next prompt without
    // it counting as an interruption.
    m_speaking = false;
    m_currentCancel.reset();
    emitEvent(kind, errorCode);
}

bool LocalSpeechKit::createUtility(const QString &parameters) {
    // Only the names go to the log: the values include the application id.
    QStringList names;
    for (const QString &pair : parameters.split(QLatin1Char(','), Qt::SkipEmptyParts))
        names << pair.section(QLatin1Char('='), 0, 0).trimmed();
    qCDebug(lcKits) << "speech: utility with" << names;
    return parameters.contains(QLatin1String("appid="));
}

SpeechSynthesizer &LocalSpeechKit::sharedSynthesizer() {
    // Made on first use and owned by the kit; the reference stays good as long as the kit lives.
    if (!m_synthesizer)
        m_synthesizer = std::make_unique<LocalSpeechSynthesizer>();
    return *m_synthesizer;
}

} // namespace kits
