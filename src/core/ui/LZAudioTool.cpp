/*
 * Plays sounds by name through a cache of players, one per file name. playMusic looks the name up;
 * on a miss it resolves the resource path, has makePlayer choose a player, prepares it and stores
 * it, so later calls for that name go straight to the stored player. The cache and the optional
 * test factory are function statics shared by all callers.
 */
#include "core/ui/LZAudioTool.h"

#include "platform/foundation/Logging.h"
#include "platform/foundation/Resources.h"
#include "platform/media/MusicPlayer.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSoundEffect>

namespace {

// Short uncompressed sounds: low latency, mixed by the sound-effect engine.
class EffectPlayer final : public LZAudioPlayer {
public:
    explicit EffectPlayer(const QUrl &source) : m_source(source) {}
    bool prepare() override {
        m_effect.setSource(m_source);
        // Only an error known at once fails here; a source that is still loading counts as
        // prepared.
        return m_effect.status() != QSoundEffect::Error;
    }
    bool isPlaying() const override { return m_effect.isPlaying(); }
    bool play() override {
        m_effect.play();
        return m_effect.status() != QSoundEffect::Error;
    }

private:
    QUrl m_source;
    QSoundEffect m_effect;
};

// Compressed sounds go through the media player, which decodes them. Without an audio
// device it stays silent: the decoder then has nowhere to play and has crashed doing so.
class MediaPlayer final : public LZAudioPlayer {
public:
    explicit MediaPlayer(const QUrl &source) : m_source(source) { m_player.setAudioOutput(&m_output); }
    bool prepare() override {
        // Asked once per player; the answer holds for as long as the player stays in the cache.
        m_silent = QMediaDevices::audioOutputs().isEmpty();
        if (m_silent)
            return true;
        m_player.setSource(m_source);
        return m_player.error() == QMediaPlayer::NoError;
    }
    bool isPlaying() const override { return m_player.playbackState() == QMediaPlayer::PlayingState; }
    bool play() override {
        // Silence is reported as success, so playMusic does not treat a machine without audio as a
        // failed sound. The source was never set in this case.
        if (m_silent)
            return true;
        m_player.play();
        return m_player.error() == QMediaPlayer::NoError;
    }

private:
    QUrl m_source;
    bool m_silent = false;
    // Declared before m_player: members are destroyed in reverse order, so the player goes while
    // its output still exists.
    QAudioOutput m_output;
    QMediaPlayer m_player;
};

// Empty unless a test sets it, and an empty function tests false in makePlayer.
LZAudioTool::PlayerFactory &factory() {
    static LZAudioTool::PlayerFactory f;
    return f;
}

void dropPlayers() {
    LZAudioTool::musicPlayers().clear();
}

} // namespace

std::map<QString, std::unique_ptr<LZAudioPlayer>> &LZAudioTool::musicPlayers() {
    static std::map<QString, std::unique_ptr<LZAudioPlayer>> players;
    // Runs once, at the first use of the cache; only an application object that exists by then
    // gets the clean-up routine.
    static const bool cleanup = [] {
        // The players are Qt objects: they must go before the application object.
        if (QCoreApplication::instance())
            qAddPostRoutine(dropPlayers);
        return true;
    }();
    Q_UNUSED(cleanup);
    return players;
}

std::unique_ptr<LZAudioPlayer> LZAudioTool::makePlayer(const QUrl &source) {
    if (factory())
        return factory()(source);
    chooseMediaBackend();
    // "click.WAV" gets an EffectPlayer, "click.mp3" a MediaPlayer.
    if (source.path().endsWith(QLatin1String(".wav"), Qt::CaseInsensitive))
        return std::make_unique<EffectPlayer>(source);
    return std::make_unique<MediaPlayer>(source);
}

bool LZAudioTool::playMusic(const QString &fileName) {
    if (fileName.isEmpty())
        return false;
    auto &players = musicPlayers();
    auto it = players.find(fileName);
    if (it == players.end()) {
        const QString path = platform::Resources::soundPath(fileName);
        if (path.isEmpty()) {
            qCDebug(lcUi) << "no sound named" << fileName;
            return false;
        }
        // A resource path such as ":/a.wav" becomes the URL "qrc:/a.wav".
        std::unique_ptr<LZAudioPlayer> player = makePlayer(QUrl(QStringLiteral("qrc") + path));
        // A player that fails is dropped here and not cached, so the next call for the name tries
        // again from the start.
        if (!player || !player->prepare()) {
            qCDebug(lcUi) << "sound cannot be prepared:" << fileName;
            return false;
        }
        it = players.emplace(fileName, std::move(player)).first;
    }
    LZAudioPlayer &player = *it->second;
    // A sound still playing is left to finish; a quick second call neither restarts it nor layers
    // another over it.
    if (player.isPlaying())
        return true;
    return player.play();
}

void LZAudioTool::chooseMediaBackend() {
    media::chooseMediaBackend();
}

void LZAudioTool::setPlayerFactoryForTesting(PlayerFactory f) {
    // Stored players came from the earlier factory; without this, names already played would keep
    // them.
    musicPlayers().clear();
    factory() = std::move(f);
}
