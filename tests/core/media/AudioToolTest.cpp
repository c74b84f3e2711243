/*
 * Checks which sounds LZAudioTool agrees to play, when it keeps a player and when it uses a kept
 * one again. A factory installed by the fixture replaces the real players with silent ones that
 * write to a log, so a test can tell a new player from a reused one. The last fixture goes back to
 * the real players to check that a missing audio device does no harm.
 */
#include "AppTest.h"

#include "core/media/LZAudioTool.h"

#include <QStringList>

namespace test {
namespace {

// A player that never makes a sound; the test decides whether it can be prepared.
struct FakePlayer : LZAudioPlayer {
    // The log belongs to the fixture and not to the player, so it can still be read after the tool
    // has dropped a player that could not be prepared.
    struct Log {
        QStringList made;
        bool restarted = false;
    };
    FakePlayer(Log *log, bool preparable) : log(log), preparable(preparable) {}
    bool prepare() override { return preparable; }
    bool isPlaying() const override { return playing; }
    // Being asked to play while already playing counts as a restart, which the tool has to avoid.
    bool play() override {
        if (playing)
            log->restarted = true;
        playing = true;
        return true;
    }
    Log *log;
    bool preparable;
    bool playing = false;
};

class AudioToolTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The factory captures the fixture, so TearDown has to uninstall it before the fixture
        // goes away.
        LZAudioTool::setPlayerFactoryForTesting([this](const QUrl &source) -> std::unique_ptr<LZAudioPlayer> {
            log.made.append(source.fileName());
            auto player = std::make_unique<FakePlayer>(&log, preparable);
            // This pointer does not own the player. It dangles once the tool drops the player, so
            // read through it only after playMusic has succeeded.
            last = player.get();
            return player;
        });
    }
    void TearDown() override {
        LZAudioTool::setPlayerFactoryForTesting({});
        AppTest::TearDown();
    }
    FakePlayer::Log log;
    bool preparable = true;
    FakePlayer *last = nullptr;
};

struct MissingCase {
    const char *name;
    const char *file;
};

class AudioMissingTest : public AudioToolTest, public ::testing::WithParamInterface<MissingCase> {};

// The second call shows that the first failure left nothing behind. An empty log means that the
// name was turned down before a player was made; "get" fails although "get.wav" exists, so the
// extension counts.
TEST_P(AudioMissingTest, AnswersFalseAndKeepsNothing) {
    const QString file = QString::fromUtf8(GetParam().file);
    EXPECT_FALSE(LZAudioTool::playMusic(file));
    EXPECT_FALSE(LZAudioTool::playMusic(file));
    EXPECT_TRUE(log.made.isEmpty());
    EXPECT_TRUE(LZAudioTool::musicPlayers().empty());
}

INSTANTIATE_TEST_SUITE_P(Names, AudioMissingTest,
                         ::testing::Values(MissingCase{"empty", ""}, MissingCase{"not_among_the_sounds", "nosuch.wav"},
                                           MissingCase{"without_its_extension", "get"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(AudioToolTest, UnpreparedSoundIsNotKeptAndIsTriedAgain) {
    preparable = false;
    EXPECT_FALSE(LZAudioTool::playMusic(QStringLiteral("get.wav")));
    EXPECT_TRUE(LZAudioTool::musicPlayers().empty());
    preparable = true;
    EXPECT_TRUE(LZAudioTool::playMusic(QStringLiteral("get.wav")));
    // Two entries for one name: the player that failed to prepare was thrown away, and the retry
    // made a fresh one.
    EXPECT_EQ(log.made, (QStringList{QStringLiteral("get.wav"), QStringLiteral("get.wav")}));
    EXPECT_EQ(LZAudioTool::musicPlayers().count(QStringLiteral("get.wav")), 1u);
}

TEST_F(AudioToolTest, SoundStillPlayingIsNotRestarted) {
    EXPECT_TRUE(LZAudioTool::playMusic(QStringLiteral("result.mp3")));
    // The factory sets `last` on each new player, so an unchanged pointer after the next call
    // means that no player was made.
    FakePlayer *first = last;
    EXPECT_TRUE(LZAudioTool::playMusic(QStringLiteral("result.mp3")));
    EXPECT_EQ(last, first); // the kept player, not a new one
    EXPECT_FALSE(log.restarted);
    // Once it has ended the next call plays it again.
    first->playing = false;
    EXPECT_TRUE(LZAudioTool::playMusic(QStringLiteral("result.mp3")));
    EXPECT_TRUE(first->playing);
}

// The real players, on a machine that may have no audio device at all.
class RealAudioTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        LZAudioTool::setPlayerFactoryForTesting({});
    }
    void TearDown() override {
        LZAudioTool::setPlayerFactoryForTesting({});
        AppTest::TearDown();
    }
};

TEST_F(RealAudioTest, PlayingWithoutADeviceIsHarmless) {
    // The sound-effect engine reads WAV itself, so it prepares everywhere.
    EXPECT_TRUE(LZAudioTool::playMusic(QStringLiteral("get.wav")));
    // The answer is not checked, because whether an MP3 can be prepared depends on the machine.
    LZAudioTool::playMusic(QStringLiteral("result.mp3"));
    // Lets the players handle their pending events before the same sounds are asked for again.
    processEvents();
    EXPECT_TRUE(LZAudioTool::playMusic(QStringLiteral("get.wav")));
    LZAudioTool::playMusic(QStringLiteral("result.mp3"));
    EXPECT_FALSE(LZAudioTool::playMusic(QStringLiteral("nosuch.mp3")));
}

} // namespace
} // namespace test
