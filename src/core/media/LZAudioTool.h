#pragma once

#include "platform/media/MediaKit.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>

// One prepared sound file.
using LZAudioPlayer = media::SoundBackend;

// Plays the program's short sounds ("result.mp3", "get.wav") through one player per
// file, prepared on first use and kept for the whole run. Where no audio device
// exists, or the media module is missing, the players stay silent; nothing fails
// because of it.
class LZAudioTool {
public:
    using PlayerFactory = std::function<std::unique_ptr<LZAudioPlayer>(const QUrl &source)>;

    // False for an empty name, a file that is not among the sounds, or one that cannot
    // be prepared (nothing is kept then, so a later call tries again). A sound still
    // playing is not restarted and answers true.
    static bool playMusic(const QString &fileName);

    // Players by file name (with its extension).
    static std::map<QString, std::unique_ptr<LZAudioPlayer>> &musicPlayers();

    // Tests swap the players; an empty factory goes back to the real ones. Either
    // way the kept players are dropped.
    static void setPlayerFactoryForTesting(PlayerFactory factory);

private:
    static std::unique_ptr<LZAudioPlayer> makePlayer(const QUrl &source);
};
