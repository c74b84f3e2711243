/*
 * Makes small value objects that pair a sound ID with a file name and play the file through
 * LZAudioTool. Each factory starts from a silent player (ID 0, no name) and fills in what it can;
 * play() then needs both parts.
 */
#include "shake/JQXPlayVoiceShakeModel.h"

#include "core/media/LZAudioTool.h"
#include "platform/foundation/Logging.h"
#include "platform/foundation/Resources.h"

#include <QHash>

namespace {

// One id per sound file for the whole run, as the phone hands out system sounds; the
// players behind them are LZAudioTool's, one per file.
quint32 soundIdFor(const QString &fileName) {
    static QHash<QString, quint32> ids;
    auto it = ids.constFind(fileName);
    if (it != ids.constEnd())
        return *it;
    // Counting starts at 1 because 0 means nothing to play: the first file gets 1, the second 2,
    // and a repeat of the first gets 1 again.
    const quint32 id = quint32(ids.size()) + 1;
    ids.insert(fileName, id);
    return id;
}

} // namespace

JQXPlayVoiceShakeModel JQXPlayVoiceShakeModel::initForPlayingSoundEffectWith(const QString &fileName) {
    JQXPlayVoiceShakeModel player;
    if (fileName.isEmpty() || platform::Resources::soundPath(fileName).isEmpty())
        return player;
    player.m_fileName = fileName;
    player.m_soundID = soundIdFor(fileName);
    return player;
}

JQXPlayVoiceShakeModel JQXPlayVoiceShakeModel::initForPlayingSystemSoundEffectWith(const QString &name,
                                                                                   const QString &type) {
    qCDebug(lcUi) << "Failed to create sound" << name << type;
    return JQXPlayVoiceShakeModel();
}

JQXPlayVoiceShakeModel JQXPlayVoiceShakeModel::initForPlayingShake() {
    JQXPlayVoiceShakeModel player;
    // Only the ID is set; with no file name play() returns false before it reaches LZAudioTool.
    player.m_soundID = kVibrateSoundID;
    return player;
}

bool JQXPlayVoiceShakeModel::play() const {
    if (m_soundID == 0 || m_fileName.isEmpty())
        return false;
    if (!LZAudioTool::playMusic(m_fileName)) {
        qCDebug(lcUi) << "播放失败" << m_fileName;
        return false;
    }
    return true;
}
