// Qt Multimedia lives in the module yd_media: mapped by the first sound, and a program
// without the module stays silent and works on.
#include "AppTest.h"
#include "ChildProcess.h"

#include "platform/media/MediaKit.h"
#include "platform/media/MusicPlayer.h"

namespace {

// The two "not mapped" checks only mean something in a fresh process, where no earlier test has
// made a player. YD_CHILD_PROCESS_ONLY keeps the body to that case.
TEST(MediaModuleChild, LoadsWithTheFirstPlayer) {
    YD_CHILD_PROCESS_ONLY();
    EXPECT_FALSE(test::hasMappedLibrary(QStringLiteral("libQt6Multimedia")));
    EXPECT_FALSE(test::hasMappedLibrary(QStringLiteral("yd_media")));
    {
        media::MusicPlayer player(QUrl(QStringLiteral("qrc:/sounds/none.mp3")));
        player.setVolume(0);
        player.play();
        player.pause();
    }
    EXPECT_NE(media::mediaKit(), nullptr);
    EXPECT_TRUE(test::hasMappedLibrary(QStringLiteral("libQt6Multimedia")));
}

// The player keeps its own playing state: isPlaying() follows play() and pause() although
// mediaKit() is null.
TEST(MediaModuleChild, WithoutTheModuleEverythingStaysSilent) {
    YD_CHILD_PROCESS_ONLY();
    media::MusicPlayer player(QUrl(QStringLiteral("qrc:/sounds/none.mp3")));
    player.setLooping(true);
    player.setVolume(0.5f);
    player.play();
    EXPECT_TRUE(player.isPlaying());
    player.pause();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(media::mediaKit(), nullptr);
    EXPECT_FALSE(test::hasMappedLibrary(QStringLiteral("libQt6Multimedia")));
}

// The child test is chosen by its full name, so renaming it means changing this string too. Its
// output is attached to make a failure readable here.
TEST(MediaModule, IsNotMappedBeforeTheFirstPlayer) {
    const test::ChildResult child = test::runChildTest(QStringLiteral("MediaModuleChild.LoadsWithTheFirstPlayer"));
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
}

TEST(MediaModule, AMissingModuleLeavesThePlayersSilent) {
    // The pair handed to the child names a module path that does not exist, which makes loading
    // fail there without touching this process.
    const test::ChildResult child =
        test::runChildTest(QStringLiteral("MediaModuleChild.WithoutTheModuleEverythingStaysSilent"),
                           {{QStringLiteral("YUNDUOLI_MEDIA_MODULE"), QStringLiteral("/nonexistent/yd_media.so")}});
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
}

} // namespace
