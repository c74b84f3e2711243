/*
 * Plays bundled sounds by file name, keeping one prepared player per name in a shared map.
 * playMusic() looks there first and otherwise resolves the path, makes a player and prepares it.
 * Players come from the test factory if set, else from the media module, else they are silent.
 */
#include "core/media/LZAudioTool.h"

#include "platform/foundation/Logging.h"
#include "platform/foundation/Resources.h"

#include <QCoreApplication>

namespace {

// Without the media module nothing sounds, and nothing fails.
class SilentPlayer final : public LZAudioPlayer {
public:
    bool prepare() override { return true; }
    bool isPlaying() const override { return false; }
    bool play() override { return true; }
};

// Empty until a test sets one; being a local static, it exists as soon as it is first asked for.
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
    // Runs once, at the first call, so the application object must exist by then for the cleanup
    // to be registered.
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
    media::MediaKit *kit = media::mediaKit();
    if (!kit)
        return std::make_unique<SilentPlayer>();
    return kit->createSound(source);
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
        std::unique_ptr<LZAudioPlayer> player = makePlayer(QUrl(QStringLiteral("qrc") + path));
        // Only a prepared player enters the map, so a sound that failed is tried afresh at the
        // next call.
        if (!player || !player->prepare()) {
            qCDebug(lcUi) << "sound cannot be prepared:" << fileName;
            return false;
        }
        it = players.emplace(fileName, std::move(player)).first;
    }
    LZAudioPlayer &player = *it->second;
    // A sound still playing is not restarted and counts as success.
    if (player.isPlaying())
        return true;
    return player.play();
}

void LZAudioTool::setPlayerFactoryForTesting(PlayerFactory f) {
    // Cached players would otherwise go on serving their names, bypassing the new factory.
    musicPlayers().clear();
    factory() = std::move(f);
}
