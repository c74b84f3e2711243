// Background music: looping, pause and resume, volume, and the end with the player.
#include "AppTest.h"

#include "platform/media/MusicPlayer.h"

#include <QStringList>

namespace {

// Writes down what the player asked of it.
struct Log {
    // Holds the calls in order. Volume changes are kept apart, so exact comparisons of this list
    // need no entry for them.
    QStringList calls;
    // Starts at -1, outside the range 0 to 1, so a volume that was not set cannot pass for a real
    // one.
    float volume = -1;
    int alive = 0;
    std::function<void()> end; // the newest backend's end of media
};

class RecordingBackend : public media::MusicBackend {
public:
    explicit RecordingBackend(Log &log) : m_log(log) {
        ++m_log.alive;
        // Captures this backend, so the function may only be called while the backend lives.
        m_log.end = [this] {
            if (endOfMedia)
                endOfMedia();
        };
    }
    ~RecordingBackend() override {
        --m_log.alive;
        m_log.end = nullptr;
    }
    void setSource(const QUrl &url) override { m_log.calls << QStringLiteral("source ") + url.fileName(); }
    void play() override { m_log.calls << QStringLiteral("play"); }
    void pause() override { m_log.calls << QStringLiteral("pause"); }
    void setVolume(float volume) override { m_log.volume = volume; }
    void seekToStart() override { m_log.calls << QStringLiteral("seek"); }

private:
    Log &m_log;
};

class MusicPlayerTest : public test::AppTest {
protected:
    // The factory captures the fixture, so TearDown must take it out again before the log it
    // points to is gone.
    void SetUp() override {
        AppTest::SetUp();
        media::MusicPlayer::setBackendFactoryForTesting([this] { return std::make_unique<RecordingBackend>(log); });
    }
    void TearDown() override {
        media::MusicPlayer::setBackendFactoryForTesting({});
        AppTest::TearDown();
    }
    Log log;
};

TEST_F(MusicPlayerTest, ALoopStartsAgainAtTheEndWhilePlaying) {
    media::MusicPlayer player(QUrl(QStringLiteral("http://host/images/music/loop.mp3")));
    player.setLooping(true);
    int finished = 0;
    QObject::connect(&player, &media::MusicPlayer::playbackFinished, [&] { ++finished; });
    player.play();
    // The end is handled through the event queue, so its effects show only after processEvents().
    log.end();
    test::processEvents();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(log.calls, (QStringList{"source loop.mp3", "play", "seek", "play"}));

    player.pause();
    // An end that arrives while paused is still announced, but the loop does not seek or play
    // again.
    log.end();
    test::processEvents();
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(log.calls.last(), QStringLiteral("pause"));
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(MusicPlayerTest, WithoutLoopingTheEndIsTheEnd) {
    media::MusicPlayer player(QUrl(QStringLiteral("file:///a.mp3")));
    player.play();
    log.end();
    test::processEvents();
    EXPECT_EQ(log.calls, (QStringList{"source a.mp3", "play"}));
}

TEST_F(MusicPlayerTest, TheVolumeStaysBetweenSilentAndFull) {
    media::MusicPlayer player(QUrl(QStringLiteral("file:///a.mp3")));
    EXPECT_EQ(player.volume(), 1.0f);
    player.setVolume(0);
    EXPECT_EQ(log.volume, 0.0f);
    // Values outside the range are clamped: 3 becomes 1 and -1 becomes 0, in the player and in
    // what the backend receives.
    player.setVolume(3);
    EXPECT_EQ(player.volume(), 1.0f);
    player.setVolume(-1);
    EXPECT_EQ(log.volume, 0.0f);
}

TEST_F(MusicPlayerTest, EndingThePlayerEndsTheMusicAndALateEndReachesNobody) {
    auto player = std::make_unique<media::MusicPlayer>(QUrl(QStringLiteral("file:///a.mp3")));
    player->setLooping(true);
    player->play();
    // A copy is needed because the backend's destructor clears log.end.
    const auto end = log.end;
    end(); // queued while the player lives
    player.reset();
    EXPECT_EQ(log.alive, 0);
    // Delivers what was queued before the reset. If it still reached the looping player, "seek"
    // and a second "play" would appear in the log.
    test::processEvents();
    EXPECT_EQ(log.calls, (QStringList{"source a.mp3", "play"}));
}

} // namespace
