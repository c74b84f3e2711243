#pragma once

#include <QString>

// A one-shot player of a short sound of the program: made for one file, played, and
// dropped. Whether the user wants sounds is the caller's to check ("Sound" == "on").
class JQXPlayVoiceShakeModel {
public:
    // The program's sound file by its full name ("get.mp3"); a file the program lacks
    // leaves the player silent.
    static JQXPlayVoiceShakeModel initForPlayingSoundEffectWith(const QString &fileName);
    // A sound of the phone toolkit's own; there is none here, so the player is silent.
    static JQXPlayVoiceShakeModel initForPlayingSystemSoundEffectWith(const QString &name, const QString &type);
    // The phone's vibration; the desktop has none, so nothing is felt or heard.
    static JQXPlayVoiceShakeModel initForPlayingShake();

    // 0 when there is nothing to play.
    quint32 soundID() const { return m_soundID; }
    QString fileName() const { return m_fileName; }
    // Starts the sound and returns at once; false when nothing was played.
    bool play() const;

    static constexpr quint32 kVibrateSoundID = 4095;

private:
    JQXPlayVoiceShakeModel() = default;

    quint32 m_soundID = 0;
    QString m_fileName;
};
