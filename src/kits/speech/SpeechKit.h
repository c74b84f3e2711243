#pragma once

#include "platform/rx/Subject.h"

#include <QHash>
#include <QString>

namespace kits {

// Synthesizer parameter keys.
inline const QString kSpeechSpeed = QStringLiteral("speed");   // "0".."100"
inline const QString kSpeechVolume = QStringLiteral("volume"); // "0".."100"
inline const QString kSpeechVoiceName = QStringLiteral("voice_name");
inline const QString kSpeechSampleRate = QStringLiteral("sample_rate");   // Hz
inline const QString kSpeechAudioPath = QStringLiteral("tts_audio_path"); // empty: keep no file

inline constexpr int kSpeechErrorEngine = 20001; // no synthesis engine or voice data
inline constexpr int kSpeechErrorEmptyText = 20002;

struct SpeechEvent {
    enum class Kind { Began, Completed, Cancelled };
    Kind kind = Kind::Completed;
    int errorCode = 0; // for Completed
};

// The one synthesizer of the program; the treasure pages speak navigation prompts
// through it.
class SpeechSynthesizer {
public:
    virtual ~SpeechSynthesizer() = default;

    void setParameter(const QString &value, const QString &key) { m_parameters.insert(key, value); }
    QString parameter(const QString &key) const { return m_parameters.value(key); }

    virtual void startSpeaking(const QString &text) = 0;
    // Stops speaking at once; a prompt that was still being made is dropped.
    virtual void stopSpeaking() = 0;
    virtual bool isSpeaking() const = 0;

    // Began, then Completed (with an error code) or Cancelled.
    rx::Observable<SpeechEvent> events() const { return m_events.asObservable(); }

protected:
    void emitEvent(SpeechEvent::Kind kind, int errorCode = 0) const { m_events.onNext(SpeechEvent{kind, errorCode}); }

private:
    QHash<QString, QString> m_parameters;
    rx::Subject<SpeechEvent> m_events;
};

class SpeechKit {
public:
    virtual ~SpeechKit() = default;
    // "appid=...,timeout=..."
    virtual bool createUtility(const QString &parameters) = 0;
    virtual void setLogFileEnabled(bool enabled) = 0;
    virtual void setConsoleLogEnabled(bool enabled) = 0;
    virtual SpeechSynthesizer &sharedSynthesizer() = 0;
};

} // namespace kits
